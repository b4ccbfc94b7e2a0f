// One store file: a tree of keys below named roots, each key holding named, typed values, kept
// in SQLite. Every public call is one transaction (writes begin IMMEDIATE and wait up to the busy
// timeout for other writers), resolves its path inside that transaction, and reports the
// registry's error codes. Names reach SQL only as bound parameters.
//
// The file is opened on the first call; until it opens, every call retries and reports why it
// cannot (ERROR_ACCESS_DENIED for unsafe permissions, ERROR_REGISTRY_IO_FAILED for a file that
// is not a store of ours or is damaged). A store the process may not write answers every write
// with ERROR_ACCESS_DENIED.
//
// The machine's store is shared (StoreSharing::published): its owner works on a private store and
// publishes a copy shortly after its commits (publisher.h); every other user reads the copy
// (published_copy.h). A store made by an earlier build at the shared name seeds the private store
// on the owner's first opening, log and all, and is then replaced by the copy.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/key_name.h"
#include "platform/registry/published_copy.h"
#include "platform/registry/publisher.h"
#include "platform/registry/registry_value.h"
#include "platform/registry/store_file.h"

namespace platform::registry {

using KeyId = std::int64_t;

enum class StoreSharing {
  none,       // one file, read and written by whoever may
  published,  // the owner's private store and the copy that others read, `file` naming the copy
};

// A flush asked for while the registry's lock is held, and waited for once it is let go: waiting
// for a copy must not hold up the process's other calls.
struct PendingFlush {
  LONG result = ERROR_SUCCESS;           // the answer, when there is nothing to wait for
  std::shared_ptr<Publisher> publisher;  // else: what publishes the store
  std::optional<Generation> committed;   // and the store's state at the call

  LONG wait() const { return publisher ? publisher->flush(committed) : result; }
};

struct KeyCounts {
  DWORD sub_keys = 0;
  DWORD longest_sub_key = 0;
  DWORD values = 0;
  DWORD longest_value_name = 0;
  DWORD longest_value_data = 0;
};

class Store {
 public:
  // `roots` names the top-level keys this store holds (they always exist); a call waits up to
  // `busy_timeout` for another process's write. `vfs` names the SQLite VFS the file is opened
  // through (empty: SQLite's default), so a test can put faults under the store. `modes` are
  // those a new file and its new directories get (private unless said otherwise). A published
  // store's owner publishes its commits shortly after they are made unless `publish_commits` is
  // false (filling a store in bulk); then only flush() and closing do.
  Store(std::string file, std::vector<std::string> roots, std::chrono::milliseconds busy_timeout,
        std::string vfs = {}, StoreModes modes = kPrivateStoreModes,
        StoreSharing sharing = StoreSharing::none, bool publish_commits = true);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  const std::string& file() const { return file_; }

  // ERROR_SUCCESS once the store is open (opening it now if needed), else why not.
  LONG open();
  // Whether writes can succeed; opens the store first.
  bool writable();

  LONG root(std::string_view root_name, KeyId& key);

  // `base` is an open key of this store; `path` is below it (empty: `base` itself). A `base`
  // deleted meanwhile gives ERROR_KEY_DELETED, a missing key on the path ERROR_FILE_NOT_FOUND.
  LONG open_key(KeyId base, const KeyPath& path, KeyId& key);
  // A key may lie at most 512 levels below its root (ERROR_INVALID_PARAMETER beyond).
  LONG create_key(KeyId base, const KeyPath& path, KeyId& key, bool& created);
  LONG query_value(KeyId base, const KeyPath& path, std::string_view name, Value& value);
  // The type and data size alone: the data is not read, however large.
  LONG query_value_size(KeyId base, const KeyPath& path, std::string_view name, ValueSize& size);
  // With `create_path` the key and its missing parents are created in the same transaction.
  LONG set_value(KeyId base, const KeyPath& path, std::string_view name, DWORD type,
                 std::span<const BYTE> data, bool create_path = false);
  LONG delete_value(KeyId base, const KeyPath& path, std::string_view name);
  // Refuses a key with sub keys and every root with ERROR_ACCESS_DENIED.
  LONG delete_key(KeyId base, const KeyPath& path);
  // Deletes the key and all below it; with `keep_key` only empties it (a root can be emptied).
  LONG delete_tree(KeyId base, const KeyPath& path, bool keep_key);
  LONG list_sub_keys(KeyId base, const KeyPath& path, std::vector<std::string>& names);
  LONG list_values(KeyId base, const KeyPath& path, std::vector<NamedValue>& values);
  LONG list_value_names(KeyId base, const KeyPath& path, std::vector<std::string>& names);
  // One entry by its place in the listing order; ERROR_NO_MORE_ITEMS past the end.
  LONG sub_key_at(KeyId base, const KeyPath& path, std::size_t index, std::string& name);
  LONG value_at(KeyId base, const KeyPath& path, std::size_t index, NamedValue& value);
  LONG value_size_at(KeyId base, const KeyPath& path, std::size_t index, std::string& name,
                     ValueSize& size);
  LONG count(KeyId base, const KeyPath& path, KeyCounts& counts);

  // SQLite's own check of the file: ERROR_SUCCESS when it reports "ok".
  LONG check_integrity();

  // For the owner of a published store: what to wait for until the copy holds what is committed
  // now (see Publisher::flush). Any other store has nothing to do.
  PendingFlush begin_flush();

 private:
  struct Statements;

  LONG open_now();
  LONG open_file(const std::string& named_file, StoreModes modes);
  LONG open_empty();
  LONG open_machine_store();
  LONG open_shared_copy(const std::string& shared_file);
  LONG open_private_store(const std::string& private_file, const std::string& shared_file);
  LONG seed_private_store(const std::string& private_file, const std::string& shared_file);
  LONG open_database(int flags, const char* name);
  LONG initialise_schema(bool may_write);
  LONG holds_everything(bool& complete);
  LONG has_root(const std::string& name, bool& found);
  LONG switch_to_write_ahead_log();
  LONG prepare_statements();
  void close();

  template <typename Body>
  LONG in_transaction(bool write, Body&& body);
  template <typename Body>
  LONG attempt_transaction(bool write, Body& body, int& code);

  LONG resolve(KeyId base, const KeyPath& path, KeyId& key);
  LONG find_child(KeyId parent, std::string_view name, KeyId& child);
  LONG insert_child(KeyId parent, std::string_view name, KeyId& child);
  LONG create_path(KeyId base, const KeyPath& path, KeyId& key, bool& created);
  LONG is_root(KeyId key, bool& root);
  LONG depth_of(KeyId key, std::size_t& depth);  // levels below its root
  LONG has_children(KeyId key, bool& any);

  std::string file_;
  std::vector<std::string> root_names_;
  std::vector<KeyId> root_ids_;
  std::chrono::milliseconds busy_timeout_;
  std::string vfs_;
  StoreModes modes_;
  StoreSharing sharing_;
  bool publish_commits_;
  sqlite3* database_ = nullptr;
  std::unique_ptr<Statements> statements_;
  bool writable_ = false;
  LONG refusal_ = ERROR_SUCCESS;  // a final answer for every call (refused permissions)
  // The owner of a published store: what keeps its copy up to date.
  std::shared_ptr<Publisher> publisher_;
  std::string private_directory_;
  // A reader of a published store: the file its name led to when this connection opened.
  bool follows_copy_ = false;
  FileIdentity copy_identity_;
};

}  // namespace platform::registry
