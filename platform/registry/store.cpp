#include "platform/registry/store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <utility>

#include "platform/registry/sqlite_statement.h"
#include "platform/registry/store_file.h"

namespace platform::registry {

namespace {

constexpr std::int64_t kApplicationId = 0x43524731;  // marks a file as one of our stores
constexpr std::int64_t kFormatVersion = 1;
constexpr KeyId kNoParent = 0;  // the parent of every root

constexpr const char* kSchema = R"sql(
CREATE TABLE keys (
  id INTEGER PRIMARY KEY AUTOINCREMENT,  -- never reused, so a stale handle cannot find a new key
  parent INTEGER NOT NULL,
  name BLOB NOT NULL,                    -- first spelling
  fold BLOB NOT NULL,                    -- compared form
  UNIQUE (parent, fold)
);
CREATE TABLE key_values (
  key INTEGER NOT NULL,
  fold BLOB NOT NULL,
  name BLOB NOT NULL,
  type INTEGER NOT NULL,
  data BLOB NOT NULL,
  UNIQUE (key, fold)
);
)sql";

// Added to every store it is missing from when a writer opens it: a key's values in their
// listing order (by rowid), so one enumeration step finds its entry in the index and reads only
// that entry's row. A store without it (opened read-only) still answers, only slower.
constexpr const char* kValueOrderIndex =
    "CREATE INDEX IF NOT EXISTS key_values_order ON key_values (key)";

}  // namespace

namespace {

LONG execute(sqlite3* database, const char* sql) {
  return error_of_sqlite(sqlite3_exec(database, sql, nullptr, nullptr, nullptr));
}

LONG read_number(sqlite3* database, std::string_view sql, std::int64_t& number) {
  Statement statement;
  if (int r = statement.prepare(database, sql)) return error_of_sqlite(r);
  StatementUse use(statement);
  const int stepped = use.step();
  if (stepped != SQLITE_ROW)
    return stepped == SQLITE_DONE ? ERROR_REGISTRY_IO_FAILED : error_of_sqlite(stepped);
  number = use.number(0);
  return ERROR_SUCCESS;
}

// What the file holds: ours, nothing yet (a new or interrupted creation), or something else.
enum class Contents { ours, empty, foreign };

LONG inspect_contents(sqlite3* database, Contents& contents) {
  std::int64_t application = 0, version = 0, objects = 0;
  if (LONG r = read_number(database, "PRAGMA application_id", application)) return r;
  if (LONG r = read_number(database, "PRAGMA user_version", version)) return r;
  if (LONG r = read_number(database, "SELECT count(*) FROM sqlite_schema", objects)) return r;
  if (application == kApplicationId && version == kFormatVersion) {
    contents = Contents::ours;
  } else if (application == 0 && version == 0 && objects == 0) {
    contents = Contents::empty;
  } else {
    contents = Contents::foreign;
  }
  return ERROR_SUCCESS;
}

LONG create_schema(sqlite3* database) {
  if (LONG r = execute(database, kSchema)) return r;
  const std::string marks = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                            "; PRAGMA user_version = " + std::to_string(kFormatVersion) + ";";
  return execute(database, marks.c_str());
}

}  // namespace

struct Store::Statements {
  Statement begin_read, begin_write, commit, rollback;
  Statement find_child, insert_child, key_exists, parent_of, first_child;
  Statement get_value, get_value_size, put_value, delete_value;
  Statement delete_values_of_key, delete_key_row;
  Statement delete_subtree_values, delete_subtree_keys;
  Statement list_children, list_values, list_value_names, count_children, count_values;
  Statement child_at, value_at, value_size_at;
};

Store::Store(std::string file, std::vector<std::string> roots,
             std::chrono::milliseconds busy_timeout, std::string vfs, StoreModes modes,
             StoreSharing sharing, bool publish_commits)
    : file_(std::move(file)),
      root_names_(std::move(roots)),
      busy_timeout_(busy_timeout),
      vfs_(std::move(vfs)),
      modes_(modes),
      sharing_(sharing),
      publish_commits_(publish_commits) {}

Store::~Store() {
  close();
}

void Store::close() {
  statements_.reset();
  sqlite3_close_v2(database_);
  database_ = nullptr;
  if (publisher_) {
    publisher_->finish();  // publishes what is still due
    publisher_.reset();
  }
  root_ids_.clear();
  follows_copy_ = false;
}

LONG Store::open() {
  if (refusal_ != ERROR_SUCCESS) return refusal_;
  if (statements_) {
    // A reader keeps the copy it opened until the owner has put another in its place: one look
    // at the name per call, and a fresh connection to the new copy when it leads elsewhere.
    if (!follows_copy_ || identity_of(file_) == copy_identity_) return ERROR_SUCCESS;
    close();
  }
  const LONG result = open_now();
  if (result != ERROR_SUCCESS) close();
  return result;
}

