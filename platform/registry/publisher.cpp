#include "platform/registry/publisher.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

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
// commits sync to. With a copy of a large store taking a tenth or two of a second, another user
// still sees a commit within a second.
constexpr milliseconds kPublishDelay{100};
constexpr milliseconds kShortestPause{250};
constexpr milliseconds kLongestPause{300};
// A failed publish is tried again after this, then twice as long each time, up to the longest.
constexpr milliseconds kFirstRetry{100};
constexpr milliseconds kLongestRetry{2000};
// A publisher that left its work to the lock's holder looks again after this, in case the holder
// went away before it could see the commit.
constexpr milliseconds kHolderGrace{1000};
// How many copies a publisher that is stopping makes while the store goes on changing.
constexpr int kCopiesWhenStopping = 3;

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

// Every publisher of this process. A fork waits for their rounds to end: a round runs SQLite on
// the publisher's own thread, and a child forked while it held one of SQLite's locks would find
// that lock held for good. Plain, constant-initialised data: nothing here is destroyed at exit
// (a publisher may outlive it) or leaks when a module holding it is unloaded.
constinit std::mutex publishers_mutex;
constinit Publisher* first_publisher = nullptr;

}  // namespace

void Publisher::hold_rounds() {
  publishers_mutex.lock();
  for (Publisher* p = first_publisher; p; p = p->next_publisher_) p->round_mutex_.lock();
}

void Publisher::release_rounds() {
  for (Publisher* p = first_publisher; p; p = p->next_publisher_) p->round_mutex_.unlock();
  publishers_mutex.unlock();
}

LONG add_generation_mark(sqlite3* database) {
  return error_of_sqlite(sqlite3_exec(database, kGenerationSchema, nullptr, nullptr, nullptr));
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
    pthread_atfork(&Publisher::hold_rounds, &Publisher::release_rounds, &Publisher::release_rounds);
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
      // No thread to be had: what is due is published when the store closes.
    }
    return;
  }
  // A thread already waiting for this publish's time is not woken for each further commit.
  if (newly_due || newly_soon) wake_.notify_all();
}

LONG Publisher::flush() {
  {
    std::lock_guard state(state_mutex_);
    hurry_ = true;  // a round of the thread that pauses between copies goes on at once
    wake_.notify_all();
  }
  std::lock_guard round(round_mutex_);
  {
    std::lock_guard state(state_mutex_);
    due_ = false;
    hurry_ = false;
  }
  if (publish_round(true) != Round::failed) return ERROR_SUCCESS;
  changed();  // tried again later, as any failed publish
  return ERROR_REGISTRY_IO_FAILED;
}

void Publisher::finish() {
  if (getpid() != owner_) {
    // A child of fork: the thread and the connection are the parent's.
    (void)thread_.release();
    connection_ = nullptr;
    return;
  }
  {
    std::lock_guard state(state_mutex_);
    stopping_ = true;
    wake_.notify_all();
  }
  if (thread_) {
    thread_->join();
    thread_.reset();
  }
  if (due_) {
    due_ = false;
    // Published here, before the process ends: a short-lived tool leaves no commit unpublished.
    // Busy means another of the owner's processes holds the lock; it looks again before it lets
    // go, so it publishes this commit too.
    std::lock_guard round(round_mutex_);
    publish_round(false);
  }
  sqlite3_close(connection_);
  connection_ = nullptr;
}

void Publisher::run() {
  std::unique_lock state(state_mutex_);
  for (;;) {
    wake_.wait(state, [&] { return stopping_ || (due_ && soon_); });
    if (stopping_) return;
    wake_.wait_until(state, due_at_, [&] { return stopping_ || hurry_ || !due_; });
    if (stopping_) return;
    if (!due_) continue;
    due_ = false;
    hurry_ = false;
    state.unlock();
    Round result = Round::failed;
    {
      std::lock_guard round(round_mutex_);
      result = publish_round(false);
    }
    state.lock();
    if (result == Round::done) {
      retry_delay_ = kFirstRetry;
    } else if (!due_) {
      // Tried again later: a failure after a growing pause, work left to another process's
      // publisher once more after a while, should that process have gone without doing it.
      due_ = true;
      const milliseconds wait = result == Round::failed ? retry_delay_ : kHolderGrace;
      due_at_ = Clock::now() + wait;
      if (result == Round::failed) retry_delay_ = std::min(retry_delay_ * 2, kLongestRetry);
    }
  }
}

