// Where a store file may be opened and how: the checks made before SQLite sees the file.
// A store names libraries that get loaded, so a file or directory that another user can write is
// refused. A new file and its missing directories get the modes of the store's kind. A user's
// store is private (0600 in 0700). The machine's store is two files: its owner's private store
// (0600 in a 0700 directory `private` beside the shared file), which nobody else can open and so
// nobody else can lock, and the copy of it that every other user reads (0644 in 0755; see
// published_copy.h). The write-ahead log and its index are as readable as their file: SQLite
// creates them with the file's mode, and the owner brings ones left over from another mode in
// line on opening.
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

// Why a store was last refused to this process (`refused` above), in one line naming the
// directory or file and the rule it breaks: the link not followed and the shared-directory rule,
// or the owner or mode that makes it unsafe. Empty while none was. Every copy of the registry
// (each control module has its own) keeps its own.
std::string last_store_refusal();

// The directory that holds the owner's private machine store, beside the shared copy.
inline constexpr const char* kPrivateDirectoryName = "private";

// The private store's path for the shared copy `named_shared` (".../private/" and its name).
std::string private_store_file(const std::string& named_shared);

// Which side of the machine store this process is on. `writable`: it may enter (and when missing
// has made) the private directory, so it owns the store; `private_file` is the real path of the
// private store (which may not exist yet). `read_only`: it reads the shared copy. `absent`: the
// shared directory cannot be reached (an empty read-only store). `refused` and `failed` as above.
// `shared_file` receives the shared copy's real path whenever the directory could be reached.
StoreFileState prepare_machine_store(const std::string& named_shared, std::string& private_file,
                                     std::string& shared_file);

}  // namespace platform::registry
