#include "platform/registry/store_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/files/path_walk.h"

namespace platform::registry {

namespace {

constexpr mode_t kPermissionBits = 0777;
constexpr mode_t kWritableByOthers = S_IWGRP | S_IWOTH;

std::string parent_directory(const std::string& file) {
  const std::size_t slash = file.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return file.substr(0, slash);
}

std::string base_name(const std::string& file) {
  const std::size_t slash = file.find_last_of('/');
  return slash == std::string::npos ? file : file.substr(slash + 1);
}

// Only this user or the system may own what the registry trusts.
bool trusted_owner(const struct stat& status) {
  return status.st_uid == geteuid() || status.st_uid == 0;
}

bool safe(const struct stat& status) {
  return trusted_owner(status) && (status.st_mode & kWritableByOthers) == 0;
}

// The last refusal's words (see last_store_refusal()).
std::mutex refusal_mutex;
std::string last_refusal;

// Notes why `path` (a store's directory or file, as `what` says) is refused; returns `refused`.
StoreFileState refuse(const char* what, const std::string& path, const std::string& why) {
  const std::lock_guard lock(refusal_mutex);
  last_refusal = "the registry refuses its " + std::string(what) + " " + path + ": " + why;
  return StoreFileState::refused;
}

// Why a directory or file of a store that is not safe() is refused.
std::string unsafe_reason(const struct stat& status) {
  constexpr const char* kRule =
      " (a store names libraries that get loaded: it and its directory must belong to this user "
      "or to root, and nobody else may write to them)";
  if (!trusted_owner(status)) {
    return "it belongs to user " + std::to_string(status.st_uid) + kRule;
  }
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
  return std::string("others may write to it (mode ") + mode + ")" + kRule;
}

StoreFileState refuse_unsafe(const char* what, const std::string& path, const struct stat& status) {
  return refuse(what, path, unsafe_reason(status));
}

// Whether this process may use the path so, by its effective ids as an open would decide: a
// set-user-id program is the user it runs as, not the one who started it.
bool may(const std::string& path, int how) {
  return faccessat(AT_FDCWD, path.c_str(), how, AT_EACCESS) == 0;
}

bool create_empty_file(const std::string& file, mode_t mode) {
  const int descriptor =
      open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
  if (descriptor < 0) return errno == EEXIST;  // another process was first: use its file
  const bool moded = fchmod(descriptor, mode) == 0;
  close(descriptor);
  return moded;
}

// The log and its index hold changes not yet in the file: they must be as safe as the file.
bool companions_safe(const std::string& file) {
  for (const char* suffix : {"-wal", "-shm"}) {
    struct stat status {};
    if (lstat((file + suffix).c_str(), &status) != 0) continue;
    if (!S_ISREG(status.st_mode)) {
      refuse("store file's companion", file + suffix, "it is not a regular file");
      return false;
    }
    if (!safe(status)) {
      refuse_unsafe("store file's companion", file + suffix, status);
      return false;
    }
  }
  return true;
}

// A log or index left with another mode than the file's (made before the file's mode was changed)
// gets the file's: a reader of the file must be able to read them, and they must not show more
// than the file does. By path, not through a descriptor: closing one would drop the locks this
// process holds on the file through SQLite. The directory is safe, so the names stay put.
void align_companions(const std::string& file, const struct stat& file_status) {
  for (const char* suffix : {"-wal", "-shm"}) {
    const std::string companion = file + suffix;
    struct stat status {};
    if (lstat(companion.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
    if (status.st_uid != file_status.st_uid) continue;
    if ((status.st_mode & kPermissionBits) == (file_status.st_mode & kPermissionBits)) continue;
    chmod(companion.c_str(), file_status.st_mode & kPermissionBits);
  }
}

// Finds (creating it and its missing parents when missing) the directory, walking its path a
// part at a time under the shared-directory rules: another user's link or directory in a sticky
// directory that others may write is refused on the way, so no store or directory of ours is ever
// made where such a link points. `real` receives the directory's real path (links followed), so the
// store file below it is opened by a path without any.
StoreFileState state_of_directory(const std::string& directory, mode_t mode, bool& may_create,
                                  std::string& real) {
  files::WalkedPath walked;
  files::WalkFailure failure;
  if (!files::walk_to_directory(directory, mode, &walked, &failure)) {
    if (!failure.refused_link.empty()) {
      std::string why = std::string(std::strerror(failure.code)) + " (" +
                        files::shared_directory_rule(failure.rule, failure.shared, "user");
      if (failure.refused_link != failure.at) why += ": " + failure.refused_link;
      return refuse("directory", failure.at, why + ")");
    }
    return failure.code == EACCES || failure.code == EROFS ? StoreFileState::absent
                                                           : StoreFileState::failed;
  }
  real = walked.real_directory;
  if (!safe(walked.directory_status))
    return refuse_unsafe("directory", real, walked.directory_status);
  may_create = may(real, W_OK | X_OK);
  return may_create ? StoreFileState::writable : StoreFileState::read_only;
}

// The private directory is the owner's alone: nobody else may even pass through it, so nobody else
// can open (and lock) the store, its log or its index, whatever their modes.
StoreFileState state_of_private_directory(const std::string& directory, bool may_create) {
  struct stat status {};
  if (lstat(directory.c_str(), &status) != 0) {
    if (errno != ENOENT)
      return errno == EACCES ? StoreFileState::read_only : StoreFileState::failed;
    if (!may_create) return StoreFileState::read_only;
    if (mkdir(directory.c_str(), kPrivateStoreModes.directory) != 0 && errno != EEXIST) {
      return errno == EACCES || errno == EROFS ? StoreFileState::read_only : StoreFileState::failed;
    }
    if (lstat(directory.c_str(), &status) != 0) return StoreFileState::failed;
  }
  if (!S_ISDIR(status.st_mode)) return StoreFileState::failed;  // a link is never followed
  if (!safe(status)) return refuse_unsafe("private directory", directory, status);
  if (!may(directory, W_OK | X_OK)) return StoreFileState::read_only;
  if ((status.st_mode & kPermissionBits) != kPrivateStoreModes.directory &&
      status.st_uid == geteuid() && chmod(directory.c_str(), kPrivateStoreModes.directory) != 0) {
    return StoreFileState::failed;
  }
  return StoreFileState::writable;
}

}  // namespace

std::string last_store_refusal() {
  const std::lock_guard lock(refusal_mutex);
  return last_refusal;
}

std::string private_store_file(const std::string& named_shared) {
  return parent_directory(named_shared) + "/" + kPrivateDirectoryName + "/" +
         base_name(named_shared);
}

StoreFileState prepare_machine_store(const std::string& named_shared, std::string& private_file,
                                     std::string& shared_file) {
  bool directory_writable = false;
  std::string directory;
  const StoreFileState directory_state = state_of_directory(
      parent_directory(named_shared), kSharedStoreModes.directory, directory_writable, directory);
  if (directory_state == StoreFileState::absent || directory_state == StoreFileState::refused ||
      directory_state == StoreFileState::failed) {
    return directory_state;
  }
  const std::string prefix = directory == "/" ? "" : directory;
  shared_file = prefix + "/" + base_name(named_shared);
  const std::string private_directory = prefix + "/" + kPrivateDirectoryName;
  const StoreFileState state = state_of_private_directory(private_directory, directory_writable);
  if (state == StoreFileState::writable) {
    private_file = private_directory + "/" + base_name(named_shared);
  }
  return state;
}

StoreFileState prepare_store_file(const std::string& named_file, StoreModes modes,
                                  std::string& file) {
  bool directory_writable = false;
  std::string directory;
  const StoreFileState directory_state = state_of_directory(
      parent_directory(named_file), modes.directory, directory_writable, directory);
  if (directory_state == StoreFileState::absent || directory_state == StoreFileState::refused ||
      directory_state == StoreFileState::failed) {
    return directory_state;
  }
  file = directory == "/" ? "/" + base_name(named_file) : directory + "/" + base_name(named_file);
  struct stat status {};
  if (lstat(file.c_str(), &status) != 0) {
    if (errno == EACCES) return StoreFileState::absent;
    if (errno != ENOENT) return StoreFileState::failed;
    if (!directory_writable) return StoreFileState::absent;
    if (!create_empty_file(file, modes.file) || lstat(file.c_str(), &status) != 0) {
      return StoreFileState::failed;
    }
  }
  if (!S_ISREG(status.st_mode)) return StoreFileState::failed;
  if (!safe(status)) return refuse_unsafe("store file", file, status);
  if (!companions_safe(file)) return StoreFileState::refused;
  if (!may(file, R_OK)) {
    // The system's store that this user may not read looks empty; our own unreadable file is a
    // fault to report.
    return status.st_uid == geteuid() ? StoreFileState::failed : StoreFileState::absent;
  }
  if (directory_writable && may(file, W_OK)) {
    align_companions(file, status);
    return StoreFileState::writable;
  }
  return StoreFileState::read_only;
}

}  // namespace platform::registry
