#include "platform/files/path_walk.h"

#include <fcntl.h>
#include <limits.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <deque>
#include <utility>
#include <vector>

namespace platform::files {

Descriptor::~Descriptor() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = other.release();
  }
  return *this;
}

bool shared_directory(const struct stat& directory) {
  return (directory.st_mode & S_ISVTX) != 0 && (directory.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

bool planted_by_another_user(const struct stat& directory, const struct stat& entry) {
  return shared_directory(directory) && entry.st_uid != ::geteuid() &&
         entry.st_uid != directory.st_uid;
}

std::string shared_directory_rule(SharedRule rule, const struct stat& directory,
                                  std::string_view walker) {
  const std::string in = (directory.st_mode & S_IWOTH) != 0
                             ? " in a sticky, world-writable directory"
                             : " in a sticky, group-writable directory";
  const std::string whose = " only when it belongs to the " + std::string(walker);
  switch (rule) {
    case SharedRule::link_followed:
      return "a link" + in + " is followed" + whose + " or to the directory's owner";
    case SharedRule::directory_entered:
      return "a directory" + in + " is entered" + whose + ", to root or to the directory's owner";
    case SharedRule::file_written:
      return "a file or a pipe" + in + " is written" + whose + " or to the directory's owner";
    case SharedRule::file_read:
      return "a file or a pipe" + in + " is read" + whose + " or to the directory's owner";
  }
  return {};
}

namespace {

// As many links as the kernel follows in one path before it answers ELOOP.
constexpr int kMaximumLinks = 40;
// Directories made while another process removes them again: the walk gives up after this many.
constexpr int kMaximumDirectoriesMade = 256;

enum class Last { name, directory };

// The parts of a path, without the empty ones and ".".
std::deque<std::string> parts_of(std::string_view text) {
  std::deque<std::string> parts;
  while (!text.empty()) {
    const std::size_t slash = text.find('/');
    const std::string_view part = text.substr(0, slash);
    if (!part.empty() && part != ".") parts.emplace_back(part);
    if (slash == std::string_view::npos) break;
    text.remove_prefix(slash + 1);
  }
  return parts;
}

std::string joined(const std::string& shown, std::string_view part) {
  if (shown.empty()) return std::string(part);
  if (shown.back() == '/') return shown + std::string(part);
  return shown + "/" + std::string(part);
}

// The path shown for a part that failed: what was walked, the part and what was still to come.
std::string shown_with(const std::string& shown, std::string_view part,
                       const std::deque<std::string>& pending) {
  std::string text = joined(shown, part);
  for (const std::string& rest : pending) text = joined(text, rest);
  return text;
}

bool fail(WalkFailure* failure, int code, std::string at) {
  if (failure) *failure = {code, std::move(at), {}, {}, {}};
  errno = code;
  return false;
}

// A part not passed under the shared-directory rule `rule`, met in the shared directory `shared`.
bool refuse(WalkFailure* failure, std::string at, std::string part, SharedRule rule,
            const struct stat& shared) {
  if (failure) *failure = {EACCES, std::move(at), std::move(part), rule, shared};
  errno = EACCES;
  return false;
}

// Another user's directory, met in a shared directory: only the walker's, root's and the shared
// directory owner's are entered, as only the walker's and the owner's links are followed.
bool another_users_directory(const struct stat& directory, const struct stat& entry, uid_t walker) {
  return shared_directory(directory) && entry.st_uid != walker && entry.st_uid != 0 &&
         entry.st_uid != directory.st_uid;
}

// Whether the path's last part can only be a directory: a trailing slash, "." or "..".
bool names_a_directory(std::string_view path) {
  if (path.empty() || path.back() == '/') return !path.empty();
  const std::size_t slash = path.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return last == "." || last == "..";
}

bool on_proc(const Descriptor& entry) {
  struct statfs file_system {};
  return ::fstatfs(entry.get(), &file_system) == 0 && file_system.f_type == PROC_SUPER_MAGIC;
}

Descriptor open_root() {
  return Descriptor(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
}

bool walk(const std::string& path, Last last, std::optional<mode_t> create_mode, WalkedPath* walked,
          WalkFailure* failure) {
  if (path.empty()) return fail(failure, ENOENT, path);
  std::deque<std::string> pending = parts_of(path);
  std::vector<std::string> real;  // the directory's parts, links resolved
  std::string shown;
  Descriptor directory;
  if (path.front() == '/') {
    shown = "/";
    directory = open_root();
  } else {
    char current[PATH_MAX];
    if (::getcwd(current, sizeof current) == nullptr) return fail(failure, errno, path);
    for (std::string& part : parts_of(current)) real.push_back(std::move(part));
    directory = Descriptor(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  }
  if (!directory.valid()) return fail(failure, errno, path);
  // The status of the directory the walk is in, kept as the walk moves.
  struct stat directory_status {};
  if (::fstat(directory.get(), &directory_status) != 0) return fail(failure, errno, path);
  const uid_t walker = ::geteuid();

  int links = 0;
  int made = 0;
  // Until a link is followed, what is shown is the path as it was given.
  auto place = [&](std::string text) { return links == 0 ? path : text; };
  std::string name;
  std::optional<struct stat> existing;
  while (!pending.empty()) {
    std::string part = std::move(pending.front());
    pending.pop_front();
    const bool final = pending.empty() && last == Last::name;
    if (part == "..") {
      Descriptor parent(::openat(directory.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
      if (!parent.valid() || ::fstat(parent.get(), &directory_status) != 0) {
        return fail(failure, errno, place(shown_with(shown, part, pending)));
      }
      directory = std::move(parent);
      if (!real.empty()) real.pop_back();
      shown = joined(shown, part);
      continue;
    }
    // The part itself, never what it names: a link is read here and checked before it is
    // followed, and a directory is entered through this very descriptor.
    Descriptor entry(::openat(directory.get(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!entry.valid()) {
      const int code = errno;
      if (code == ENOENT && final) {
        name = std::move(part);
        break;
      }
      if (code == ENOENT && create_mode && made < kMaximumDirectoriesMade) {
        ++made;
        if (::mkdirat(directory.get(), part.c_str(), *create_mode) == 0) {
          // The mode whatever the umask; a link put in its place meanwhile is not changed.
          if (::fchmodat(directory.get(), part.c_str(), *create_mode, AT_SYMLINK_NOFOLLOW) != 0 &&
              errno != EPERM) {
            return fail(failure, errno, place(shown_with(shown, part, pending)));
          }
        } else if (errno != EEXIST) {
          return fail(failure, errno, place(shown_with(shown, part, pending)));
        }
        pending.push_front(std::move(part));  // walked again as it now is
        continue;
      }
      return fail(failure, code, place(shown_with(shown, part, pending)));
    }
    struct stat status {};
    if (::fstat(entry.get(), &status) != 0) {
      return fail(failure, errno, place(shown_with(shown, part, pending)));
    }
    if (S_ISLNK(status.st_mode)) {
      const std::string link = place(shown_with(shown, part, pending));
      if (planted_by_another_user(directory_status, status)) {
        return refuse(failure, link, links == 0 && pending.empty() ? path : joined(shown, part),
                      SharedRule::link_followed, directory_status);
      }
      if (++links > kMaximumLinks) return fail(failure, ELOOP, path);
      char target[PATH_MAX];
      const ssize_t length = ::readlinkat(entry.get(), "", target, sizeof target);
      if (length < 0) return fail(failure, errno, link);
      if (length == 0) return fail(failure, ENOENT, link);
      if (static_cast<std::size_t>(length) >= sizeof target) {
        return fail(failure, ENAMETOOLONG, link);
      }
      const std::string_view text(target, static_cast<std::size_t>(length));
      // A link the kernel keeps in /proc for an open file without a path ("pipe:[1234]", as
      // /dev/stdin may lead to): its text names nothing, so the kernel follows it to the file.
      // No user plants these: they lead to what a process holds open.
      if (text.front() != '/' && on_proc(entry)) {
        Descriptor held(::openat(directory.get(), part.c_str(), O_PATH | O_CLOEXEC));
        struct stat held_status {};
        if (held.valid() && ::fstat(held.get(), &held_status) == 0 &&
            !S_ISDIR(held_status.st_mode)) {
          if (!final) return fail(failure, ENOTDIR, link);
          name = std::move(part);
          existing = held_status;
          walked->held = std::move(held);
          break;
        }
      }
      // A link at the end whose text can only name a directory makes the path name one.
      if (final && names_a_directory(text)) last = Last::directory;
      std::deque<std::string> parts = parts_of(text);
      pending.insert(pending.begin(), parts.begin(), parts.end());
      if (text.front() == '/') {
        directory = open_root();
        if (!directory.valid() || ::fstat(directory.get(), &directory_status) != 0) {
          return fail(failure, errno, std::string(text));
        }
        real.clear();
        shown = "/";
      }
      continue;
    }
    if (final) {
      name = std::move(part);
      existing = status;
      break;
    }
    if (!S_ISDIR(status.st_mode)) {
      return fail(failure, ENOTDIR, place(shown_with(shown, part, pending)));
    }
    if (another_users_directory(directory_status, status, walker)) {
      return refuse(failure, place(shown_with(shown, part, pending)), joined(shown, part),
                    SharedRule::directory_entered, directory_status);
    }
    directory = std::move(entry);
    directory_status = status;
    real.push_back(std::move(part));
    shown = joined(shown, real.back());
  }

  const std::string reached = name.empty() ? (shown.empty() ? "." : shown) : joined(shown, name);
  walked->directory = std::move(directory);
  walked->directory_status = directory_status;
  walked->shown = place(reached);
  walked->name = std::move(name);
  walked->existing = existing;
  walked->real_directory.clear();
  for (const std::string& part : real) walked->real_directory += "/" + part;
  if (walked->real_directory.empty()) walked->real_directory = "/";
  return true;
}

}  // namespace

Descriptor open_held(const WalkedPath& walked, int flags) {
  char own_path[64];
  std::snprintf(own_path, sizeof own_path, "/proc/self/fd/%d", walked.held.get());
  return Descriptor(::open(own_path, flags));
}

bool walk_to_name(const std::string& path, WalkedPath* walked, WalkFailure* failure) {
  return walk(path, names_a_directory(path) ? Last::directory : Last::name, std::nullopt, walked,
              failure);
}

bool walk_to_directory(const std::string& path, std::optional<mode_t> create_mode,
                       WalkedPath* walked, WalkFailure* failure) {
  return walk(path, Last::directory, create_mode, walked, failure);
}

}  // namespace platform::files
