// Where a store file may be opened and how: the checks made before SQLite sees the file.
// A store names libraries that get loaded, so a file or directory that another user can write is
// refused, and a new file is created with mode 0600 in a directory of mode 0700.
#pragma once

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

// Checks (and when missing and allowed, creates) the directory and the file. `file` receives the
// path to open: the directory's real path (links followed) and the file's own name, which itself
// must not be a link.
StoreFileState prepare_store_file(const std::string& named_file, std::string& file);

}  // namespace platform::registry
