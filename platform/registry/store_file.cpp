#include "platform/registry/store_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace platform::registry {

namespace {

constexpr mode_t kDirectoryMode = 0700;
constexpr mode_t kFileMode = 0600;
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

// The directory's path with every link on the way followed (a /var/run that leads to /run, a
// home directory reached through a link), or "" when it cannot be had.
std::string real_directory(const std::string& directory) {
  char resolved[PATH_MAX];
  if (realpath(directory.c_str(), resolved) == nullptr) return {};
  return resolved;
}

// Only this user or the system may own what the registry trusts.
bool trusted_owner(const struct stat& status) {
  return status.st_uid == geteuid() || status.st_uid == 0;
}

bool safe(const struct stat& status) {
  return trusted_owner(status) && (status.st_mode & kWritableByOthers) == 0;
}

// Creates the directory and any missing parents; new levels get mode 0700.
bool make_directories(const std::string& directory) {
  struct stat status {};
  if (stat(directory.c_str(), &status) == 0) return S_ISDIR(status.st_mode);
  if (errno != ENOENT) return false;
  const std::string parent = parent_directory(directory);
  if (parent != directory && !make_directories(parent)) return false;
  if (mkdir(directory.c_str(), kDirectoryMode) != 0 && errno != EEXIST) return false;
  return chmod(directory.c_str(), kDirectoryMode) == 0 || errno == EPERM;
}

bool create_empty_file(const std::string& file) {
  const int descriptor =
      open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kFileMode);
  if (descriptor < 0) return errno == EEXIST;  // another process was first: use its file
  const bool moded = fchmod(descriptor, kFileMode) == 0;
  close(descriptor);
  return moded;
}

// The log and its index hold changes not yet in the file: they must be as safe as the file.
bool companions_safe(const std::string& file) {
  for (const char* suffix : {"-wal", "-shm"}) {
    struct stat status {};
    if (lstat((file + suffix).c_str(), &status) != 0) continue;
    if (!S_ISREG(status.st_mode) || !safe(status)) return false;
  }
  return true;
}

// Finds (creating it when missing and allowed) the directory, and checks its real path: the
// links on the way are followed here once, so the store file below it is opened by a path
// without any.
StoreFileState state_of_directory(const std::string& directory, bool& may_create,
                                  std::string& real) {
  struct stat status {};
  if (stat(directory.c_str(), &status) != 0) {
    if (errno == EACCES) return StoreFileState::absent;
    if (errno != ENOENT) return StoreFileState::failed;
    if (!make_directories(directory)) {
      return errno == EACCES || errno == EROFS ? StoreFileState::absent : StoreFileState::failed;
    }
  }
  real = real_directory(directory);
  if (real.empty()) return errno == EACCES ? StoreFileState::absent : StoreFileState::failed;
  if (lstat(real.c_str(), &status) != 0) return StoreFileState::failed;
  if (!S_ISDIR(status.st_mode)) return StoreFileState::failed;
  if (!safe(status)) return StoreFileState::refused;
  may_create = access(real.c_str(), W_OK | X_OK) == 0;
  return may_create ? StoreFileState::writable : StoreFileState::read_only;
}

}  // namespace

StoreFileState prepare_store_file(const std::string& named_file, std::string& file) {
  bool directory_writable = false;
  std::string directory;
  const StoreFileState directory_state =
      state_of_directory(parent_directory(named_file), directory_writable, directory);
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
    if (!create_empty_file(file) || lstat(file.c_str(), &status) != 0) {
      return StoreFileState::failed;
    }
  }
  if (!S_ISREG(status.st_mode)) return StoreFileState::failed;
  if (!safe(status) || !companions_safe(file)) return StoreFileState::refused;
  if (access(file.c_str(), R_OK) != 0) {
    // The system's store that this user may not read looks empty; our own unreadable file is a
    // fault to report.
    return status.st_uid == geteuid() ? StoreFileState::failed : StoreFileState::absent;
  }
  if (directory_writable && access(file.c_str(), W_OK) == 0) return StoreFileState::writable;
  return StoreFileState::read_only;
}

}  // namespace platform::registry
