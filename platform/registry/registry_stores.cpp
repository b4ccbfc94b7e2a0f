/*
 * Serves each registry root from one of two stores: the machine store holds local machine, users,
 * current config and dyn data, and the user store holds current user. HKEY_CLASSES_ROOT is a
 * merged view of Software\Classes in both stores. Calls on an ordinary root go straight to that
 * root's store by key id. Calls on the merged view first resolve the handle's path in both stores
 * into a Placement, read the user copy before the machine copy, list user entries ahead of machine
 * entries whose folded name they do not share, and write or delete in the stores that hold the
 * key. Entry points take mutex_ around their store work, while the merged index and count calls
 * take it only through the calls they make, one call at a time.
 */
#include "platform/registry/registry_stores.h"

#include <algorithm>
#include <set>

namespace platform::registry {

namespace {

// Root names in the machine store, in the order root_name indexes them: [0] local machine, [1]
// users, [2] current config, [3] dyn data. The constructor hands all four to the machine store.
constexpr const char* kMachineRootNames[] = {"HKEY_LOCAL_MACHINE", "HKEY_USERS",
                                             "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA"};
constexpr const char* kUserRootName = "HKEY_CURRENT_USER";
// The merged classes view lives here in each store: under the HKEY_CURRENT_USER root of the user
// store and under the HKEY_LOCAL_MACHINE root of the machine store.
constexpr std::string_view kClassesKey[] = {"Software", "Classes"};

// Maps a root to the name its store knows it by. root_key returns before calling this for
// classes_root, and a value outside the enum gets "".
const char* root_name(Root root) {
  switch (root) {
    case Root::classes_root:
      return "HKEY_CLASSES_ROOT";
    case Root::current_user:
      return kUserRootName;
    case Root::local_machine:
      return kMachineRootNames[0];
    case Root::users:
      return kMachineRootNames[1];
    case Root::current_config:
      return kMachineRootNames[2];
    case Root::dyn_data:
      return kMachineRootNames[3];
  }
  return "";
}

// These split open and query results three ways: found; not found, which the merged view treats as
// normal and answers by trying the other store; and any other error, which callers pass up at
// once.
bool found(LONG result) {
  return result == ERROR_SUCCESS;
}
bool missing(LONG result) {
  return result == ERROR_FILE_NOT_FOUND;
}

// The path of a merged-view key inside either store.
KeyPath store_path(const std::vector<std::string>& classes_path) {
  // For example, {"CLSID","x"} becomes {"Software","Classes","CLSID","x"}, and an empty classes
  // path gives the classes key itself.
  KeyPath path(std::begin(kClassesKey), std::end(kClassesKey));
  path.insert(path.end(), classes_path.begin(), classes_path.end());
  return path;
}

// place_below uses this to turn a handle's classes path plus a relative path into one absolute
// classes path.
std::vector<std::string> joined(const std::vector<std::string>& base, const KeyPath& path) {
  std::vector<std::string> full = base;
  full.insert(full.end(), path.begin(), path.end());
  return full;
}

// Returns the text before the last '/', or "." when there is none, so "user.db" and "./machine.db"
// both give "." and count as sharing a directory.
std::string_view directory_of(std::string_view file) {
  const std::size_t slash = file.find_last_of('/');
  return slash == std::string_view::npos ? std::string_view(".") : file.substr(0, slash);
}

// The machine's copy is readable by every user, the user's store by its owner alone. Sharing the
// machine's directory, the user's store makes it as the machine's store would: whichever store
// comes first, the directory lets others reach the machine's copy, and the user's file itself
// stays private.
StoreModes user_store_modes(const StoreLocations& locations) {
  // In different directories the user store is private throughout. In the same directory it keeps
  // the machine store's directory mode, so whichever store creates the directory gives it the same
  // mode.
  if (directory_of(locations.user_file) != directory_of(locations.machine_file)) {
    return kPrivateStoreModes;
  }
  return StoreModes{kSharedStoreModes.directory, kPrivateStoreModes.file};
}

// These overloads let list_merged read the name of a sub key (a plain string) or of a value
// (NamedValue) through one template.
const std::string& entry_name(const std::string& name) {
  return name;
}
const std::string& entry_name(const NamedValue& value) {
  return value.name;
}

}  // namespace

// Records where one merged-view key sits in each store. user_root and machine_root are the ids of
// the HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE roots, and user_id and machine_id are the key's own
// ids. in_user and in_machine say whether the key exists there, and place zeroes the id where it
// does not.
struct RegistryStores::Placement {
  std::vector<std::string> classes_path;
  KeyId user_root = 0;
  KeyId machine_root = 0;
  KeyId user_id = 0;
  KeyId machine_id = 0;
  bool in_user = false;
  bool in_machine = false;

