#include "platform/registry/publisher.h"

#include <pthread.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>
#include <vector>

#include "platform/registry/published_copy.h"
#include "platform/registry/sqlite_statement.h"
#include "platform/registry/store_file.h"

namespace platform::registry {

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// How long a commit waits to be published, so that the commits of a burst share a copy; and the
// pause between two copies while the store goes on changing (twice what a copy costs, within
// these bounds), so that copying takes a small part of the time and of the disk the owner's
// commits sync to. A copy of a 42 MiB store takes about 60 ms, so another user sees a commit
// within about 0.7 s while the owner keeps committing, and copies take a tenth of the time.
constexpr milliseconds kPublishDelay{100};
constexpr milliseconds kShortestPause{450};
constexpr milliseconds kLongestPause{500};
// A failed publish is tried again after this, then twice as long each time, up to the longest.
constexpr milliseconds kFirstRetry{100};
constexpr milliseconds kLongestRetry{2000};
// A publisher that left its work to the lock's holder looks again after this, in case the holder
// went away before it could see the commit.
constexpr milliseconds kHolderGrace{1000};
// How many copies a publisher that is stopping makes while the store goes on changing.
constexpr int kCopiesWhenStopping = 3;
// A copy is written only when the disk keeps at least this much room beside it (or as much as
// the copy takes, when that is more) for the owner's own commits.
constexpr std::uint64_t kRoomKept = 16u << 20;
// A copy is read from the store file in pieces of this size.
constexpr sqlite3_int64 kReadPiece = 1 << 20;
// How long holding the owner's writers off may wait for one of them to end its transaction.
constexpr milliseconds kGateWait{50};
// The publisher thread's name, as tools and tests see it.
constexpr const char* kThreadName = "registry-copy";

constexpr const char* kGenerationSchema = R"sql(
CREATE TABLE IF NOT EXISTS publication (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  store INTEGER NOT NULL,      -- chosen at random once: one store's copies from another's
  generation INTEGER NOT NULL  -- counts every change to keys and values (a value set to what it
                               -- was is none)
);
INSERT OR IGNORE INTO publication (id, store, generation) VALUES (1, random(), 0);
CREATE TRIGGER IF NOT EXISTS publication_key_added AFTER INSERT ON keys
  BEGIN UPDATE publication SET generation = generation + 1; END;
CREATE TRIGGER IF NOT EXISTS publication_key_changed AFTER UPDATE ON keys
  BEGIN UPDATE publication SET generation = generation + 1; END;
CREATE TRIGGER IF NOT EXISTS publication_key_removed AFTER DELETE ON keys
  BEGIN UPDATE publication SET generation = generation + 1; END;
CREATE TRIGGER IF NOT EXISTS publication_value_added AFTER INSERT ON key_values
  BEGIN UPDATE publication SET generation = generation + 1; END;
CREATE TRIGGER IF NOT EXISTS publication_value_changed AFTER UPDATE ON key_values
  WHEN OLD.name IS NOT NEW.name OR OLD.type IS NOT NEW.type OR OLD.data IS NOT NEW.data
  BEGIN UPDATE publication SET generation = generation + 1; END;
CREATE TRIGGER IF NOT EXISTS publication_value_removed AFTER DELETE ON key_values
  BEGIN UPDATE publication SET generation = generation + 1; END;
)sql";

// The triggers and the table of the mark: a store holding all of them needs nothing added.
constexpr const char* kGenerationObjects =
    "SELECT count(*) FROM sqlite_schema WHERE name IN ('publication', "
    "'publication_key_added', 'publication_key_changed', 'publication_key_removed', "
    "'publication_value_added', 'publication_value_changed', 'publication_value_removed')";
constexpr std::int64_t kGenerationObjectCount = 7;

// Every publisher of this process. A fork waits for them to leave SQLite: they use it on their
// own thread, and a child forked while one held a lock of SQLite's (or of the file system layer
// below it) would find that lock held for good. Plain, constant-initialised data: nothing here is
// destroyed at exit (a publisher may outlive it) or leaks when a module holding it is unloaded.
constinit std::mutex publishers_mutex;
constinit Publisher* first_publisher = nullptr;

