// The two stores and how the predefined roots map onto them: HKEY_CURRENT_USER is the user store;
// HKEY_LOCAL_MACHINE, HKEY_USERS, HKEY_CURRENT_CONFIG and HKEY_DYN_DATA are the machine store;
// HKEY_CLASSES_ROOT is a merged view of Software\Classes of both, the user's entries first.
//
// In the merged view a key exists when it exists in either store; a value is the user's when the
// user's key has it, else the machine's. A new key goes to the machine store when it is writable,
// else to the user's; a value goes to the user's key when that key exists, else to the machine's
// when writable, else to a new user key of the same path. Deleting removes the key or value from
// every store that has it (refused with ERROR_ACCESS_DENIED, changing nothing, when one of them
// is read-only). Each store's part of a call is one transaction; a call on the merged view that
// changes both stores is two.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/registry/store.h"

namespace platform::registry {

// A key as the calls see it: a plain tree's key by its id, or a merged-view key by its path and
// the ids it had in each store when it was opened (0 where it had none), so that a handle to a
// key deleted meanwhile stays deleted even when a key of the same path comes back.
struct KeyRef {
  Root root = Root::local_machine;
  KeyId id = 0;                           // plain trees
  std::vector<std::string> classes_path;  // merged view: components below Software\Classes
  KeyId user_id = 0;                      // merged view
  KeyId machine_id = 0;                   // merged view
};

class RegistryStores {
 public:
  explicit RegistryStores(const StoreLocations& locations);

  LONG root_key(Root root, KeyRef& key);
  // Whether a write below `key` could succeed (some store it may go to is writable).
  bool may_write(const KeyRef& key);

  LONG open(const KeyRef& base, const KeyPath& path, KeyRef& key);
  LONG create(const KeyRef& base, const KeyPath& path, KeyRef& key, bool& created);
  LONG query_value(const KeyRef& base, const KeyPath& path, std::string_view name, Value& value);
  // The type and data size alone; the data stays in the store.
  LONG query_value_size(const KeyRef& base, const KeyPath& path, std::string_view name,
                        ValueSize& size);
  // With `create_key` a missing key (and its missing parents) is created in the same
  // transaction as the value.
  LONG set_value(const KeyRef& base, const KeyPath& path, std::string_view name, DWORD type,
                 std::span<const BYTE> data, bool create_key = false);
  LONG delete_value(const KeyRef& base, const KeyPath& path, std::string_view name);
  LONG delete_key(const KeyRef& base, const KeyPath& path);
  LONG delete_tree(const KeyRef& base, const KeyPath& path, bool keep_key);
  LONG list_sub_keys(const KeyRef& base, const KeyPath& path, std::vector<std::string>& names);
  LONG list_values(const KeyRef& base, const KeyPath& path, std::vector<NamedValue>& values);
  LONG count(const KeyRef& base, const KeyPath& path, KeyCounts& counts);
  // One entry of the listings by its place; ERROR_NO_MORE_ITEMS past the end. A plain tree reads
  // only that entry, so walking a key with large values stays cheap.
  LONG sub_key_at(const KeyRef& key, std::size_t index, std::string& name);
  LONG value_at(const KeyRef& key, std::size_t index, NamedValue& value);
  LONG value_size_at(const KeyRef& key, std::size_t index, std::string& name, ValueSize& size);

  // Makes what the stores under `key` hold reach the disk and other users: the machine store's
  // copy is to hold every commit made so far (a key of HKEY_CLASSES_ROOT names both stores).
  // Commits are durable when they return, so a user store has nothing to do. The wait happens in
  // PendingFlush::wait, called once the caller has let go of its locks; this object's own lock is
  // let go on return.
  PendingFlush begin_flush(const KeyRef& key);

  Store& machine() { return machine_; }
  Store& user() { return user_; }

 private:
  struct Placement;  // a merged-view key as found in each store

  Store& store_of(Root root);
  LONG place(const std::vector<std::string>& classes_path, Placement& placement);
  LONG place_below(const KeyRef& base, const KeyPath& path, Placement& placement);
  LONG check_alive(const KeyRef& key);
  // Runs `query` (store, key id, path in it) on the plain tree, or on the user's then the
  // machine's key of a merged-view key, the first that has the value answering.
  template <typename Query>
  LONG query_one(const KeyRef& base, const KeyPath& path, Query&& query);
  LONG merged_value_names(const KeyRef& key, std::vector<std::string>& names);
  // The entries of a merged-view key: the user's first, then each of the machine's that no user
  // entry of the same name shadows. `list` reads the entries of one store's key.
  template <typename Entry, typename List>
  LONG list_merged(const Placement& placement, List list, std::vector<Entry>& entries);
  static KeyRef merged_key(const Placement& placement);

  std::mutex mutex_;
  Store machine_;
  Store user_;
};

}  // namespace platform::registry
