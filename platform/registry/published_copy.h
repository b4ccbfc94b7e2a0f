// The copy of the machine store that every other user reads. Its owner's store is private (see
// store_file.h): a reader that could open the store, its log or its index could hold a lock on
// them and so stop every call of the owner. Instead, shortly after its commits (publisher.h) the
// owner writes the whole store to a new file beside the shared copy, syncs it and renames it over
// the copy.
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
#include <functional>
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

// The system's `fsync` as a new copy's sync calls it, last, to commit the copy's content to
// disk; tests put in one of their own (which calls the system's) to see when the copy is synced
// and how a failed sync ends its publishing.
using SyncFile = std::function<int(int descriptor)>;

// A new shared copy (0644) being written under a fixed temporary name beside it, a piece at a
// time; commit() syncs it (`sync` in place of the system's fsync) and renames it over the copy. A
// copy not committed is removed, and the old one stays.
class NewCopy {
 public:
  explicit NewCopy(std::string shared_file);
  ~NewCopy();
  NewCopy(const NewCopy&) = delete;
  NewCopy& operator=(const NewCopy&) = delete;

  // Appends the store file's next bytes. The header, in the first piece, is changed in place to
  // rollback-journal form. False once a write has failed (or the file could not be made).
  bool write(unsigned char* bytes, std::size_t size);
  bool commit(const SyncFile& sync = {});

 private:
  std::string shared_file_;
  std::string temporary_;
  int descriptor_ = -1;
  std::size_t written_ = 0;
  bool ok_ = false;
};

// Writes `size` bytes of a whole store file as the new shared copy (NewCopy, in one piece).
// False when any step fails; the old copy then stays.
bool publish_image(unsigned char* image, std::size_t size, const std::string& shared_file,
                   const SyncFile& sync = {});

// Copies a file's bytes to a new file of mode 0600 (which must not exist), synced. Takes no lock.
bool copy_file_bytes(const std::string& from, const std::string& to);

// Syncs a file or a directory of ours to the disk.
bool sync_path(const std::string& path);

// The exclusive lock by which the owner's processes seed or publish one at a time: a lock on a
// file of the owner's (0600) in the private directory. Nobody else can open that file, even one
// who once could open the directory: a lock file found with a mode that let others open it is
// replaced by a new one, and whoever holds the old one holds nothing. Waits at most `timeout`
// (zero: one try); holds() tells whether it got it.
class PublishLock {
 public:
  PublishLock(const std::string& lock_file, std::chrono::milliseconds timeout);
  ~PublishLock();
  PublishLock(const PublishLock&) = delete;
  PublishLock& operator=(const PublishLock&) = delete;

  bool holds() const { return descriptor_ >= 0; }
  // Not held because another holds it (rather than because the file could not be had).
  bool busy() const { return busy_; }

 private:
  int descriptor_ = -1;
  bool busy_ = false;
};

}  // namespace platform::registry