bool Store::writable() {
  return open() == ERROR_SUCCESS && writable_;
}

LONG Store::open_now() {
  if (sharing_ == StoreSharing::published) return open_machine_store();
  return open_file(file_, modes_);
}

// Nothing this process may read: an empty store that refuses writes.
LONG Store::open_empty() {
  writable_ = false;
  if (LONG r = open_database(SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, ":memory:")) return r;
  if (LONG r = initialise_schema(true)) return r;
  return prepare_statements();
}

LONG Store::open_file(const std::string& named_file, StoreModes modes) {
  std::string file;
  switch (prepare_store_file(named_file, modes, file)) {
    case StoreFileState::refused:
      refusal_ = ERROR_ACCESS_DENIED;
      return refusal_;
    case StoreFileState::failed:
      return ERROR_REGISTRY_IO_FAILED;
    case StoreFileState::absent:
      return open_empty();
    case StoreFileState::read_only:
      writable_ = false;
      if (LONG r = open_database(SQLITE_OPEN_READONLY, file.c_str())) return r;
      break;
    case StoreFileState::writable:
      writable_ = true;
      if (LONG r = open_database(SQLITE_OPEN_READWRITE, file.c_str())) return r;
      break;
  }
  if (LONG r = initialise_schema(writable_)) return r;
  return prepare_statements();
}

LONG Store::open_machine_store() {
  std::string private_file, shared_file;
  switch (prepare_machine_store(file_, private_file, shared_file)) {
    case StoreFileState::refused:
      refusal_ = ERROR_ACCESS_DENIED;
      return refusal_;
    case StoreFileState::failed:
      return ERROR_REGISTRY_IO_FAILED;
    case StoreFileState::absent:
      follows_copy_ = true;
      copy_identity_ = identity_of(file_);
      return open_empty();
    case StoreFileState::read_only:
      return open_shared_copy(shared_file);
    case StoreFileState::writable:
      break;
  }
  return open_private_store(private_file, shared_file);
}

LONG Store::open_shared_copy(const std::string& shared_file) {
  // The name is looked at before the file is opened: should the owner replace it in between,
  // the next call sees another file and opens again, rather than keeping an old copy for good.
  follows_copy_ = true;
  copy_identity_ = identity_of(file_);
  writable_ = false;
  std::string file;
  switch (prepare_store_file(shared_file, kSharedStoreModes, file)) {
    case StoreFileState::refused:
      refusal_ = ERROR_ACCESS_DENIED;
      return refusal_;
    case StoreFileState::failed:
      return ERROR_REGISTRY_IO_FAILED;
    case StoreFileState::absent:
      return open_empty();
    case StoreFileState::read_only:
    case StoreFileState::writable:
      break;
  }
  switch (copy_form(file)) {
    case CopyForm::foreign:
      return ERROR_REGISTRY_IO_FAILED;
    case CopyForm::live_log:
      // An earlier build's store that its owner has not opened since: its log holds changes that
      // only SQLite's shared reading shows, until the owner's first opening replaces it.
      if (LONG r = open_database(SQLITE_OPEN_READONLY, file.c_str())) return r;
      break;
    case CopyForm::missing:
    case CopyForm::whole: {
      // No lock, no log, no index: nothing of the owner's can wait on this reader.
      const std::string uri = immutable_uri(file);
      if (LONG r = open_database(SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, uri.c_str())) return r;
      break;
    }
  }
  if (LONG r = initialise_schema(false)) return r;
  return prepare_statements();
}

LONG Store::open_private_store(const std::string& private_file, const std::string& shared_file) {
  private_directory_ = private_file.substr(0, private_file.find_last_of('/'));
  const std::string lock_file = private_file + ".lock";
  struct stat status {};
  if (lstat(private_file.c_str(), &status) != 0) {
    if (errno != ENOENT) return ERROR_REGISTRY_IO_FAILED;
    PublishLock lock(lock_file, busy_timeout_);
    if (!lock.holds()) return ERROR_REGISTRY_IO_FAILED;
    // Another of the owner's processes may have seeded it meanwhile.
    if (lstat(private_file.c_str(), &status) != 0) {
      if (errno != ENOENT) return ERROR_REGISTRY_IO_FAILED;
      if (LONG r = seed_private_store(private_file, shared_file)) return r;
    }
  }
  if (LONG r = open_file(private_file, kPrivateStoreModes)) return r;
  if (!writable_) return ERROR_SUCCESS;
  publisher_ =
      std::make_shared<Publisher>(private_file, shared_file, lock_file, vfs_, busy_timeout_);
  // A crash between a commit and its copy, or a store filled without copies, leaves the copy
  // older than the store until an opening finds it so; a process that only reads a current copy
  // writes nothing.
  const std::optional<Generation> committed = generation_of(database_);
  if (!committed || copy_generation(shared_file) != committed) {
    publisher_->changed(publish_commits_);
  }
  return ERROR_SUCCESS;
}

