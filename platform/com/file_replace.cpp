#include "platform/com/file_replace.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace platform::com {

namespace {

constexpr int kTemporaryNameAttempts = 64;

bool fail(std::string* error, const std::string& path) {
  if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
  return false;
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

// A link is followed, so the file it names is replaced and the link stays; a path that does
// not resolve (a new file) is taken as it is.
std::string resolved_target(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

std::string directory_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Creates a new file ".NAME.XXXXXXXX.tmp" beside `target`; its descriptor, or -1 with errno.
int create_temporary_beside(const std::string& target, std::string* temporary) {
  std::size_t slash = target.rfind('/');
  std::string head = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    *temporary = head + "." + name + "." + suffix + ".tmp";
    int file = ::open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file >= 0 || errno != EEXIST) return file;
  }
  return -1;
}

// A pipe or a device cannot be renamed over: it is written as it is.
bool write_in_place(const std::string& path, std::string_view content, std::string* error) {
  int file = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (file < 0) return fail(error, path);
  bool ok = write_all(file, content);
  int failure = ok ? 0 : errno;
  if (::close(file) != 0 && ok) {
    ok = false;
    failure = errno;
  }
  errno = failure;
  return ok || fail(error, path);
}

// The rename lasts only once the directory's entry is on disk too; a directory that cannot be
// synced (some file systems refuse) leaves the rename as durable as the system makes it.
void sync_directory(const std::string& directory) {
  int handle = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (handle < 0) return;
  (void)::fsync(handle);
  ::close(handle);
}

}  // namespace

bool replace_file(const std::string& path, std::string_view content, std::string* error) {
  const std::string target = resolved_target(path);
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) return write_in_place(target, content, error);

  std::string temporary;
  int file = create_temporary_beside(target, &temporary);
  if (file < 0) return fail(error, path);
  bool ok = (!exists || ::fchmod(file, existing.st_mode & 07777) == 0) &&
            write_all(file, content) && ::fsync(file) == 0;
  int failure = ok ? 0 : errno;
  if (::close(file) != 0 && ok) {
    ok = false;
    failure = errno;
  }
  if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
    ok = false;
    failure = errno;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    errno = failure;
    return fail(error, path);
  }
  sync_directory(directory_of(target));
  return true;
}

}  // namespace platform::com
