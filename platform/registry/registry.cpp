/*
 * Implements the whole-path calls of Registry and the choice of store files. Each call goes
 * through on_path, which splits the path, finds the root's key and hands both to one
 * RegistryStores method that does the work. The value calls check the value name, and set_value
 * and set_string also check the data size, before any path is split. set_string and query_string
 * add and strip one closing zero byte around the same store calls. Store locations come from
 * REGISTRY_DIR, else the system and XDG places.
 */
#include "platform/registry/registry.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/registry/key_name.h"
#include "platform/registry/registry_stores.h"

namespace platform::registry {

namespace {

// The file and directory names begin with '/', so they are appended straight to a directory, e.g.
// "/tmp/r" gives "/tmp/r/machine.sqlite".
constexpr const char* kMachineDirectory = "/var/lib/callora-registry";
constexpr const char* kStoreDirectoryName = "/callora-registry";
constexpr const char* kMachineFileName = "/machine.sqlite";
constexpr const char* kUserFileName = "/user.sqlite";

// root_of matches a handle against only these six values; any other handle is not a root.
constexpr Root kRoots[] = {Root::classes_root, Root::current_user,   Root::local_machine,
                           Root::users,        Root::current_config, Root::dyn_data};

// An unset variable and one set to empty both give "", so callers treat them alike.
std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// HOME wins when non-empty; otherwise the password entry of the effective user is used, and "/"
// when there is no entry or it has no directory.
std::string home_directory() {
  std::string home = environment("HOME");
  if (!home.empty()) return home;
  const passwd* entry = getpwuid(geteuid());
  return entry && entry->pw_dir ? entry->pw_dir : "/";
}

std::string user_data_directory() {
  const std::string data = environment("XDG_DATA_HOME");
  // Only an absolute path counts, as the XDG rules say.
  if (!data.empty() && data.front() == '/') return data;
  // With XDG_DATA_HOME unset or relative and HOME=/home/a this gives /home/a/.local/share.
  return home_directory() + "/.local/share";
}

// Runs `call` on the root and the split path, or reports the path's fault.
template <typename Call>
LONG on_path(RegistryStores& stores, Root root, std::string_view path, Call&& call) {
  // A path that fails to split returns its error before the root is looked up, and a root lookup
  // error also returns before `call` runs.
  KeyPath components;
  if (LONG r = split_key_path(path, components)) return r;
  KeyRef base;
  if (LONG r = stores.root_key(root, base)) return r;
  return call(base, components);
}

}  // namespace

std::optional<Root> root_of(HKEY hKey) {
  for (Root root : kRoots) {
    if (HandleValue(hKey) == static_cast<std::uintptr_t>(root)) return root;
  }
  return std::nullopt;
}

HKEY handle_of(Root root) {
  return detail::predefined_key(static_cast<std::uintptr_t>(root));
}

StoreLocations StoreLocations::in_directory(const std::string& directory) {
  return {directory + kMachineFileName, directory + kUserFileName};
}

StoreLocations StoreLocations::from_environment() {
  const std::string shared = environment("REGISTRY_DIR");
  // An empty REGISTRY_DIR counts as unset, e.g. with HOME=/home/a and no XDG_DATA_HOME the user
  // store is /home/a/.local/share/callora-registry/user.sqlite.
  if (!shared.empty()) return in_directory(shared);
  return {std::string(kMachineDirectory) + kMachineFileName,
          user_data_directory() + kStoreDirectoryName + kUserFileName};
}

Registry::Registry(StoreLocations locations)
    : stores_(std::make_unique<RegistryStores>(locations)) {}

Registry::~Registry() = default;

LONG Registry::create_key(Root root, std::string_view path, DWORD* disposition) {
  return on_path(*stores_, root, path, [&](const KeyRef& base, const KeyPath& components) {
    KeyRef key;
    bool created = false;
    const LONG result = stores_->create(base, components, key, created);
    // The disposition is written only on success; a failed call leaves the caller's variable as it
    // was.
    if (result == ERROR_SUCCESS && disposition) {
      *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    }
    return result;
  });
}

LONG Registry::flush(Root root) {
  KeyRef key;
  if (LONG r = stores_->root_key(root, key)) return r;
  return stores_->begin_flush(key).wait();
}

LONG Registry::key_exists(Root root, std::string_view path) {
  return on_path(*stores_, root, path, [&](const KeyRef& base, const KeyPath& components) {
    KeyRef key;
    return stores_->open(base, components, key);
  });
}

LONG Registry::delete_key(Root root, std::string_view path) {
  return on_path(*stores_, root, path, [&](const KeyRef& base, const KeyPath& components) {
    return stores_->delete_key(base, components);
  });
}

LONG Registry::delete_tree(Root root, std::string_view path) {
  return on_path(*stores_, root, path, [&](const KeyRef& base, const KeyPath& components) {
    // An empty path passes true, the same flag RegDeleteTree passes when its call names the
    // handle's own key.
    return stores_->delete_tree(base, components, components.empty());
  });
}

LONG Registry::set_value(Root root, std::string_view path, std::string_view name, DWORD type,
                         std::span<const BYTE> data) {
  if (LONG r = check_value_name(name)) return r;
  if (data.size() > MAX_VALUE_DATA_BYTES) return ERROR_INVALID_PARAMETER;
  return on_path(*stores_, root, path, [&](const KeyRef& base, const KeyPath& components) {
    return stores_->set_value(base, components, name, type, data);
  });
}

LONG Registry::query_value(Root root, std::string_view path, std::string_view name, Value& value) {
  if (LONG r = check_value_name(name)) return r;
  return on_path(*stores_, root, path, [&](const KeyRef& base, const KeyPath& components) {
    return stores_->query_value(base, components, name, value);
  });
}

LONG Registry::delete_value(Root root, std::string_view path, std::string_view name) {
  if (LONG r = check_value_name(name)) return r;
  return on_path(*stores_, root, path, [&](const KeyRef& base, const KeyPath& components) {
    return stores_->delete_value(base, components, name);
  });
}

LONG Registry::list_sub_keys(Root root, std::string_view path, std::vector<std::string>& names) {
  return on_path(*stores_, root, path, [&](const KeyRef& base, const KeyPath& components) {
    return stores_->list_sub_keys(base, components, names);
  });
}

LONG Registry::list_values(Root root, std::string_view path, std::vector<std::string>& names) {
  // Cleared before the path is checked, so a call that fails on its path leaves no stale names;
  // list_sub_keys does not clear here.
  names.clear();
  return on_path(*stores_, root, path, [&](const KeyRef& base, const KeyPath& components) {
    std::vector<NamedValue> values;
    const LONG result = stores_->list_values(base, components, values);
    // Names are moved out even when list_values failed, so the caller gets whatever it left in
    // values.
    for (NamedValue& value : values) names.push_back(std::move(value.name));
    return result;
  });
}

LONG Registry::set_string(Root root, std::string_view path, std::string_view name,
                          std::string_view text) {
  if (LONG r = check_value_name(name)) return r;
  // The test is >= where set_value uses > because a zero byte is added: text of
  // MAX_VALUE_DATA_BYTES - 1 bytes becomes data of exactly the limit.
  if (text.size() >= MAX_VALUE_DATA_BYTES) return ERROR_INVALID_PARAMETER;
  std::vector<BYTE> data(text.begin(), text.end());
  data.push_back(0);
  return on_path(*stores_, root, path, [&](const KeyRef& base, const KeyPath& components) {
    // The trailing true is what differs from set_value; per the header it lets set_string create a
    // missing key in the same transaction.
    return stores_->set_value(base, components, name, REG_SZ, data, true);
  });
}

LONG Registry::query_string(Root root, std::string_view path, std::string_view name,
                            std::string& text) {
  Value value;
  if (LONG r = query_value(root, path, name, value)) return r;
  if (value.type != REG_SZ && value.type != REG_EXPAND_SZ) return ERROR_INVALID_PARAMETER;
  text.clear();
  // Copying stops at the first zero byte, e.g. 'a','b',0,'c' gives "ab"; data with no zero byte is
  // copied whole, and REG_EXPAND_SZ text is not expanded.
  for (BYTE byte : value.data) {
    if (byte == 0) break;
    text.push_back(char(byte));
  }
  return ERROR_SUCCESS;
}

}  // namespace platform::registry