// Starts the private store from what stands at the shared name: an earlier build's store (with
// its log) or a copy (whose private store was lost). The files are read as they are, without a
// lock that another user could hold against us, into new files of our own in the private
// directory; SQLite applies the log there as after a crash, and only a store of ours takes the
// private name. Nothing at the shared name changes here. Runs under the directory's lock.
LONG Store::seed_private_store(const std::string& private_file, const std::string& shared_file) {
  const CopyForm form = copy_form(shared_file);
  if (form == CopyForm::missing) return ERROR_SUCCESS;  // a new store
  if (form == CopyForm::foreign) return ERROR_REGISTRY_IO_FAILED;
  const std::string seed = private_file + ".seed";
  const auto remove_seed = [&] {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) unlink((seed + suffix).c_str());
  };
  remove_seed();
  if (!copy_file_bytes(shared_file, seed) ||
      (form == CopyForm::live_log && !copy_file_bytes(shared_file + "-wal", seed + "-wal"))) {
    remove_seed();
    return ERROR_REGISTRY_IO_FAILED;
  }
  sqlite3* database = nullptr;
  int opened = sqlite3_open_v2(seed.c_str(), &database,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                               vfs_.empty() ? nullptr : vfs_.c_str());
  LONG result = error_of_sqlite(opened);
  Contents contents = Contents::foreign;
  if (result == ERROR_SUCCESS) {
    sqlite3_extended_result_codes(database, 1);
    result = inspect_contents(database, contents);
  }
  if (result == ERROR_SUCCESS && contents == Contents::foreign) result = ERROR_REGISTRY_IO_FAILED;
  // The log's changes go into the file, so that the file alone is the store.
  if (result == ERROR_SUCCESS && form == CopyForm::live_log) {
    result = execute(database, "PRAGMA wal_checkpoint(TRUNCATE)");
  }
  if (sqlite3_close(database) != SQLITE_OK && result == ERROR_SUCCESS) {
    result = ERROR_REGISTRY_IO_FAILED;
  }
  if (result == ERROR_SUCCESS &&
      (!sync_path(seed) || rename(seed.c_str(), private_file.c_str()) != 0 ||
       !sync_path(private_directory_))) {
    result = ERROR_REGISTRY_IO_FAILED;
  }
  remove_seed();
  return result;
}

