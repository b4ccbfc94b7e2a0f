// Where a store file may be opened and how: the checks made before SQLite sees the file.
// A store names libraries that get loaded, so a file or directory that another user can write is
// refused. A new file and its missing directories get the modes of the store's kind: the
// machine's store is readable by every user (0644 in 0755), a user's store is private (0600 in
// 0700). The write-ahead log and its index are as readable as the file: SQLite creates them with
// the file's mode, and the owner brings ones left over from another mode in line on opening.
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/registry/registry_api.h"

namespace platform::registry {

enum class StoreFileState {
  writable,   // open read and write (created first when it was missing)
  read_only,  // open read-only: every write gives ERROR_ACCESS_DENIED
  absent,     // nothing this process may read: an empty read-only store
  refused,    // unsafe permissions: every call gives ERROR_ACCESS_DENIED
  failed,     // not a usable file: every call gives ERROR_REGISTRY_IO_FAILED
};

// The modes a store's new file and new directories get.
struct StoreModes {
  mode_t directory;
  mode_t file;
};
inline constexpr StoreModes kPrivateStoreModes{0700, 0600};
inline constexpr StoreModes kSharedStoreModes{0755, 0644};

// Checks (and when missing and allowed, creates) the directory and the file. `file` receives the
// path to open: the directory's real path (links followed) and the file's own name, which itself
// must not be a link.
StoreFileState prepare_store_file(const std::string& named_file, StoreModes modes,
                                  std::string& file);

}  // namespace platform::registry