Publisher::Round Publisher::publish_round(bool wait) {
  const auto started = Clock::now();
  for (bool first = true;; first = false) {
    Generation published;
    {
      PublishLock lock(lock_file_, wait && first ? busy_timeout_ : milliseconds(0));
      if (!lock.holds()) {
        if (lock.busy() && !(wait && first)) return Round::left_to_holder;
        return Round::failed;
      }
      if (!publish_while_changing(published)) return Round::failed;
    }
    // Another process may have committed just before we let go, found the lock taken and left
    // its commit to us.
    const std::optional<Generation> now = generation_of(connection_);
    if (!now) return Round::failed;
    if (*now == published) return Round::done;
    if (stopping() && Clock::now() - started > busy_timeout_) return Round::done;
  }
}

bool Publisher::publish_while_changing(Generation& published) {
  for (int copies = 1;; ++copies) {
    const auto started = Clock::now();
    if (!write_copy(published)) return false;
    const auto pause_for =
        std::clamp(std::chrono::duration_cast<milliseconds>(2 * (Clock::now() - started)),
                   kShortestPause, kLongestPause);
    const std::optional<Generation> now = generation_of(connection_);
    if (!now) return false;
    if (*now == published) return true;
    // Once stopping, another process that keeps committing is left to publish its own changes
    // (kHolderGrace) rather than holding this one up for good.
    if (!pause(pause_for) && copies >= kCopiesWhenStopping && stopping()) return true;
  }
}

bool Publisher::stopping() {
  std::lock_guard state(state_mutex_);
  return stopping_;
}

bool Publisher::write_copy(Generation& published) {
  if (!open_connection()) return false;
  if (sqlite3_exec(connection_, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  // Within the read transaction the mark and the image are of one committed state.
  const std::optional<Generation> current = generation_of(connection_);
  bool current_copy = false;
  sqlite3_int64 size = 0;
  unsigned char* image = nullptr;
  if (current) {
    current_copy = copy_generation(shared_file_) == current;
    if (!current_copy) image = sqlite3_serialize(connection_, "main", &size, 0);
  }
  sqlite3_exec(connection_, "COMMIT", nullptr, nullptr, nullptr);
  if (!current) return false;
  if (current_copy) {
    published = *current;
    return true;
  }
  if (image == nullptr) return false;
  const bool written = publish_image(image, std::size_t(size), shared_file_);
  sqlite3_free(image);
  if (!written) return false;
  // The copy may have replaced an earlier build's store: its log and index, already taken into
  // the private store, would only mislead a reader of an earlier build.
  for (const char* suffix : {"-wal", "-shm"}) unlink((shared_file_ + suffix).c_str());
  published = *current;
  return true;
}

bool Publisher::open_connection() {
  if (connection_) return true;
  // The checks the store's own opening makes: SQLite gives an empty log or index it opens the
  // file's mode, so a file found unsafe is left alone.
  std::string file;
  if (prepare_store_file(private_file_, kPrivateStoreModes, file) != StoreFileState::writable) {
    return false;
  }
  const int opened =
      sqlite3_open_v2(file.c_str(), &connection_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                      vfs_.empty() ? nullptr : vfs_.c_str());
  if (opened == SQLITE_OK) {
    sqlite3_extended_result_codes(connection_, 1);
    sqlite3_busy_timeout(connection_, int(busy_timeout_.count()));
    sqlite3_db_config(connection_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(connection_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    return true;
  }
  sqlite3_close(connection_);
  connection_ = nullptr;
  return false;
}

bool Publisher::pause(milliseconds delay) {
  std::unique_lock state(state_mutex_);
  return !wake_.wait_for(state, delay, [&] { return stopping_ || hurry_; });
}

}  // namespace platform::registry