LONG Store::open_database(int flags, const char* name) {
  const bool in_memory = (flags & SQLITE_OPEN_MEMORY) != 0;
  const int opened =
      sqlite3_open_v2(name, &database_, flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                      vfs_.empty() || in_memory ? nullptr : vfs_.c_str());
  if (opened != SQLITE_OK) return error_of_sqlite(opened);
  sqlite3_extended_result_codes(database_, 1);
  sqlite3_busy_timeout(database_, int(busy_timeout_.count()));
  sqlite3_db_config(database_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(database_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  return ERROR_SUCCESS;
}

LONG Store::initialise_schema(bool may_write) {
  // Look before changing anything: a file that is not ours is left exactly as it is.
  if (LONG r = execute(database_, "BEGIN")) return r;
  Contents contents = Contents::foreign;
  LONG result = inspect_contents(database_, contents);
  execute(database_, "ROLLBACK");
  if (result != ERROR_SUCCESS) return result;
  if (contents == Contents::foreign) return ERROR_REGISTRY_IO_FAILED;
  if (!may_write) {
    if (contents == Contents::ours) return ERROR_SUCCESS;
    // A read-only view of a store that was never filled is an empty store.
    close();
    if (LONG r = open_database(SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, ":memory:")) return r;
    return initialise_schema(true);
  }
  // The write-ahead log and its index stay when the last writer closes, so that a process that
  // may only read the store (and cannot create them) can still open it.
  int persist = 1;
  sqlite3_file_control(database_, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
  // Commits reach the disk before a call returns; the log shrinks back after large writes.
  if (LONG r = switch_to_write_ahead_log()) return r;
  if (LONG r =
          execute(database_, "PRAGMA synchronous = FULL; PRAGMA journal_size_limit = 4194304;")) {
    return r;
  }
  // A store that holds everything already is only read: a process that never writes leaves every
  // file of it as it was.
  if (contents == Contents::ours) {
    if (LONG r = execute(database_, "BEGIN")) return r;
    bool complete = false;
    result = holds_everything(complete);
    execute(database_, "COMMIT");
    if (result != ERROR_SUCCESS || complete) return result;
  }
  if (LONG r = execute(database_, "BEGIN IMMEDIATE")) return r;
  result = inspect_contents(database_, contents);  // another process may have been first
  if (result == ERROR_SUCCESS && contents == Contents::foreign) result = ERROR_REGISTRY_IO_FAILED;
  if (result == ERROR_SUCCESS && contents == Contents::empty) result = create_schema(database_);
  if (result == ERROR_SUCCESS) result = execute(database_, kValueOrderIndex);
  // The owner's store of a published one carries the mark that tells whether its copy is older.
  if (result == ERROR_SUCCESS && sharing_ == StoreSharing::published) {
    result = add_generation_mark(database_);
  }
  for (const std::string& name : root_names_) {
    if (result != ERROR_SUCCESS) break;
    // Only a missing root is inserted: even an insert that is ignored would count up the keys'
    // numbering and write the store.
    bool found = false;
    result = has_root(name, found);
    if (result != ERROR_SUCCESS || found) continue;
    Statement insert;
    result = error_of_sqlite(
        insert.prepare(database_, "INSERT INTO keys (parent, name, fold) VALUES (0, ?1, ?2)"));
    if (result != ERROR_SUCCESS) break;
    StatementUse use(insert);
    result = error_of_sqlite(use.bind(1, name).bind(2, fold_name(name)).step());
  }
  if (result != ERROR_SUCCESS) {
    execute(database_, "ROLLBACK");
    return result;
  }
  return execute(database_, "COMMIT");
}

LONG Store::has_root(const std::string& name, bool& found) {
  Statement find;
  if (int r = find.prepare(database_, "SELECT 1 FROM keys WHERE parent = 0 AND fold = ?1")) {
    return error_of_sqlite(r);
  }
  StatementUse use(find);
  const int stepped = use.bind(1, fold_name(name)).step();
  if (stepped != SQLITE_ROW && stepped != SQLITE_DONE) return error_of_sqlite(stepped);
  found = stepped == SQLITE_ROW;
  return ERROR_SUCCESS;
}

// Whether the store (ours, in the caller's transaction) has everything a writer's opening adds.
LONG Store::holds_everything(bool& complete) {
  complete = false;
  std::int64_t indexes = 0;
  if (LONG r = read_number(database_,
                           "SELECT count(*) FROM sqlite_schema WHERE type = 'index' AND "
                           "name = 'key_values_order'",
                           indexes)) {
    return r;
  }
  if (indexes != 1) return ERROR_SUCCESS;
  if (sharing_ == StoreSharing::published && !has_generation_mark(database_)) {
    return ERROR_SUCCESS;
  }
  for (const std::string& name : root_names_) {
    bool found = false;
    if (LONG r = has_root(name, found)) return r;
    if (!found) return ERROR_SUCCESS;
  }
  complete = true;
  return ERROR_SUCCESS;
}

// Turning the log on needs the file to itself for a moment, and SQLite reports a process that
// does it at the same moment as busy without waiting: try again until the busy timeout.
LONG Store::switch_to_write_ahead_log() {
  constexpr int kPauseMs = 2;
  for (std::int64_t waited = 0;; waited += kPauseMs) {
    const int result =
        sqlite3_exec(database_, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    if ((result & 0xFF) != SQLITE_BUSY || waited >= busy_timeout_.count()) {
      return error_of_sqlite(result);
    }
    sqlite3_sleep(kPauseMs);
  }
}

LONG Store::prepare_statements() {
  auto statements = std::make_unique<Statements>();
  const std::pair<Statement*, const char*> table[] = {
      {&statements->begin_read, "BEGIN"},
      {&statements->begin_write, "BEGIN IMMEDIATE"},
      {&statements->commit, "COMMIT"},
      {&statements->rollback, "ROLLBACK"},
      {&statements->find_child, "SELECT id FROM keys WHERE parent = ?1 AND fold = ?2"},
      {&statements->insert_child, "INSERT INTO keys (parent, name, fold) VALUES (?1, ?2, ?3)"},
      {&statements->key_exists, "SELECT 1 FROM keys WHERE id = ?1"},
      {&statements->parent_of, "SELECT parent FROM keys WHERE id = ?1"},
      {&statements->first_child, "SELECT 1 FROM keys WHERE parent = ?1 LIMIT 1"},
      {&statements->get_value, "SELECT type, data FROM key_values WHERE key = ?1 AND fold = ?2"},
      // length() of a blob comes from the row's header: the data itself is never read.
      {&statements->get_value_size,
       "SELECT type, length(data) FROM key_values WHERE key = ?1 AND fold = ?2"},
      {&statements->put_value,
       "INSERT INTO key_values (key, fold, name, type, data) VALUES (?1, ?2, ?3, ?4, ?5) "
       "ON CONFLICT (key, fold) DO UPDATE SET type = excluded.type, data = excluded.data"},
      {&statements->delete_value, "DELETE FROM key_values WHERE key = ?1 AND fold = ?2"},
      {&statements->delete_values_of_key, "DELETE FROM key_values WHERE key = ?1"},
      {&statements->delete_key_row, "DELETE FROM keys WHERE id = ?1"},
      {&statements->delete_subtree_values,
       "WITH RECURSIVE tree (id) AS (SELECT ?1 UNION ALL "
       "SELECT keys.id FROM keys JOIN tree ON keys.parent = tree.id) "
       "DELETE FROM key_values WHERE key IN (SELECT id FROM tree)"},
      {&statements->delete_subtree_keys,
       "WITH RECURSIVE tree (id) AS (SELECT ?1 UNION ALL "
       "SELECT keys.id FROM keys JOIN tree ON keys.parent = tree.id) "
       "DELETE FROM keys WHERE id IN (SELECT id FROM tree) AND id <> ?2"},
      {&statements->list_children, "SELECT name FROM keys WHERE parent = ?1 ORDER BY fold"},
      {&statements->list_values,
       "SELECT name, type, data FROM key_values WHERE key = ?1 ORDER BY rowid"},
      {&statements->list_value_names, "SELECT name FROM key_values WHERE key = ?1 ORDER BY rowid"},
      {&statements->child_at,
       "SELECT name FROM keys WHERE parent = ?1 ORDER BY fold LIMIT 1 OFFSET ?2"},
      // The place is counted in the order index alone; only the row found is read.
      {&statements->value_at,
       "SELECT name, type, data FROM key_values WHERE rowid = "
       "(SELECT rowid FROM key_values WHERE key = ?1 ORDER BY rowid LIMIT 1 OFFSET ?2)"},
      {&statements->value_size_at,
       "SELECT name, type, length(data) FROM key_values WHERE rowid = "
       "(SELECT rowid FROM key_values WHERE key = ?1 ORDER BY rowid LIMIT 1 OFFSET ?2)"},
      {&statements->count_children,
       "SELECT count(*), coalesce(max(length(name)), 0) FROM keys WHERE parent = ?1"},
      {&statements->count_values,
       "SELECT count(*), coalesce(max(length(name)), 0), coalesce(max(length(data)), 0) "
       "FROM key_values WHERE key = ?1"},
  };
  for (const auto& [statement, sql] : table) {
    if (int r = statement->prepare(database_, sql)) return error_of_sqlite(r);
  }
  statements_ = std::move(statements);
  root_ids_.clear();
  for (const std::string& name : root_names_) {
    KeyId id = 0;
    if (LONG r = in_transaction(false, [&] { return find_child(kNoParent, name, id); })) {
      statements_.reset();
      return r == ERROR_FILE_NOT_FOUND ? ERROR_REGISTRY_IO_FAILED : r;
    }
    root_ids_.push_back(id);
  }
  return ERROR_SUCCESS;
}

// One try of a transaction; `code` receives SQLite's own code when it fails.
template <typename Body>
LONG Store::attempt_transaction(bool write, Body& body, int& code) {
  {
    StatementUse begin(write ? statements_->begin_write : statements_->begin_read);
    const int begun = begin.step();
    if (LONG r = error_of_sqlite(begun)) {
      code = begun;
      return r;
    }
  }
  LONG result = body();
  if (result == ERROR_REGISTRY_IO_FAILED) code = sqlite3_extended_errcode(database_);
  if (result == ERROR_SUCCESS) {
    StatementUse commit(statements_->commit);
    const int committed = commit.step();
    result = error_of_sqlite(committed);
    if (result == ERROR_SUCCESS) return result;
    code = committed;
  }
  if (!sqlite3_get_autocommit(database_)) {
    StatementUse rollback(statements_->rollback);
    rollback.step();
  }
  return result;
}

template <typename Body>
LONG Store::in_transaction(bool write, Body&& body) {
  if (write && !writable_) return ERROR_ACCESS_DENIED;
  // A state that passes by itself (a log whose index is being rebuilt after a writer died) is
  // waited out for as long as a busy store would be, then reported as an I/O failure.
  const auto deadline = std::chrono::steady_clock::now() + busy_timeout_;
  for (;;) {
    int code = SQLITE_OK;
    const LONG result = attempt_transaction(write, body, code);
    if (result == ERROR_SUCCESS) {
      if (write && publisher_) publisher_->changed(publish_commits_);
      return result;
    }
    if (!is_transient(code) || std::chrono::steady_clock::now() >= deadline) return result;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

LONG Store::root(std::string_view root_name, KeyId& key) {
  if (LONG r = open()) return r;
  for (std::size_t i = 0; i < root_names_.size(); ++i) {
    if (root_names_[i] == root_name) {
      key = root_ids_[i];
      return ERROR_SUCCESS;
    }
  }
  return ERROR_INVALID_HANDLE;
}

LONG Store::find_child(KeyId parent, std::string_view name, KeyId& child) {
  StatementUse use(statements_->find_child);
  const int stepped = use.bind(1, parent).bind(2, fold_name(name)).step();
  if (stepped == SQLITE_ROW) {
    child = use.number(0);
    return ERROR_SUCCESS;
  }
  return stepped == SQLITE_DONE ? ERROR_FILE_NOT_FOUND : error_of_sqlite(stepped);
}

LONG Store::insert_child(KeyId parent, std::string_view name, KeyId& child) {
  StatementUse use(statements_->insert_child);
  const int stepped = use.bind(1, parent).bind(2, name).bind(3, fold_name(name)).step();
  if (stepped != SQLITE_DONE) return error_of_sqlite(stepped);
  child = sqlite3_last_insert_rowid(database_);
  return ERROR_SUCCESS;
}

LONG Store::resolve(KeyId base, const KeyPath& path, KeyId& key) {
  if (std::find(root_ids_.begin(), root_ids_.end(), base) == root_ids_.end()) {
    StatementUse use(statements_->key_exists);
    const int stepped = use.bind(1, base).step();
    if (stepped == SQLITE_DONE) return ERROR_KEY_DELETED;
    if (stepped != SQLITE_ROW) return error_of_sqlite(stepped);
  }
  key = base;
  for (std::string_view component : path) {
    if (LONG r = find_child(key, component, key)) return r;
  }
  return ERROR_SUCCESS;
}

LONG Store::create_path(KeyId base, const KeyPath& path, KeyId& key, bool& created) {
  created = false;
  key = base;
  if (LONG r = resolve(base, {}, key)) return r;
  if (!path.empty()) {
    std::size_t depth = 0;
    if (LONG r = depth_of(base, depth)) return r;
    if (depth + path.size() > MAX_KEY_DEPTH) return ERROR_INVALID_PARAMETER;
  }
  for (std::string_view component : path) {
    const LONG found = find_child(key, component, key);
    if (found == ERROR_FILE_NOT_FOUND) {
      if (LONG r = insert_child(key, component, key)) return r;
      created = true;
    } else if (found != ERROR_SUCCESS) {
      return found;
    }
  }
  return ERROR_SUCCESS;
}

LONG Store::depth_of(KeyId key, std::size_t& depth) {
  depth = 0;
  for (;;) {
    StatementUse use(statements_->parent_of);
    const int stepped = use.bind(1, key).step();
    if (stepped != SQLITE_ROW) {
      return stepped == SQLITE_DONE ? ERROR_KEY_DELETED : error_of_sqlite(stepped);
    }
    key = use.number(0);
    if (key == kNoParent) return ERROR_SUCCESS;
    ++depth;
  }
}

LONG Store::is_root(KeyId key, bool& root) {
  StatementUse use(statements_->parent_of);
  const int stepped = use.bind(1, key).step();
  if (stepped != SQLITE_ROW)
    return stepped == SQLITE_DONE ? ERROR_KEY_DELETED : error_of_sqlite(stepped);
  root = use.number(0) == kNoParent;
  return ERROR_SUCCESS;
}

LONG Store::has_children(KeyId key, bool& any) {
  StatementUse use(statements_->first_child);
  const int stepped = use.bind(1, key).step();
  if (stepped != SQLITE_ROW && stepped != SQLITE_DONE) return error_of_sqlite(stepped);
  any = stepped == SQLITE_ROW;
  return ERROR_SUCCESS;
}

LONG Store::open_key(KeyId base, const KeyPath& path, KeyId& key) {
  if (LONG r = open()) return r;
  return in_transaction(false, [&] { return resolve(base, path, key); });
}

LONG Store::create_key(KeyId base, const KeyPath& path, KeyId& key, bool& created) {
  if (LONG r = open()) return r;
  created = false;
  // Opening an existing key needs no write access, so a read-only store can still answer it.
  const LONG existing = in_transaction(false, [&] { return resolve(base, path, key); });
  if (existing != ERROR_FILE_NOT_FOUND) return existing;
  return in_transaction(true, [&] { return create_path(base, path, key, created); });
}

LONG Store::query_value(KeyId base, const KeyPath& path, std::string_view name, Value& value) {
  if (LONG r = open()) return r;
  return in_transaction(false, [&]() -> LONG {
    KeyId key = 0;
    if (LONG r = resolve(base, path, key)) return r;
    StatementUse use(statements_->get_value);
    const int stepped = use.bind(1, key).bind(2, fold_name(name)).step();
    if (stepped != SQLITE_ROW)
      return stepped == SQLITE_DONE ? ERROR_FILE_NOT_FOUND : error_of_sqlite(stepped);
    value.type = DWORD(use.number(0));
    const std::span<const BYTE> data = use.bytes(1);
    value.data.assign(data.begin(), data.end());
    return ERROR_SUCCESS;
  });
}

LONG Store::query_value_size(KeyId base, const KeyPath& path, std::string_view name,
                             ValueSize& size) {
  if (LONG r = open()) return r;
  return in_transaction(false, [&]() -> LONG {
    KeyId key = 0;
    if (LONG r = resolve(base, path, key)) return r;
    StatementUse use(statements_->get_value_size);
    const int stepped = use.bind(1, key).bind(2, fold_name(name)).step();
    if (stepped != SQLITE_ROW)
      return stepped == SQLITE_DONE ? ERROR_FILE_NOT_FOUND : error_of_sqlite(stepped);
    size = ValueSize{DWORD(use.number(0)), DWORD(use.number(1))};
    return ERROR_SUCCESS;
  });
}

LONG Store::set_value(KeyId base, const KeyPath& path, std::string_view name, DWORD type,
                      std::span<const BYTE> data, bool create_path_first) {
  if (LONG r = open()) return r;
  return in_transaction(true, [&]() -> LONG {
    KeyId key = 0;
    bool created = false;
    if (LONG r =
            create_path_first ? create_path(base, path, key, created) : resolve(base, path, key)) {
      return r;
    }
    StatementUse use(statements_->put_value);
    use.bind(1, key).bind(2, fold_name(name)).bind(3, name).bind(4, std::int64_t(type));
    return error_of_sqlite(use.bind(5, data).step());
  });
}

LONG Store::delete_value(KeyId base, const KeyPath& path, std::string_view name) {
  if (LONG r = open()) return r;
  return in_transaction(true, [&]() -> LONG {
    KeyId key = 0;
    if (LONG r = resolve(base, path, key)) return r;
    StatementUse use(statements_->delete_value);
    const int stepped = use.bind(1, key).bind(2, fold_name(name)).step();
    if (stepped != SQLITE_DONE) return error_of_sqlite(stepped);
    return sqlite3_changes(database_) == 0 ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS;
  });
}

LONG Store::delete_key(KeyId base, const KeyPath& path) {
  if (LONG r = open()) return r;
  return in_transaction(true, [&]() -> LONG {
    KeyId key = 0;
    bool root = false, any_children = false;
    if (LONG r = resolve(base, path, key)) return r;
    if (LONG r = is_root(key, root)) return r;
    if (LONG r = has_children(key, any_children)) return r;
    if (root || any_children) return ERROR_ACCESS_DENIED;
    StatementUse values(statements_->delete_values_of_key);
    if (LONG r = error_of_sqlite(values.bind(1, key).step())) return r;
    StatementUse row(statements_->delete_key_row);
    return error_of_sqlite(row.bind(1, key).step());
  });
}

LONG Store::delete_tree(KeyId base, const KeyPath& path, bool keep_key) {
  if (LONG r = open()) return r;
  return in_transaction(true, [&]() -> LONG {
    KeyId key = 0;
    bool root = false;
    if (LONG r = resolve(base, path, key)) return r;
    if (LONG r = is_root(key, root)) return r;
    if (root && !keep_key) return ERROR_ACCESS_DENIED;
    StatementUse values(statements_->delete_subtree_values);
    if (LONG r = error_of_sqlite(values.bind(1, key).step())) return r;
    StatementUse keys(statements_->delete_subtree_keys);
    return error_of_sqlite(keys.bind(1, key).bind(2, keep_key ? key : KeyId{-1}).step());
  });
}

LONG Store::list_sub_keys(KeyId base, const KeyPath& path, std::vector<std::string>& names) {
  if (LONG r = open()) return r;
  names.clear();
  return in_transaction(false, [&]() -> LONG {
    KeyId key = 0;
    if (LONG r = resolve(base, path, key)) return r;
    StatementUse use(statements_->list_children);
    use.bind(1, key);
    int stepped = SQLITE_ROW;
    while ((stepped = use.step()) == SQLITE_ROW) names.emplace_back(use.text(0));
    return error_of_sqlite(stepped);
  });
}

LONG Store::list_values(KeyId base, const KeyPath& path, std::vector<NamedValue>& values) {
  if (LONG r = open()) return r;
  values.clear();
  return in_transaction(false, [&]() -> LONG {
    KeyId key = 0;
    if (LONG r = resolve(base, path, key)) return r;
    StatementUse use(statements_->list_values);
    use.bind(1, key);
    int stepped = SQLITE_ROW;
    while ((stepped = use.step()) == SQLITE_ROW) {
      const std::span<const BYTE> data = use.bytes(2);
      values.push_back({std::string(use.text(0)),
                        Value{DWORD(use.number(1)), std::vector<BYTE>(data.begin(), data.end())}});
    }
    return error_of_sqlite(stepped);
  });
}

LONG Store::list_value_names(KeyId base, const KeyPath& path, std::vector<std::string>& names) {
  if (LONG r = open()) return r;
  names.clear();
  return in_transaction(false, [&]() -> LONG {
    KeyId key = 0;
    if (LONG r = resolve(base, path, key)) return r;
    StatementUse use(statements_->list_value_names);
    use.bind(1, key);
    int stepped = SQLITE_ROW;
    while ((stepped = use.step()) == SQLITE_ROW) names.emplace_back(use.text(0));
    return error_of_sqlite(stepped);
  });
}

LONG Store::sub_key_at(KeyId base, const KeyPath& path, std::size_t index, std::string& name) {
  if (LONG r = open()) return r;
  return in_transaction(false, [&]() -> LONG {
    KeyId key = 0;
    if (LONG r = resolve(base, path, key)) return r;
    StatementUse use(statements_->child_at);
    const int stepped = use.bind(1, key).bind(2, std::int64_t(index)).step();
    if (stepped != SQLITE_ROW) {
      return stepped == SQLITE_DONE ? ERROR_NO_MORE_ITEMS : error_of_sqlite(stepped);
    }
    name = use.text(0);
    return ERROR_SUCCESS;
  });
}

LONG Store::value_at(KeyId base, const KeyPath& path, std::size_t index, NamedValue& value) {
  if (LONG r = open()) return r;
  return in_transaction(false, [&]() -> LONG {
    KeyId key = 0;
    if (LONG r = resolve(base, path, key)) return r;
    StatementUse use(statements_->value_at);
    const int stepped = use.bind(1, key).bind(2, std::int64_t(index)).step();
    if (stepped != SQLITE_ROW) {
      return stepped == SQLITE_DONE ? ERROR_NO_MORE_ITEMS : error_of_sqlite(stepped);
    }
    const std::span<const BYTE> data = use.bytes(2);
    value = NamedValue{std::string(use.text(0)),
                       Value{DWORD(use.number(1)), std::vector<BYTE>(data.begin(), data.end())}};
    return ERROR_SUCCESS;
  });
}

LONG Store::value_size_at(KeyId base, const KeyPath& path, std::size_t index, std::string& name,
                          ValueSize& size) {
  if (LONG r = open()) return r;
  return in_transaction(false, [&]() -> LONG {
    KeyId key = 0;
    if (LONG r = resolve(base, path, key)) return r;
    StatementUse use(statements_->value_size_at);
    const int stepped = use.bind(1, key).bind(2, std::int64_t(index)).step();
    if (stepped != SQLITE_ROW) {
      return stepped == SQLITE_DONE ? ERROR_NO_MORE_ITEMS : error_of_sqlite(stepped);
    }
    name = use.text(0);
    size = ValueSize{DWORD(use.number(1)), DWORD(use.number(2))};
    return ERROR_SUCCESS;
  });
}

LONG Store::count(KeyId base, const KeyPath& path, KeyCounts& counts) {
  if (LONG r = open()) return r;
  return in_transaction(false, [&]() -> LONG {
    KeyId key = 0;
    if (LONG r = resolve(base, path, key)) return r;
    StatementUse children(statements_->count_children);
    if (int r = children.bind(1, key).step(); r != SQLITE_ROW) return error_of_sqlite(r);
    counts.sub_keys = DWORD(children.number(0));
    counts.longest_sub_key = DWORD(children.number(1));
    StatementUse values(statements_->count_values);
    if (int r = values.bind(1, key).step(); r != SQLITE_ROW) return error_of_sqlite(r);
    counts.values = DWORD(values.number(0));
    counts.longest_value_name = DWORD(values.number(1));
    counts.longest_value_data = DWORD(values.number(2));
    return ERROR_SUCCESS;
  });
}

PendingFlush Store::begin_flush() {
  PendingFlush pending;
  pending.result = open();
  if (pending.result != ERROR_SUCCESS || !publisher_) return pending;
  pending.publisher = publisher_;
  pending.committed = generation_of(database_);
  return pending;
}

LONG Store::check_integrity() {
  if (LONG r = open()) return r;
  Statement check;
  if (int r = check.prepare(database_, "PRAGMA integrity_check")) return error_of_sqlite(r);
  StatementUse use(check);
  const int stepped = use.step();
  if (stepped != SQLITE_ROW) return error_of_sqlite(stepped);
  return use.text(0) == "ok" ? ERROR_SUCCESS : ERROR_REGISTRY_IO_FAILED;
}

}  // namespace platform::registry
