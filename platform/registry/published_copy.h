// The copy of the machine store that every other user reads. Its owner's store is private (see
// store_file.h): a reader that could open the store, its log or its index could hold a lock on
// them and so stop every call of the owner. Instead, after each of its commits the owner writes
// the whole store to a new file beside the shared copy, syncs it and renames it over the copy.
// A reader opens the copy as an unchanging file, without taking any lock or looking for a log;
// it keeps reading the file it opened (a replaced copy lives on while it is open) and opens the
// new one when the name leads to another file (see Store::open).
//
// A copy is a plain database file in rollback-journal form: a reader of an earlier build, which
// opens it with locks, finds a whole store, and its locks touch nothing the owner uses.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>

namespace platform::registry {

// What stands at the shared copy's name.
enum class CopyForm {
  missing,   // nothing (or nothing this process may read)
  whole,     // the file alone holds the store: a copy, or an earlier build's store with no log
  live_log,  // an earlier build's store whose write-ahead log still holds changes
  foreign,   // not a database file
};
CopyForm copy_form(const std::string& shared_file);

// The file a name leads to now, to tell whether a reader's copy has been replaced.
struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;

  bool operator==(const FileIdentity&) const = default;
};
FileIdentity identity_of(const std::string& file);

// Writes `size` bytes of a whole store file as the new shared copy (0644): under a fixed
// temporary name beside it, synced, then renamed over it. The image's header is changed to
// rollback-journal form. False when any step fails; the old copy then stays.
bool publish_image(unsigned char* image, std::size_t size, const std::string& shared_file);

// Copies a file's bytes to a new file of mode 0600 (which must not exist), synced. Takes no lock.
bool copy_file_bytes(const std::string& from, const std::string& to);

// Syncs a file or a directory of ours to the disk.
bool sync_path(const std::string& path);

// An exclusive lock on a directory that only the owner can open, so that two of the owner's
// processes seed or publish one at a time. Waits at most `timeout`; holds() tells whether it got
// it.
class DirectoryLock {
 public:
  DirectoryLock(const std::string& directory, std::chrono::milliseconds timeout);
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  bool holds() const { return descriptor_ >= 0; }

 private:
  int descriptor_ = -1;
};

}  // namespace platform::registry