int execute(sqlite3* database, const char* sql) {
  return sqlite3_exec(database, sql, nullptr, nullptr, nullptr);
}

std::int64_t number_of(sqlite3* database, const char* sql) {
  Statement statement;
  if (statement.prepare(database, sql)) return -1;
  StatementUse use(statement);
  return use.step() == SQLITE_ROW ? use.number(0) : -1;
}

std::string directory_of(const std::string& file) {
  const std::size_t slash = file.find_last_of('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
}

// Whether writing `size` more bytes beside `file` leaves room for the owner's own commits.
bool room_for(const std::string& file, std::uint64_t size) {
  struct statvfs disk {};
  if (statvfs(directory_of(file).c_str(), &disk) != 0) return true;  // the write will tell
  // Root may use the blocks the file system keeps back for it; any other owner may not.
  const std::uint64_t blocks = geteuid() == 0 ? disk.f_bfree : disk.f_bavail;
  const std::uint64_t free = blocks * disk.f_frsize;
  return free >= size + std::max<std::uint64_t>(size, kRoomKept);
}

}  // namespace

LONG add_generation_mark(sqlite3* database) {
  return error_of_sqlite(execute(database, kGenerationSchema));
}

bool has_generation_mark(sqlite3* database) {
  return number_of(database, kGenerationObjects) == kGenerationObjectCount &&
         number_of(database, "SELECT count(*) FROM publication WHERE id = 1") == 1;
}

std::optional<Generation> generation_of(sqlite3* database) {
  Statement statement;
  if (statement.prepare(database, "SELECT store, generation FROM publication WHERE id = 1")) {
    return std::nullopt;
  }
  StatementUse use(statement);
  if (use.step() != SQLITE_ROW) return std::nullopt;
  return Generation{use.number(0), use.number(1)};
}

std::string immutable_uri(const std::string& file) {
  // The characters that would end the path or start an escape, escaped.
  std::string uri = "file:";
  for (const char c : file) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789abcdef";
      uri += '%';
      uri += kHex[(c >> 4) & 0xF];
      uri += kHex[c & 0xF];
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
}