  bool anywhere() const { return in_user || in_machine; }
};

// Fills entries with the user store's list, then appends machine entries whose folded name the
// user list lacks, so the user entry and its spelling win. For example, user {"Foo"} and machine
// {"foo","Bar"} give {"Foo","Bar"}. A failing list in either store fails the call and may leave
// user entries already in entries.
template <typename Entry, typename List>
LONG RegistryStores::list_merged(const Placement& placement, List list,
                                 std::vector<Entry>& entries) {
  const KeyPath inside = store_path(placement.classes_path);
  if (placement.in_user) {
    if (LONG r = list(user_, placement.user_root, inside, entries)) return r;
  }
  if (placement.in_machine) {
    std::vector<Entry> machine_entries;
    if (LONG r = list(machine_, placement.machine_root, inside, machine_entries)) return r;
    std::set<std::string> seen;
    for (const Entry& entry : entries) seen.insert(fold_name(entry_name(entry)));
    for (Entry& entry : machine_entries) {
      if (!seen.contains(fold_name(entry_name(entry)))) entries.push_back(std::move(entry));
    }
  }
  return ERROR_SUCCESS;
}

// The handle keeps both stores' ids so check_alive can later tell whether either key still exists.
// Its own id stays 0.
KeyRef RegistryStores::merged_key(const Placement& placement) {
  return KeyRef{Root::classes_root, 0, placement.classes_path, placement.user_id,
                placement.machine_id};
}

// The machine store serves four roots and is shared and published so other users can read its
// copy. The user store serves HKEY_CURRENT_USER alone.
RegistryStores::RegistryStores(const StoreLocations& locations)
    : machine_(locations.machine_file,
               std::vector<std::string>(std::begin(kMachineRootNames), std::end(kMachineRootNames)),
               locations.busy_timeout, locations.vfs, kSharedStoreModes, StoreSharing::published,
               locations.publish_each_commit),
      user_(locations.user_file, {kUserRootName}, locations.busy_timeout, locations.vfs,
            user_store_modes(locations)) {}

Store& RegistryStores::store_of(Root root) {
  return root == Root::current_user ? user_ : machine_;
}

// classes_root has no store root, so it gets id 0 without opening a store, and its calls are
// resolved through classes_path instead.
LONG RegistryStores::root_key(Root root, KeyRef& key) {
  std::lock_guard lock(mutex_);
  key = KeyRef{root, 0, {}};
  if (root == Root::classes_root) return ERROR_SUCCESS;
  return store_of(root).root(root_name(root), key.id);
}

// For the user store, flushing only needs the store to open. The merged view spans both stores, so
// it opens the user store first and returns that failure before starting the machine store's
// flush.
PendingFlush RegistryStores::begin_flush(const KeyRef& key) {
  std::lock_guard lock(mutex_);
  PendingFlush pending;
  if (key.root == Root::current_user) {
    pending.result = user_.open();
    return pending;
  }
  if (key.root == Root::classes_root) {
    pending.result = user_.open();
    if (pending.result != ERROR_SUCCESS) return pending;
  }
  return machine_.begin_flush();
}

// The merged view counts as writable when either store is, because its writes fall back to the
// user store.
bool RegistryStores::may_write(const KeyRef& key) {
  std::lock_guard lock(mutex_);
  if (key.root == Root::classes_root) return machine_.writable() || user_.writable();
  return store_of(key.root).writable();
}

// Open results other than found or not found end the call, and the user store's error wins when
// both fail. A key found in neither store still gives ERROR_SUCCESS with both flags false, and
// each caller decides what that means.
LONG RegistryStores::place(const std::vector<std::string>& classes_path, Placement& placement) {
  placement.classes_path = classes_path;
  if (LONG r = user_.root(kUserRootName, placement.user_root)) return r;
  if (LONG r = machine_.root(kMachineRootNames[0], placement.machine_root)) return r;
  const KeyPath path = store_path(placement.classes_path);
  const LONG in_user = user_.open_key(placement.user_root, path, placement.user_id);
  if (!found(in_user) && !missing(in_user)) return in_user;
  const LONG in_machine = machine_.open_key(placement.machine_root, path, placement.machine_id);
  if (!found(in_machine) && !missing(in_machine)) return in_machine;
  placement.in_user = found(in_user);
  placement.in_machine = found(in_machine);
  if (!placement.in_user) placement.user_id = 0;
  if (!placement.in_machine) placement.machine_id = 0;
  return ERROR_SUCCESS;
}

// A merged-view key lives while one of the keys it was opened on does.
LONG RegistryStores::check_alive(const KeyRef& key) {
  if (key.classes_path.empty()) return ERROR_SUCCESS;  // the view's root
  // The user key is checked first. The first recorded key that opens, or fails with anything but
  // ERROR_KEY_DELETED, decides the result. Only when every recorded key reports deleted, or none
  // was recorded, is the handle dead.
  const std::pair<Store*, KeyId> parts[] = {{&user_, key.user_id}, {&machine_, key.machine_id}};
  for (const auto& [store, id] : parts) {
    if (id == 0) continue;
    KeyId ignored = 0;
    const LONG result = store->open_key(id, {}, ignored);
    if (result != ERROR_KEY_DELETED) return result;
  }
  return ERROR_KEY_DELETED;
}

// The ids only prove the handle is alive; the key itself is found again by path on each call. So a
// handle opened when only the machine copy existed also sees a user copy made later.
LONG RegistryStores::place_below(const KeyRef& base, const KeyPath& path, Placement& placement) {
  if (LONG r = check_alive(base)) return r;
  return place(joined(base.classes_path, path), placement);
}

// For the merged view, a key missing from both stores is not found, except the view's root, which
// opens even when neither store has Software\Classes.
LONG RegistryStores::open(const KeyRef& base, const KeyPath& path, KeyRef& key) {
  std::lock_guard lock(mutex_);
  if (base.root != Root::classes_root) {
    key = KeyRef{base.root, 0, {}};
    return store_of(base.root).open_key(base.id, path, key.id);
  }
  Placement placement;
  if (LONG r = place_below(base, path, placement)) return r;
  if (!placement.anywhere() && !placement.classes_path.empty()) return ERROR_FILE_NOT_FOUND;
  key = merged_key(placement);
  return ERROR_SUCCESS;
}

// A merged key that exists in either store is opened, not created, and created stays false. A new
// key goes to the machine store when it is writable, else to the user store, and only that store's
// id is set in the handle.
LONG RegistryStores::create(const KeyRef& base, const KeyPath& path, KeyRef& key, bool& created) {
  std::lock_guard lock(mutex_);
  created = false;
  if (base.root != Root::classes_root) {
    key = KeyRef{base.root, 0, {}};
    return store_of(base.root).create_key(base.id, path, key.id, created);
  }
  Placement placement;
  if (LONG r = place_below(base, path, placement)) return r;
  key = merged_key(placement);
  if (placement.anywhere() || placement.classes_path.empty()) return ERROR_SUCCESS;
  const bool to_machine = machine_.writable();
  Store& target = to_machine ? machine_ : user_;
  KeyId& id = to_machine ? key.machine_id : key.user_id;
  return target.create_key(to_machine ? placement.machine_root : placement.user_root,
                           store_path(placement.classes_path), id, created);
}

// For the merged view the user copy answers first, and the machine copy answers only when the user
// result is not found. So a value missing from the user key is read from the machine key at the
// same path.
template <typename Query>
LONG RegistryStores::query_one(const KeyRef& base, const KeyPath& path, Query&& query) {
  std::lock_guard lock(mutex_);
  if (base.root != Root::classes_root) return query(store_of(base.root), base.id, path);
  Placement placement;
  if (LONG r = place_below(base, path, placement)) return r;
  const KeyPath inside = store_path(placement.classes_path);
  if (placement.in_user) {
    const LONG result = query(user_, placement.user_root, inside);
    if (!missing(result)) return result;
  }
  if (placement.in_machine) return query(machine_, placement.machine_root, inside);
  return ERROR_FILE_NOT_FOUND;
}

LONG RegistryStores::query_value(const KeyRef& base, const KeyPath& path, std::string_view name,
                                 Value& value) {
  return query_one(base, path, [&](Store& store, KeyId key, const KeyPath& inside) {
    return store.query_value(key, inside, name, value);
  });
}

LONG RegistryStores::query_value_size(const KeyRef& base, const KeyPath& path,
                                      std::string_view name, ValueSize& size) {
  return query_one(base, path, [&](Store& store, KeyId key, const KeyPath& inside) {
    return store.query_value_size(key, inside, name, size);
  });
}

// In the merged view, a user copy of the key takes the write even when a machine copy also exists.
// Otherwise the value goes to the machine store if it is writable, else to the user store,
// creating the key there. So a machine-only key on a read-only machine store gains a user copy
// that then shadows its values.
LONG RegistryStores::set_value(const KeyRef& base, const KeyPath& path, std::string_view name,
                               DWORD type, std::span<const BYTE> data, bool create_key) {
  std::lock_guard lock(mutex_);
  if (base.root != Root::classes_root) {
    return store_of(base.root).set_value(base.id, path, name, type, data, create_key);
  }
  Placement placement;
  if (LONG r = place_below(base, path, placement)) return r;
  const KeyPath inside = store_path(placement.classes_path);
  if (placement.in_user) return user_.set_value(placement.user_root, inside, name, type, data);
  // Without create_key, a key in neither store is not found; the view's root is exempt.
  if (!placement.in_machine && !placement.classes_path.empty() && !create_key) {
    return ERROR_FILE_NOT_FOUND;
  }
  if (machine_.writable()) {
    return machine_.set_value(placement.machine_root, inside, name, type, data, true);
  }
  return user_.set_value(placement.user_root, inside, name, type, data, true);
}

LONG RegistryStores::delete_value(const KeyRef& base, const KeyPath& path, std::string_view name) {
  std::lock_guard lock(mutex_);
  if (base.root != Root::classes_root) {
    return store_of(base.root).delete_value(base.id, path, name);
  }
  Placement placement;
  if (LONG r = place_below(base, path, placement)) return r;
  const KeyPath inside = store_path(placement.classes_path);
  // The value is removed from every store holding it, so deleting the user copy cannot expose a
  // machine copy. The first pass looks the value up and checks write access everywhere before the
  // second pass deletes anything, so one read-only holder refuses the whole call with nothing
  // removed.
  struct Holder {
    Store& store;
    KeyId root;
    bool has = false;
  };
  Holder holders[] = {{user_, placement.user_root, placement.in_user},
                      {machine_, placement.machine_root, placement.in_machine}};
  bool any = false;
  for (Holder& holder : holders) {
    if (!holder.has) continue;
    Value ignored;
    const LONG result = holder.store.query_value(holder.root, inside, name, ignored);
    if (!found(result) && !missing(result)) return result;
    holder.has = found(result);
    if (holder.has && !holder.store.writable()) return ERROR_ACCESS_DENIED;
    any = any || holder.has;
  }
  if (!any) return ERROR_FILE_NOT_FOUND;
  for (Holder& holder : holders) {
    if (!holder.has) continue;
    if (LONG r = holder.store.delete_value(holder.root, inside, name)) return r;
  }
  return ERROR_SUCCESS;
}

LONG RegistryStores::delete_key(const KeyRef& base, const KeyPath& path) {
  std::lock_guard lock(mutex_);
  if (base.root != Root::classes_root) return store_of(base.root).delete_key(base.id, path);
  Placement placement;
  if (LONG r = place_below(base, path, placement)) return r;
  if (placement.classes_path.empty()) return ERROR_ACCESS_DENIED;  // the root stays
  if (!placement.anywhere()) return ERROR_FILE_NOT_FOUND;
  const KeyPath inside = store_path(placement.classes_path);
  // Before either copy is deleted, the key must have no sub keys in either store and each holding
  // store must be writable. A non-empty user list returns at once, so children is still empty when
  // the machine list fills it.
  std::vector<std::string> children;
  if (placement.in_user) {
    if (LONG r = user_.list_sub_keys(placement.user_root, inside, children)) return r;
    if (!children.empty() || !user_.writable()) return ERROR_ACCESS_DENIED;
  }
  if (placement.in_machine) {
    if (LONG r = machine_.list_sub_keys(placement.machine_root, inside, children)) return r;
    if (!children.empty() || !machine_.writable()) return ERROR_ACCESS_DENIED;
  }
  if (placement.in_user) {
    if (LONG r = user_.delete_key(placement.user_root, inside)) return r;
  }
  if (placement.in_machine) return machine_.delete_key(placement.machine_root, inside);
  return ERROR_SUCCESS;
}

LONG RegistryStores::delete_tree(const KeyRef& base, const KeyPath& path, bool keep_key) {
  std::lock_guard lock(mutex_);
  if (base.root != Root::classes_root) {
    return store_of(base.root).delete_tree(base.id, path, keep_key);
  }
  Placement placement;
  if (LONG r = place_below(base, path, placement)) return r;
  // The view's root can be emptied but not deleted.
  if (placement.classes_path.empty() && !keep_key) return ERROR_ACCESS_DENIED;
  // When neither store has the classes key, the root has nothing to empty and succeeds; a lower
  // key found nowhere is not found.
  if (!placement.anywhere()) {
    return placement.classes_path.empty() ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  }
  // Both holding stores are checked for write access before either is touched, so a refusal leaves
  // both trees whole.
  if ((placement.in_user && !user_.writable()) || (placement.in_machine && !machine_.writable())) {
    return ERROR_ACCESS_DENIED;
  }
  // The classes key itself always stays: emptying the merged root empties it in both stores.
  const bool keep = keep_key || placement.classes_path.empty();
  const KeyPath inside = store_path(placement.classes_path);
  if (placement.in_user) {
    if (LONG r = user_.delete_tree(placement.user_root, inside, keep)) return r;
  }
  if (placement.in_machine) return machine_.delete_tree(placement.machine_root, inside, keep);
  return ERROR_SUCCESS;
}

LONG RegistryStores::list_sub_keys(const KeyRef& base, const KeyPath& path,
                                   std::vector<std::string>& names) {
  // The output is cleared before any lookup, so a failure leaves it empty or holding only user
  // entries. The view's root with no classes key in either store lists nothing.
  std::lock_guard lock(mutex_);
  names.clear();
  if (base.root != Root::classes_root) {
    return store_of(base.root).list_sub_keys(base.id, path, names);
  }
  Placement placement;
  if (LONG r = place_below(base, path, placement)) return r;
  if (!placement.anywhere()) {
    return placement.classes_path.empty() ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  }
  return list_merged(
      placement,
      [](Store& store, KeyId root, const KeyPath& inside, std::vector<std::string>& found) {
        return store.list_sub_keys(root, inside, found);
      },
      names);
}

LONG RegistryStores::list_values(const KeyRef& base, const KeyPath& path,
                                 std::vector<NamedValue>& values) {
  std::lock_guard lock(mutex_);
  values.clear();
  if (base.root != Root::classes_root) {
    return store_of(base.root).list_values(base.id, path, values);
  }
  Placement placement;
  if (LONG r = place_below(base, path, placement)) return r;
  if (!placement.anywhere()) {
    return placement.classes_path.empty() ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  }
  return list_merged(
      placement,
      [](Store& store, KeyId root, const KeyPath& inside, std::vector<NamedValue>& found) {
        return store.list_values(root, inside, found);
      },
      values);
}

// For the merged view the whole merged list is rebuilt and indexed on each call, so enumerating n
// keys builds it n times. This branch takes no lock itself, since list_sub_keys takes mutex_.
LONG RegistryStores::sub_key_at(const KeyRef& key, std::size_t index, std::string& name) {
  if (key.root != Root::classes_root) {
    std::lock_guard lock(mutex_);
    return store_of(key.root).sub_key_at(key.id, {}, index, name);
  }
  std::vector<std::string> names;
  if (LONG r = list_sub_keys(key, {}, names)) return r;
  if (index >= names.size()) return ERROR_NO_MORE_ITEMS;
  name = std::move(names[index]);
  return ERROR_SUCCESS;
}

// Called only for merged handles, so it does no root check. A key in neither store yields an empty
// list and success, because list_merged then reads no store.
LONG RegistryStores::merged_value_names(const KeyRef& key, std::vector<std::string>& names) {
  std::lock_guard lock(mutex_);
  names.clear();
  Placement placement;
  if (LONG r = place_below(key, {}, placement)) return r;
  return list_merged(
      placement,
      [](Store& store, KeyId root, const KeyPath& inside, std::vector<std::string>& found) {
        return store.list_value_names(root, inside, found);
      },
      names);
}

// The name comes from the merged list and the data from query_value, which reads the user copy
// first, so where both stores hold the name the user's value is returned. The list and the query
// each take the lock on their own.
LONG RegistryStores::value_at(const KeyRef& key, std::size_t index, NamedValue& value) {
  if (key.root != Root::classes_root) {
    std::lock_guard lock(mutex_);
    return store_of(key.root).value_at(key.id, {}, index, value);
  }
  std::vector<std::string> names;
  if (LONG r = merged_value_names(key, names)) return r;
  if (index >= names.size()) return ERROR_NO_MORE_ITEMS;
  value.name = std::move(names[index]);
  return query_value(key, {}, value.name, value.value);
}

// Follows the same pattern as value_at, taking the size from query_value_size, which also prefers
// the user copy.
LONG RegistryStores::value_size_at(const KeyRef& key, std::size_t index, std::string& name,
                                   ValueSize& size) {
  if (key.root != Root::classes_root) {
    std::lock_guard lock(mutex_);
    return store_of(key.root).value_size_at(key.id, {}, index, name, size);
  }
  std::vector<std::string> names;
  if (LONG r = merged_value_names(key, names)) return r;
  if (index >= names.size()) return ERROR_NO_MORE_ITEMS;
  name = std::move(names[index]);
  return query_value_size(key, {}, name, size);
}

// Merged counts come from the full merged lists, data included. For example, sub keys {"a","bcd"}
// give sub_keys 2 and longest_sub_key 3, in bytes of the stored name. A user value shadowing a
// larger machine value counts only its own size.
LONG RegistryStores::count(const KeyRef& base, const KeyPath& path, KeyCounts& counts) {
  if (base.root != Root::classes_root) {
    std::lock_guard lock(mutex_);
    return store_of(base.root).count(base.id, path, counts);
  }
  std::vector<std::string> names;
  std::vector<NamedValue> values;
  if (LONG r = list_sub_keys(base, path, names)) return r;
  if (LONG r = list_values(base, path, values)) return r;
  counts = KeyCounts{};
  counts.sub_keys = DWORD(names.size());
  for (const std::string& name : names) {
    counts.longest_sub_key = std::max(counts.longest_sub_key, DWORD(name.size()));
  }
  counts.values = DWORD(values.size());
  for (const NamedValue& value : values) {
    counts.longest_value_name = std::max(counts.longest_value_name, DWORD(value.name.size()));
    counts.longest_value_data = std::max(counts.longest_value_data, DWORD(value.value.data.size()));
  }
  return ERROR_SUCCESS;
}

}  // namespace platform::registry
