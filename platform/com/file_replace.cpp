#include "platform/com/file_replace.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace platform::com {

namespace {

// As many links as the kernel follows in one path before it answers ELOOP.
constexpr int kMaximumLinkHops = 40;
constexpr int kTemporaryNameAttempts = 64;

// The failed file is named; a save through a link names the link too. `why` adds a reason.
bool fail(std::string* error, const std::string& target, const std::string& path, int code,
          std::string_view why = {}) {
  if (error) {
    *error = "cannot write " + target;
    if (target != path) *error += " (the target of the link " + path + ")";
    *error += ": ";
    *error += std::strerror(code);
    if (!why.empty()) {
      *error += " (";
      *error += why;
      *error += ")";
    }
  }
  return false;
}

constexpr std::string_view kSharedDirectoryLink =
    "a link in a sticky, world-writable directory is followed only when it belongs to the saver "
    "or to the directory's owner";

std::string directory_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The kernel's rule for links in shared directories such as /tmp (fs.protected_symlinks), kept
// whatever that setting says: a link in a sticky, world-writable directory is followed only when
// its owner is the saver or the directory's owner, so that no other user can plant a link where a
// save is expected and have it write somewhere else. False with errno when it may not be followed.
bool may_follow(const std::string& link, const struct stat& link_status) {
  struct stat directory {};
  if (::stat(directory_of(link).c_str(), &directory) != 0) return false;
  const bool shared = (directory.st_mode & S_ISVTX) != 0 && (directory.st_mode & S_IWOTH) != 0;
  if (!shared || link_status.st_uid == ::geteuid() || link_status.st_uid == directory.st_uid) {
    return true;
  }
  errno = EACCES;
  return false;
}

// Follows `path` through symbolic links to the name that is written: the file the last link
// names, or, for a dangling link, the name it points to. False with errno on a loop, and with
// `refused` naming the link when one may not be followed.
bool follow_links(const std::string& path, std::string* target, std::string* refused) {
  std::string current = path;
  for (int hop = 0; hop <= kMaximumLinkHops; ++hop) {
    struct stat status {};
    char destination[PATH_MAX];
    ssize_t length = -1;
    if (::lstat(current.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
      if (!may_follow(current, status)) {
        *refused = current;
        return false;
      }
      length = ::readlink(current.c_str(), destination, sizeof destination);
    }
    // Not a link, or one that cannot be read: the operations on it report what is wrong.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof destination) {
      *target = current;
      return true;
    }
    std::string next(destination, static_cast<std::size_t>(length));
    current = next.front() == '/' ? next : directory_of(current) + "/" + next;
  }
  errno = ELOOP;
  return false;
}

bool sync_file(int file, const ReplaceOptions& options) {
  return (options.sync ? options.sync(file) : ::fsync(file)) == 0;
}

bool write_all(int file, std::string_view content) {
  while (!content.empty()) {
    ssize_t written = ::write(file, content.data(), content.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool write_all_at_start(int file, std::string_view content) {
  off_t offset = 0;
  while (!content.empty()) {
    ssize_t written = ::pwrite(file, content.data(), content.size(), offset);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content.remove_prefix(static_cast<std::size_t>(written));
    offset += written;
  }
  return true;
}

// Closes `file`; false with errno when the close or an earlier step (`ok`) failed.
bool close_keeping_error(int file, bool ok) {
  int failure = ok ? 0 : errno;
  if (::close(file) != 0 && ok) return false;
  errno = failure;
  return ok;
}

// A pipe or a device cannot be renamed over: it is written as it is.
bool write_special_file(const std::string& target, std::string_view content) {
  int file = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (file < 0) return false;
  return close_keeping_error(file, write_all(file, content));
}

// Rewrites a regular file through its own inode, so its owner, group, mode and every hard link
// stay. The new content is written over the old from the start and the rest cut off after it;
// the space is reserved first where the file system can, so a full disk fails before the old
// content is touched.
bool rewrite_in_place(const std::string& target, std::string_view content,
                      const ReplaceOptions& options) {
  int file = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (file < 0) return false;
  bool ok = true;
  if (!content.empty() &&
      ::fallocate(file, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(content.size())) != 0) {
    ok = errno == EOPNOTSUPP || errno == ENOSYS;
  }
  ok = ok && write_all_at_start(file, content) &&
       ::ftruncate(file, static_cast<off_t>(content.size())) == 0 && sync_file(file, options);
  return close_keeping_error(file, ok);
}

// The rename lasts only once the directory's entry is on disk too; a directory that cannot be
// synced (some file systems refuse) leaves the rename as durable as the system makes it.
void sync_directory(const std::string& directory) {
  int handle = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (handle < 0) return;
  (void)::fsync(handle);
  ::close(handle);
}

// Tries short random names ".callora-XXXXXXXX" in `directory` until `make` takes one (it answers
// EEXIST for a name in use); the name taken, or false with errno and `name` empty.
template <typename Make>
bool take_temporary_name(const std::string& directory, std::string* name, Make make) {
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    *name = directory + "/.callora-" + suffix;
    if (make(*name)) return true;
    if (errno != EEXIST) break;
  }
  int failure = errno;
  name->clear();  // nothing of ours goes by it
  errno = failure;
  return false;
}

// Gives the unnamed file `file` the name `name`; false with errno (EEXIST when it is taken).
bool link_unnamed(int file, const std::string& name) {
  char own_path[64];
  std::snprintf(own_path, sizeof own_path, "/proc/self/fd/%d", file);
  if (::linkat(AT_FDCWD, own_path, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  // Without /proc, the file is linked by its descriptor (which needs privilege on older kernels).
  if (errno != ENOENT) return false;
  return ::linkat(file, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
}

bool unnamed_files_unsupported(int code) {
  // EISDIR: a kernel that does not know O_TMPFILE opens the directory itself.
  return code == EOPNOTSUPP || code == EISDIR || code == EINVAL;
}

enum class Replaced { done, failed, rewrite_instead };

// The new file: unnamed where the file system allows, else named. -1 with errno.
int create_new_file(const std::string& directory, const ReplaceOptions& options,
                    std::string* named) {
  if (options.unnamed_temporary) {
    int file = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (file >= 0 || !unnamed_files_unsupported(errno)) return file;
  }
  int file = -1;
  take_temporary_name(directory, named, [&](const std::string& name) {
    file = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    return file >= 0;
  });
  return file;
}

// Writes the content to a new file and puts it in the target's place; `existing` is the target's
// status when it exists. rewrite_instead when the new file could not be given the target's
// owner and group, or the directory takes no new file: the target is to be rewritten in place.
Replaced replace_whole(const std::string& target, std::string_view content,
                       const struct stat* existing, const ReplaceOptions& options) {
  const std::string directory = directory_of(target);
  std::string named;  // empty while the new file is unnamed
  int file = create_new_file(directory, options, &named);
  if (file < 0) {
    bool refused = errno == EACCES || errno == EPERM;
    return existing && refused ? Replaced::rewrite_instead : Replaced::failed;
  }
  auto discard = [&](int failure) {
    ::close(file);
    if (!named.empty()) ::unlink(named.c_str());
    errno = failure;
  };

  if (existing) {
    struct stat created {};
    if (::fstat(file, &created) != 0) {
      discard(errno);
      return Replaced::failed;
    }
    if ((created.st_uid != existing->st_uid || created.st_gid != existing->st_gid) &&
        ::fchown(file, existing->st_uid, existing->st_gid) != 0) {
      int failure = errno;
      discard(failure);
      return failure == EPERM ? Replaced::rewrite_instead : Replaced::failed;
    }
    // After the owner: a change of owner clears the set-user and set-group bits.
    if (::fchmod(file, existing->st_mode & 07777) != 0 || ::fstat(file, &created) != 0) {
      discard(errno);
      return Replaced::failed;
    }
    // The set-group bit is dropped without an error for a saver outside the file's group.
    if ((created.st_mode & 07777) != (existing->st_mode & 07777)) {
      discard(0);
      return Replaced::rewrite_instead;
    }
  }
  if (!write_all(file, content) || !sync_file(file, options)) {
    discard(errno);
    return Replaced::failed;
  }

  bool linked_as_target = false;
  if (named.empty()) {
    // A new target gets the complete file under its own name at once; an existing one is
    // replaced through a short temporary name, since a link cannot replace a name.
    if (!existing && link_unnamed(file, target)) {
      linked_as_target = true;
    } else if ((!existing && errno != EEXIST) ||
               !take_temporary_name(directory, &named, [&](const std::string& name) {
                 return link_unnamed(file, name);
               })) {
      discard(errno);
      return Replaced::failed;
    }
  }
  // The rename follows the link at once, the close comes after it: a process killed between the
  // two leaves a complete copy under the temporary name, so that moment is kept as short as it
  // can be. The content is on disk already.
  if (!linked_as_target && ::rename(named.c_str(), target.c_str()) != 0) {
    discard(errno);
    return Replaced::failed;
  }
  // The save is done: its content was synced before, so closing has nothing left to report.
  ::close(file);
  sync_directory(directory);
  return Replaced::done;
}

}  // namespace

bool replace_file(const std::string& path, std::string_view content, std::string* error,
                  const ReplaceOptions& options) {
  std::string target;
  std::string refused;
  if (!follow_links(path, &target, &refused)) {
    if (refused.empty()) return fail(error, path, path, errno);
    return errno == EACCES ? fail(error, refused, path, errno, kSharedDirectoryLink)
                           : fail(error, refused, path, errno);
  }
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (!exists && errno != ENOENT) return fail(error, target, path, errno);
  if (exists && !S_ISREG(existing.st_mode)) {
    return write_special_file(target, content) || fail(error, target, path, errno);
  }
  // A file is written only where opening it for writing would be allowed (root may write a
  // read-only file, its owner may not), whichever way it is then written: the kernel answers.
  if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
    return fail(error, target, path, errno);
  }
  if (!exists || existing.st_nlink == 1) {
    Replaced replaced = replace_whole(target, content, exists ? &existing : nullptr, options);
    if (replaced == Replaced::done) return true;
    if (replaced == Replaced::failed) return fail(error, target, path, errno);
  }
  return rewrite_in_place(target, content, options) || fail(error, target, path, errno);
}

}  // namespace platform::com