std::optional<Generation> copy_generation(const std::string& shared_file) {
  if (copy_form(shared_file) != CopyForm::whole) return std::nullopt;
  sqlite3* database = nullptr;
  std::optional<Generation> generation;
  if (sqlite3_open_v2(
          immutable_uri(shared_file).c_str(), &database,
          SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
          nullptr) == SQLITE_OK) {
    sqlite3_db_config(database, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(database, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    generation = generation_of(database);
  }
  sqlite3_close(database);
  return generation;
}

void Publisher::hold_connections() {
  publishers_mutex.lock();
  for (Publisher* p = first_publisher; p; p = p->next_publisher_) p->connection_mutex_.lock();
}

void Publisher::release_connections() {
  for (Publisher* p = first_publisher; p; p = p->next_publisher_) p->connection_mutex_.unlock();
  publishers_mutex.unlock();
}

Publisher::Publisher(std::string private_file, std::string shared_file, std::string lock_file,
                     std::string vfs, milliseconds busy_timeout)
    : private_file_(std::move(private_file)),
      shared_file_(std::move(shared_file)),
      lock_file_(std::move(lock_file)),
      vfs_(std::move(vfs)),
      busy_timeout_(busy_timeout),
      owner_(getpid()),
      retry_delay_(kFirstRetry) {
  static std::once_flag fork_handlers;
  std::call_once(fork_handlers, [] {
    pthread_atfork(&Publisher::hold_connections, &Publisher::release_connections,
                   &Publisher::release_connections);
  });
  std::lock_guard all(publishers_mutex);
  next_publisher_ = first_publisher;
  first_publisher = this;
}

Publisher::~Publisher() {
  finish();
  std::lock_guard all(publishers_mutex);
  for (Publisher** link = &first_publisher; *link; link = &(*link)->next_publisher_) {
    if (*link == this) {
      *link = next_publisher_;
      break;
    }
  }
}

void Publisher::changed(bool soon) {
  std::lock_guard state(state_mutex_);
  const bool newly_due = !due_;
  if (newly_due) {
    due_ = true;
    due_at_ = Clock::now() + kPublishDelay;
  }
  if (!soon || stopping_) return;
  const bool newly_soon = !soon_;
  soon_ = true;
  if (!thread_) {
    try {
      thread_ = std::make_unique<std::thread>(&Publisher::run, this);
    } catch (const std::system_error&) {
      // No thread to be had: what is due is published by a flush or when the store closes.
    }
    return;
  }
  // A thread already waiting for this publish's time is not woken for each further commit.
  if (newly_due || newly_soon) wake_.notify_all();
}

bool Publisher::flush_waiting() const {
  return requested_ > served_ && requested_ > failed_through_;
}

LONG Publisher::flush(const std::optional<Generation>& committed) {
  if (getpid() != owner_) return ERROR_REGISTRY_IO_FAILED;  // the parent's publisher
  std::unique_lock state(state_mutex_);
  if (committed && published_ && published_->holds(*committed)) return ERROR_SUCCESS;
  state.unlock();
  // Another of the owner's processes may have published it already.
  if (committed) {
    const std::optional<Generation> copy = copy_generation(shared_file_);
    if (copy && copy->holds(*committed)) return ERROR_SUCCESS;
  }
  state.lock();
  // A store closing publishes what is due itself; a flush then has nothing to wait for.
  if (stopping_ || stopped_) return ERROR_REGISTRY_IO_FAILED;
  // Served by a turn that begins after this: it finds the store at least as new as `committed`.
  const std::uint64_t ticket = ++requested_;
  if (!thread_) {
    try {
      thread_ = std::make_unique<std::thread>(&Publisher::run, this);
    } catch (const std::system_error&) {
    }
  }
  if (!thread_) {
    // Nobody else to publish it: this call does.
    state.unlock();
    const Outcome outcome = take_turn(true);
    state.lock();
    if (outcome.turn == Turn::done) {
      served_ = std::max(served_, ticket);
      return ERROR_SUCCESS;
    }
    failed_through_ = std::max(failed_through_, ticket);
    return ERROR_REGISTRY_IO_FAILED;
  }
  wake_.notify_all();
  turned_.wait(state, [&] { return served_ >= ticket || failed_through_ >= ticket; });
  return served_ >= ticket ? ERROR_SUCCESS : ERROR_REGISTRY_IO_FAILED;
}

void Publisher::finish() {
  if (getpid() != owner_) {
    // A child of fork: the thread and the connections are the parent's.
    (void)thread_.release();
    connection_ = nullptr;
    gate_ = nullptr;
    return;
  }
  std::unique_ptr<std::thread> thread;
  {
    std::lock_guard state(state_mutex_);
    if (stopping_ || stopped_) return;
    stopping_ = true;
    thread = std::move(thread_);
    wake_.notify_all();
  }
  if (thread) thread->join();
  std::unique_lock state(state_mutex_);
  const std::uint64_t serving = requested_;
  // A flush still waiting waits for the lock here too.
  const bool wait = flush_waiting();
  bool due = due_ || wait;
  due_ = false;
  state.unlock();
  // Published here, before the process ends: a short-lived tool leaves no commit unpublished.
  // Busy means another of the owner's processes holds the lock; it looks again once it has let
  // go, so it publishes this commit too.
  Turn last = Turn::done;
  for (int copies = 0; due && copies < kCopiesWhenStopping; ++copies) {
    const Outcome outcome = take_turn(wait);
    last = outcome.turn;
    due = outcome.turn == Turn::done && outcome.changed_since;
  }
  // No turn runs on past this (a flush that came without a thread to serve it).
  std::lock_guard turn(turn_mutex_);
  state.lock();
  if (last == Turn::failed) {
    failed_through_ = std::max(failed_through_, serving);
  } else {
    served_ = std::max(served_, serving);
  }
  stopped_ = true;
  // A flush that came while this was publishing is answered too.
  failed_through_ = std::max(failed_through_, requested_);
  turned_.notify_all();
  state.unlock();
  std::lock_guard connections(connection_mutex_);
  close_connections();
}

void Publisher::run() {
  pthread_setname_np(pthread_self(), kThreadName);
  std::unique_lock state(state_mutex_);
  for (;;) {
    wake_.wait(state, [&] { return stopping_ || (due_ && soon_) || flush_waiting(); });
    if (stopping_) return;
    if (!flush_waiting()) {
      wake_.wait_until(state, due_at_, [&] { return stopping_ || flush_waiting() || !due_; });
      if (stopping_) return;
      if (!due_ && !flush_waiting()) continue;
      if (!flush_waiting() && Clock::now() < due_at_) continue;
    }
    // A flush waits for the lock; the thread's own turn leaves the work to its holder.
    const bool wait = flush_waiting();
    const std::uint64_t serving = requested_;
    due_ = false;
    state.unlock();
    const Outcome outcome = take_turn(wait);
    state.lock();
    const auto now = Clock::now();
    switch (outcome.turn) {
      case Turn::done: {
        retry_delay_ = kFirstRetry;
        served_ = std::max(served_, serving);
        // Commits made meanwhile, here or by another of the owner's processes that found the
        // lock taken, are published after a pause: copying takes a small part of the time and
        // of the disk the owner's commits sync to.
        if (outcome.changed_since) due_ = true;
        if (due_) {
          const milliseconds pause =
              std::clamp(std::chrono::duration_cast<milliseconds>(2 * outcome.cost), kShortestPause,
                         kLongestPause);
          due_at_ = std::max(due_at_, now + pause);
        }
        break;
      }
      case Turn::left_to_holder:
        // Looked at again after a while, should the holder have gone without doing it.
        if (!due_) {
          due_ = true;
          due_at_ = now + kHolderGrace;
        }
        break;
      case Turn::failed:
        failed_through_ = std::max(failed_through_, serving);
        // Tried again after a growing pause, with no further call needed.
        due_ = true;
        due_at_ = now + retry_delay_;
        retry_delay_ = std::min(retry_delay_ * 2, kLongestRetry);
        break;
    }
    turned_.notify_all();
  }
}

Publisher::Outcome Publisher::take_turn(bool wait) {
  std::lock_guard turn(turn_mutex_);
  Outcome outcome;
  {
    std::lock_guard state(state_mutex_);
    if (stopped_) return outcome;  // its connections are closed for good
  }
  const auto started = Clock::now();
  Generation published;
  {
    PublishLock lock(lock_file_, wait ? busy_timeout_ : milliseconds(0));
    if (!lock.holds()) {
      outcome.turn = lock.busy() && !wait ? Turn::left_to_holder : Turn::failed;
      return outcome;
    }
    std::optional<NewCopy> copy;
    switch (write_image(published, copy)) {
      case Image::failed:
        return outcome;
      case Image::current:
        break;
      case Image::written:
        // Synced and renamed with SQLite left alone: a fork never waits for the disk.
        if (!copy->commit()) return outcome;
        // The copy may have replaced an earlier build's store: its log and index, already taken
        // into the private store, would only mislead a reader of an earlier build.
        for (const char* suffix : {"-wal", "-shm"}) unlink((shared_file_ + suffix).c_str());
        break;
    }
  }
  outcome.cost = std::chrono::duration_cast<milliseconds>(Clock::now() - started);
  {
    std::lock_guard state(state_mutex_);
    published_ = published;
  }
  // Looked at only now the lock is let go: a commit of another process that found it taken is
  // seen here.
  const std::optional<Generation> now = current_generation();
  outcome.changed_since = !now || !(*now == published);
  outcome.turn = Turn::done;
  return outcome;
}

std::optional<Generation> Publisher::current_generation() {
  std::lock_guard connections(connection_mutex_);
  if (!open_connections()) return std::nullopt;
  return generation_of(connection_);
}

Publisher::Image Publisher::write_image(Generation& state, std::optional<NewCopy>& copy) {
  std::unique_lock connections(connection_mutex_);
  if (!open_connections()) return Image::failed;
  const std::optional<Generation> found = generation_of(connection_);
  if (!found) return Image::failed;
  const std::optional<Generation> published = copy_generation(shared_file_);
  if (published && published->holds(*found)) {
    state = *found;
    return Image::current;
  }
  // The log's commits go into the file first, holding nobody up. Then, with the owner's writers
  // held off for a moment, a log that holds nothing the file lacks means that a read begun now
  // reads the file alone, and that no checkpoint writes the file until the read ends: the file's
  // bytes are then that state's store.
  int logged = 0, checkpointed = 0;
  sqlite3_wal_checkpoint_v2(connection_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  const bool gated = execute(gate_, "BEGIN IMMEDIATE") == SQLITE_OK;
  const bool whole_file = gated &&
                          sqlite3_wal_checkpoint_v2(connection_, "main", SQLITE_CHECKPOINT_PASSIVE,
                                                    &logged, &checkpointed) == SQLITE_OK &&
                          logged == checkpointed;
  const bool begun = execute(connection_, "BEGIN") == SQLITE_OK;
  const std::optional<Generation> current = begun ? generation_of(connection_) : std::nullopt;
  if (gated) execute(gate_, "ROLLBACK");
  const std::int64_t pages = number_of(connection_, "PRAGMA page_count");
  const std::int64_t page_size = number_of(connection_, "PRAGMA page_size");
  Image result = Image::failed;
  // The owner's store goes first: a copy that would leave the disk short is not written.
  if (current && pages > 0 && page_size > 0 &&
      room_for(shared_file_, std::uint64_t(pages * page_size))) {
    state = *current;
    copy.emplace(shared_file_);
    if (whole_file && copy_file(connections, *copy, pages * page_size)) {
      result = Image::written;
    } else {
      // Not to be had so (another checkpoint under way, a reader holding the log back): SQLite
      // puts the state's pages together itself, at a higher cost.
      copy.emplace(shared_file_);
      sqlite3_int64 size = 0;
      unsigned char* image = sqlite3_serialize(connection_, "main", &size, 0);
      connections.unlock();
      if (image && copy->write(image, std::size_t(size))) result = Image::written;
      connections.lock();
      sqlite3_free(image);
    }
  }
  if (begun) execute(connection_, "COMMIT");
  return result;
}

bool Publisher::copy_file(std::unique_lock<std::mutex>& connections, NewCopy& copy,
                          sqlite3_int64 size) {
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(connection_, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
      file == nullptr || file->pMethods == nullptr) {
    return false;
  }
  // Through SQLite's own descriptor (one of ours, once closed, would drop the process's locks on
  // the file), a piece at a time into the same buffer. A fork waits for a piece's read at most:
  // the pieces are written to the copy with SQLite left alone.
  std::vector<unsigned char> piece(std::size_t(std::min(kReadPiece, size)));
  for (sqlite3_int64 offset = 0; offset < size; offset += kReadPiece) {
    const int length = int(std::min(kReadPiece, size - offset));
    if (file->pMethods->xRead(file, piece.data(), length, offset) != SQLITE_OK) return false;
    connections.unlock();
    const bool written = copy.write(piece.data(), std::size_t(length));
    connections.lock();
    if (!written) return false;
  }
  return true;
}

bool Publisher::open_connections() {
  if (connection_ && gate_) return true;
  close_connections();
  // The checks the store's own opening makes: SQLite gives an empty log or index it opens the
  // file's mode, so a file found unsafe is left alone.
  std::string file;
  if (prepare_store_file(private_file_, kPrivateStoreModes, file) != StoreFileState::writable) {
    return false;
  }
  for (sqlite3** connection : {&connection_, &gate_}) {
    if (sqlite3_open_v2(file.c_str(), connection,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                        vfs_.empty() ? nullptr : vfs_.c_str()) != SQLITE_OK) {
      close_connections();
      return false;
    }
    sqlite3_extended_result_codes(*connection, 1);
    // The gate waits only briefly for a writer: the copy is then put together by SQLite.
    sqlite3_busy_timeout(*connection,
                         int(connection == &gate_ ? kGateWait.count() : busy_timeout_.count()));
    sqlite3_db_config(*connection, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(*connection, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // As the store's own connection: the log stays, cut back to nothing, when the last
    // connection closes, so that opening and closing the store leaves its files as they were.
    int persist = 1;
    sqlite3_file_control(*connection, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    execute(*connection, "PRAGMA journal_size_limit = 4194304");
  }
  return true;
}

void Publisher::close_connections() {
  sqlite3_close(connection_);
  sqlite3_close(gate_);
  connection_ = nullptr;
  gate_ = nullptr;
}

}  // namespace platform::registry
