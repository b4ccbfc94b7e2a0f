// Our own code's interface to the registry: whole-path calls on a root key, one transaction each
// (one per store for a call on HKEY_CLASSES_ROOT that changes both), with the same error codes as
// the platform-shaped calls in registry_api.h (which sit on top of this class). No call throws.
//
// Where the stores live (StoreLocations::from_environment):
// - REGISTRY_DIR set: both in that directory, machine.sqlite and user.sqlite.
// - else the machine store is /var/lib/callora-registry/machine.sqlite and the user store
//   $XDG_DATA_HOME/callora-registry/user.sqlite ($XDG_DATA_HOME defaults to ~/.local/share).
// The machine store's owner (root, or whoever owns the directory) keeps the store itself in
// private/machine.sqlite beside that name (0600 in a 0700 directory, log and index alike), where
// no other user can open, and so lock, anything of it. Shortly after its commits (publisher.h) it
// writes a copy of the whole store to machine.sqlite (0644 in 0755): a new file, synced and
// renamed over the old one; another user sees a commit within a second of the call that made it
// returning, and at once after RegFlushKey. Every other user reads that copy as an unchanging
// file, without locks, log or index, and moves to the next copy once one replaces it; its writes
// to the machine store give
// ERROR_ACCESS_DENIED, and its HKEY_CLASSES_ROOT writes go to its own store. When it cannot
// read the copy at all it sees an empty read-only machine store. A store an earlier build left
// at machine.sqlite (with its log) becomes the private store at the owner's first opening, and
// the copy then takes its place. The user store is private (0600 in a 0700 directory; in a
// directory it shares with the machine store, 0600 in 0755). A store file or directory that
// another user can write is refused (every call on it gives ERROR_ACCESS_DENIED): the registry
// names libraries that get loaded. A corrupt or unreadable store gives ERROR_REGISTRY_IO_FAILED
// and is never re-created over the existing file.
//
// Names: key paths split on '\'; components 1 to 255 bytes, at most 512 levels; "." and ".."
// are ordinary names. Key and value names match ignoring ASCII case and keep their first spelling.
// Values: any type code with opaque bytes, up to MAX_VALUE_DATA_BYTES (1 MiB); value names up to
// 16,383 bytes; empty data is a value, distinct from a missing one.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/registry_api.h"
#include "platform/registry/registry_value.h"

namespace platform::registry {

// The predefined roots, by their handle values.
enum class Root : std::uint32_t {
  classes_root = 0x80000000u,
  current_user = 0x80000001u,
  local_machine = 0x80000002u,
  users = 0x80000003u,
  current_config = 0x80000005u,
  dyn_data = 0x80000006u,
};

// The root a predefined handle names, or nothing for any other handle.
std::optional<Root> root_of(HKEY hKey);
HKEY handle_of(Root root);

struct StoreLocations {
  std::string machine_file;
  std::string user_file;
  // How long a call waits for another process's write before it gives ERROR_REGISTRY_IO_FAILED.
  std::chrono::milliseconds busy_timeout = std::chrono::seconds(5);
  // The SQLite VFS both files are opened through; empty for SQLite's default. Tests name a VFS of
  // their own here to inject I/O faults.
  std::string vfs = {};
  // Whether the machine store's owner publishes the copy others read shortly after its commits.
  // Off only to fill a store in bulk: the copy is then published when the store closes.
  bool publish_each_commit = true;

  // Both files in one directory (what REGISTRY_DIR does).
  static StoreLocations in_directory(const std::string& directory);
  // REGISTRY_DIR, else the system and XDG places described above.
  static StoreLocations from_environment();
};

class RegistryStores;  // the two open stores and the merged classes view

class Registry {
 public:
  explicit Registry(StoreLocations locations);
  ~Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  // Creates the key and every missing key on its path; *disposition (when given) tells which.
  LONG create_key(Root root, std::string_view path, DWORD* disposition = nullptr);
  // ERROR_SUCCESS when the key exists, ERROR_FILE_NOT_FOUND when not.
  LONG key_exists(Root root, std::string_view path);
  // Refused with ERROR_ACCESS_DENIED when the key has sub keys.
  LONG delete_key(Root root, std::string_view path);
  // The key and everything below it; an empty path empties the root.
  LONG delete_tree(Root root, std::string_view path);

  // The key must exist (ERROR_FILE_NOT_FOUND otherwise); "" names the unnamed value.
  LONG set_value(Root root, std::string_view path, std::string_view name, DWORD type,
                 std::span<const BYTE> data);
  LONG query_value(Root root, std::string_view path, std::string_view name, Value& value);
  LONG delete_value(Root root, std::string_view path, std::string_view name);

  // Names in enumeration order.
  LONG list_sub_keys(Root root, std::string_view path, std::vector<std::string>& names);
  LONG list_values(Root root, std::string_view path, std::vector<std::string>& names);

  // Text values as registration code writes them: REG_SZ with one closing zero byte.
  // set_string creates the key when it is missing, in the same transaction.
  LONG set_string(Root root, std::string_view path, std::string_view name, std::string_view text);
  // The bytes up to the first zero byte of a REG_SZ or REG_EXPAND_SZ value; a value of another
  // type gives ERROR_INVALID_PARAMETER.
  LONG query_string(Root root, std::string_view path, std::string_view name, std::string& text);

  // Returns once every commit to the root's store is seen by other users (RegFlushKey).
  LONG flush(Root root);

  RegistryStores& stores() { return *stores_; }

 private:
  std::unique_ptr<RegistryStores> stores_;
};

}  // namespace platform::registry
