#include "platform/registry/published_copy.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

namespace platform::registry {

namespace {

constexpr std::size_t kHeaderSize = 100;
constexpr char kMagic[] = "SQLite format 3";  // with its closing zero: the first 16 bytes
// Bytes 18 and 19 of the header: the file format for writing and for reading, 1 for a rollback
// journal, 2 for a write-ahead log.
constexpr std::size_t kWriteVersionOffset = 18;
constexpr std::size_t kReadVersionOffset = 19;
constexpr unsigned char kRollbackForm = 1;
constexpr unsigned char kLogForm = 2;
constexpr mode_t kCopyMode = 0644;
constexpr mode_t kPrivateMode = 0600;
constexpr const char* kTemporarySuffix = ".new";

// Writes all of `bytes`, going on after a short write or an interrupted one.
bool write_all(int descriptor, const unsigned char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(descriptor, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= std::size_t(written);
  }
  return true;
}

// A file opened without following a link and without waiting (a FIFO put in its place would
// block an open for reading); only a regular file is accepted. -1 with errno on failure: EINVAL
// for anything but a regular file (a directory, a FIFO), never an earlier call's ENOENT.
int open_regular_file(const std::string& file) {
  const int descriptor = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return -1;
  struct stat status {};
  const bool examined = fstat(descriptor, &status) == 0;
  if (!examined || !S_ISREG(status.st_mode)) {
    const int failure = examined ? EINVAL : errno;
    close(descriptor);
    errno = failure;
    return -1;
  }
  return descriptor;
}

// Syncs a new copy: its pages are written out first, and only then does `fsync` commit it, so
// that the owner's own commits, which sync the file system's journal too, do not wait for a
// whole copy's pages behind that journal.
int sync_copy(int descriptor, const SyncFile& system_sync) {
  sync_file_range(descriptor, 0, 0,
                  SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
  return system_sync(descriptor);
}

}  // namespace

CopyForm copy_form(const std::string& shared_file) {
  const int descriptor = open_regular_file(shared_file);
  if (descriptor < 0)
    return errno == ENOENT || errno == EACCES ? CopyForm::missing : CopyForm::foreign;
  unsigned char header[kHeaderSize] = {};
  ssize_t got = 0;
  do {
    got = pread(descriptor, header, sizeof header, 0);
  } while (got < 0 && errno == EINTR);
  close(descriptor);
  if (got == 0) return CopyForm::whole;  // an empty file is an empty store
  if (got != ssize_t(sizeof header) || std::memcmp(header, kMagic, sizeof kMagic) != 0) {
    return CopyForm::foreign;
  }
  if (header[kWriteVersionOffset] != kLogForm) return CopyForm::whole;
  // A log its writer closed cleanly is empty (it is kept, cut to nothing): the file is whole.
  struct stat log {};
  if (lstat((shared_file + "-wal").c_str(), &log) != 0) return CopyForm::whole;
  return log.st_size > 0 ? CopyForm::live_log : CopyForm::whole;
}

FileIdentity identity_of(const std::string& file) {
  struct stat status {};
  if (stat(file.c_str(), &status) != 0) return {};
  return {true, status.st_dev, status.st_ino};
}

NewCopy::NewCopy(std::string shared_file)
    : shared_file_(std::move(shared_file)), temporary_(shared_file_ + kTemporarySuffix) {
  // The temporary name is fixed: only the owner may write the directory, its publishing is
  // serialised (PublishLock), and a copy left by a crash is removed here rather than piling
  // up. A fresh file each time: a reader may still hold the one before open.
  if (unlink(temporary_.c_str()) != 0 && errno != ENOENT) return;
  descriptor_ =
      open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kCopyMode);
  // The copy's mode does not depend on the umask.
  ok_ = descriptor_ >= 0 && fchmod(descriptor_, kCopyMode) == 0;
}

NewCopy::~NewCopy() {
  if (descriptor_ >= 0) {
    close(descriptor_);
    unlink(temporary_.c_str());
  }
}

bool NewCopy::write(unsigned char* bytes, std::size_t size) {
  if (!ok_) return false;
  if (written_ == 0 && size >= kHeaderSize) {
    bytes[kWriteVersionOffset] = kRollbackForm;
    bytes[kReadVersionOffset] = kRollbackForm;
  }
  ok_ = write_all(descriptor_, bytes, size);
  written_ += size;
  return ok_;
}

bool NewCopy::commit(const SyncFile& sync) {
  if (!ok_) return false;
  // Synced before it takes the name, so a crash leaves either the old copy or the whole new one.
  // The directory is not synced: a rename lost in a crash leaves the old copy, which the owner's
  // next opening replaces.
  bool ok = sync_copy(descriptor_, sync ? sync : SyncFile(&fsync)) == 0;
  ok = close(descriptor_) == 0 && ok;
  descriptor_ = -1;
  ok = ok && rename(temporary_.c_str(), shared_file_.c_str()) == 0;
  if (!ok) unlink(temporary_.c_str());
  ok_ = false;
  return ok;
}

bool publish_image(unsigned char* image, std::size_t size, const std::string& shared_file,
                   const SyncFile& sync) {
  NewCopy copy(shared_file);
  return copy.write(image, size) && copy.commit(sync);
}

bool copy_file_bytes(const std::string& from, const std::string& to) {
  const int source = open_regular_file(from);
  if (source < 0) return false;
  const int target =
      open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateMode);
  if (target < 0) {
    close(source);
    return false;
  }
  std::vector<unsigned char> buffer(1 << 20);
  bool ok = fchmod(target, kPrivateMode) == 0;
  while (ok) {
    const ssize_t got = read(source, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    ok = write_all(target, buffer.data(), std::size_t(got));
  }
  ok = ok && fsync(target) == 0;
  close(source);
  return close(target) == 0 && ok;
}

bool sync_path(const std::string& path) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (descriptor < 0) return false;
  const bool synced = fsync(descriptor) == 0;
  close(descriptor);
  return synced;
}

namespace {

// The lock file, created 0600 when missing. One that others could have opened (a mode with
// group or other bits, as a `chmod -R` over the directory leaves it) or that is not a plain file
// of ours is put aside for a new one.
int open_lock_file(const std::string& lock_file) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int descriptor =
        open(lock_file.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kPrivateMode);
    if (descriptor < 0) return -1;
    struct stat status {};
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid() &&
        (status.st_mode & 0077) == 0) {
      return descriptor;
    }
    close(descriptor);
    if (unlink(lock_file.c_str()) != 0 && errno != ENOENT) return -1;
  }
  return -1;
}

}  // namespace

PublishLock::PublishLock(const std::string& lock_file, std::chrono::milliseconds timeout) {
  const int descriptor = open_lock_file(lock_file);
  if (descriptor < 0) return;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
      descriptor_ = descriptor;
      return;
    }
    if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
      busy_ = errno == EWOULDBLOCK;
      close(descriptor);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

PublishLock::~PublishLock() {
  if (descriptor_ < 0) return;
  // Let go explicitly: a child forked meanwhile shares the descriptor, and closing ours alone
  // would leave the lock held for as long as the child lives.
  flock(descriptor_, LOCK_UN);
  close(descriptor_);
}

}  // namespace platform::registry
