#include "platform/com/file_replace.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "platform/files/path_walk.h"

namespace platform::com {

namespace {

using files::Descriptor;
using files::WalkedPath;

constexpr int kTemporaryNameAttempts = 64;
// A save whose name another process keeps changing between the walk and the open walks again;
// after this many walks it gives up.
constexpr int kWalkAttempts = 16;

// The failed file is named; a save through a link names the link too. `why` adds a reason.
bool fail(std::string* error, const std::string& target, const std::string& path, int code,
          std::string_view why = {}, std::string_view verb = "write") {
  if (error) {
    *error = "cannot " + std::string(verb) + " " + target;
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

bool sync_file(int file, const ReplaceOptions& options) {
  return (options.sync ? options.sync(file) : ::fsync(file)) == 0;
}

// Writes the whole content; a pipe or a device opened non-blocking that takes nothing for
// `stalled` ends the write with ETIMEDOUT rather than holding the program.
bool write_all(int file, std::string_view content, std::chrono::milliseconds stalled) {
  while (!content.empty()) {
    ssize_t written = ::write(file, content.data(), content.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN) return false;
      pollfd room{file, POLLOUT, 0};
      const int ready = ::poll(&room, 1, static_cast<int>(stalled.count()));
      if (ready == 0) errno = ETIMEDOUT;
      if (ready <= 0 && errno != EINTR) return false;
      continue;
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

// While it lives, a reader that closes the pipe makes a write fail with EPIPE instead of ending
// the program with SIGPIPE; a SIGPIPE raised meanwhile is taken away before the mask comes back.
class BrokenPipeAsError {
 public:
  BrokenPipeAsError() {
    sigemptyset(&pipe_signal_);
    sigaddset(&pipe_signal_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    already_pending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_signal_, &saved_);
  }
  ~BrokenPipeAsError() {
    const int kept = errno;
    sigset_t pending;
    sigpending(&pending);
    if (!already_pending_ && sigismember(&pending, SIGPIPE) == 1) {
      const timespec no_wait{};
      sigtimedwait(&pipe_signal_, nullptr, &no_wait);
    }
    pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
    errno = kept;
  }
  BrokenPipeAsError(const BrokenPipeAsError&) = delete;
  BrokenPipeAsError& operator=(const BrokenPipeAsError&) = delete;

 private:
  sigset_t pipe_signal_{};
  sigset_t saved_{};
  bool already_pending_ = false;
};

// A pipe or a device cannot be renamed over: it is written as it is, through the descriptor
// opened non-blocking.
bool write_special_file(int file, std::string_view content, const ReplaceOptions& options) {
  BrokenPipeAsError broken_pipe;
  return write_all(file, content, options.stalled_write_wait);
}

// Takes the write lock of the whole file (an open file description lock, which another saver of
// this kind takes too), so that two rewrites of one file never mix. A process that keeps the
// file locked, a neighbour who may read it included, holds the save no longer than `wait`: then
// it fails with EWOULDBLOCK. Where the file system has no such locks the file is written as it is.
bool lock_whole_file(int file, std::chrono::milliseconds wait) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  auto pause = std::chrono::milliseconds(1);
  while (::fcntl(file, F_OFD_SETLK, &lock) != 0) {
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EACCES) return errno == EINVAL || errno == ENOLCK;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      errno = EWOULDBLOCK;
      return false;
    }
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, std::chrono::milliseconds(20));
  }
  return true;
}

// Rewrites a regular file through the descriptor it was checked by, so its owner, group, mode,
// attributes and every hard link stay, holding its lock meanwhile. The new content is written
// over the old from the start and the rest cut off after it; the space is reserved first where
// the file system can, so a full disk fails before the old content is touched.
bool rewrite_in_place(int file, std::string_view content, const ReplaceOptions& options,
                      std::string* why) {
  if (!lock_whole_file(file, options.lock_wait)) {
    if (errno == EWOULDBLOCK) {
      *why = "another process kept the file locked for " +
             std::to_string(options.lock_wait.count()) + " ms";
    }
    return false;
  }
  if (!content.empty() &&
      ::fallocate(file, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(content.size())) != 0 &&
      errno != EOPNOTSUPP && errno != ENOSYS) {
    return false;
  }
  return write_all_at_start(file, content) &&
         ::ftruncate(file, static_cast<off_t>(content.size())) == 0 && sync_file(file, options);
}

// The extended attributes of a file, each name with its value: its access control list
// ("system.posix_acl_access") among them.
struct Attributes {
  std::vector<std::pair<std::string, std::string>> entries;
  // Whether every attribute could be read (a file system without attributes has none).
  bool complete = true;
};

Attributes attributes_of(int file) {
  Attributes read;
  std::string names(256, '\0');
  ssize_t length = ::flistxattr(file, names.data(), names.size());
  if (length < 0 && errno == ERANGE) {
    length = ::flistxattr(file, nullptr, 0);
    if (length > 0) {
      names.resize(static_cast<std::size_t>(length) + 64);
      length = ::flistxattr(file, names.data(), names.size());
    }
  }
  if (length < 0) {
    read.complete = errno == ENOTSUP;
    return read;
  }
  names.resize(static_cast<std::size_t>(length));
  for (std::size_t at = 0; at < names.size();) {
    std::string name(names.c_str() + at);
    at += name.size() + 1;
    std::string value;
    bool got_value = false;
    for (int attempt = 0; attempt < 4 && !got_value; ++attempt) {
      const ssize_t size = ::fgetxattr(file, name.c_str(), nullptr, 0);
      if (size < 0) break;
      value.resize(static_cast<std::size_t>(size));
      const ssize_t got = ::fgetxattr(file, name.c_str(), value.data(), value.size());
      if (got >= 0) {
        value.resize(static_cast<std::size_t>(got));
        got_value = true;
      } else if (errno != ERANGE) {  // ERANGE: it grew meanwhile, and is asked again
        break;
      }
    }
    if (got_value) {
      read.entries.emplace_back(std::move(name), std::move(value));
    } else if (errno != ENODATA) {  // a name that went meanwhile is no loss; anything else is
      read.complete = false;
    }
  }
  return read;
}

constexpr const char* kAccessList = "system.posix_acl_access";

// The permission bits that grant no more than the file with `mode` and the access control list
// `list` (the kernel's stored form: a 4-byte version, then 8-byte entries of tag, permissions
// and id). With a list, the group bits of the mode are its mask, which named users and groups
// get; without the list, only the owning group's own entry may stand there.
mode_t mode_without_the_list(mode_t mode, std::string_view list) {
  constexpr std::uint16_t kOwningGroupTag = 0x04;
  mode_t group = 0;
  for (std::size_t at = 4; at + 8 <= list.size(); at += 8) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(list[at + i]); };
    const std::uint16_t tag = static_cast<std::uint16_t>(byte(0) | byte(1) << 8);
    if (tag == kOwningGroupTag) group = static_cast<mode_t>(byte(2) & 07);
  }
  return (mode & ~mode_t{070}) | group << 3;
}

int set_attribute(int file, const std::string& name, const std::string& value,
                  const ReplaceOptions& options) {
  if (options.set_attribute) return options.set_attribute(file, name, value);
  return ::fsetxattr(file, name.c_str(), value.data(), value.size(), 0);
}

// The rename lasts only once the directory's entry is on disk too; a directory that cannot be
// synced (some file systems refuse) leaves the rename as durable as the system makes it.
void sync_directory(const Descriptor& directory) {
  Descriptor readable(::openat(directory.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (readable.valid()) (void)::fsync(readable.get());
}

// Tries short random names ".callora-XXXXXXXX" until `make` takes one (it answers EEXIST for a
// name in use); the name taken, or false with errno and `name` empty.
template <typename Make>
bool take_temporary_name(std::string* name, Make make) {
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    *name = std::string(".callora-") + suffix;
    if (make(*name)) return true;
    if (errno != EEXIST) break;
  }
  int failure = errno;
  name->clear();  // nothing of ours goes by it
  errno = failure;
  return false;
}

// Gives the unnamed file `file` the name `name` in `directory`; false with errno (EEXIST when it
// is taken).
bool link_unnamed(int file, const Descriptor& directory, const std::string& name) {
  char own_path[64];
  std::snprintf(own_path, sizeof own_path, "/proc/self/fd/%d", file);
  if (::linkat(AT_FDCWD, own_path, directory.get(), name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
    return true;
  }
  // Without /proc, the file is linked by its descriptor (which needs privilege on older kernels).
  if (errno != ENOENT) return false;
  return ::linkat(file, "", directory.get(), name.c_str(), AT_EMPTY_PATH) == 0;
}

bool unnamed_files_unsupported(int code) {
  // EISDIR: a kernel that does not know O_TMPFILE opens the directory itself.
  return code == EOPNOTSUPP || code == EISDIR || code == EINVAL;
}

// Puts the named temporary file in the place of a name that was free when the save looked:
// EEXIST when something took the name since.
bool rename_into_free_name(const Descriptor& directory, const std::string& from,
                           const std::string& to) {
  if (::renameat2(directory.get(), from.c_str(), directory.get(), to.c_str(), RENAME_NOREPLACE) ==
      0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system that cannot refuse to replace: a link fails on a taken name instead.
  if (::linkat(directory.get(), from.c_str(), directory.get(), to.c_str(), 0) != 0) return false;
  ::unlinkat(directory.get(), from.c_str(), 0);
  return true;
}

enum class Replaced { done, failed, rewrite_instead, name_taken };

// The new file: unnamed where the file system allows, else named. -1 with errno.
int create_new_file(const Descriptor& directory, const ReplaceOptions& options,
                    std::string* named) {
  if (options.unnamed_temporary) {
    int file = ::openat(directory.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (file >= 0 || !unnamed_files_unsupported(errno)) return file;
  }
  int file = -1;
  take_temporary_name(named, [&](const std::string& name) {
    file = ::openat(directory.get(), name.c_str(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    return file >= 0;
  });
  return file;
}

// The file a save replaces: its descriptor, its status, and whether it may be rewritten in place
// instead when the new file cannot keep everything.
struct ReplacedFile {
  int file = -1;
  struct stat status {};
  bool may_rewrite = true;
};

// Gives the new file `file` what `old` has: owner and group, permission bits, extended
// attributes and access control list. rewrite_instead where the owner or group cannot be given,
// and where an attribute cannot be copied and the old file may be rewritten in place; where it
// may not, the new file keeps what it can and grants no more than the old one did: without the
// old list, no group bit the list did not give.
Replaced take_on(int file, const ReplacedFile& old, const ReplaceOptions& options) {
  const struct stat& existing = old.status;
  struct stat created {};
  if (::fstat(file, &created) != 0) return Replaced::failed;
  if ((created.st_uid != existing.st_uid || created.st_gid != existing.st_gid) &&
      ::fchown(file, existing.st_uid, existing.st_gid) != 0) {
    return errno == EPERM ? Replaced::rewrite_instead : Replaced::failed;
  }
  const Attributes attributes = attributes_of(old.file);
  // Not knowing the old file's list, the save cannot tell what the new one may grant.
  if (!attributes.complete) return Replaced::rewrite_instead;
  const std::string* list = nullptr;
  for (const auto& [name, value] : attributes.entries) {
    if (name == kAccessList) list = &value;
  }
  // After the owner, for a change of owner clears the set-user and set-group bits; before the
  // list, which gives the group bits their mask once it is in place.
  mode_t mode = existing.st_mode & 07777;
  if (list) mode = mode_without_the_list(mode, *list);
  if (::fchmod(file, mode) != 0) return Replaced::failed;
  bool kept = true;
  bool list_kept = list == nullptr;
  for (const auto& [name, value] : attributes.entries) {
    if (set_attribute(file, name, value, options) != 0) {
      kept = false;
      continue;
    }
    if (&value == list) list_kept = true;
  }
  // A list the new file took from its directory's default, which the old file did not have.
  if (!list && ::fremovexattr(file, kAccessList) == 0 && ::fchmod(file, mode) != 0) {
    return Replaced::failed;
  }
  if (!kept && old.may_rewrite) return Replaced::rewrite_instead;
  if (::fstat(file, &created) != 0) return Replaced::failed;
  // The set-group bit is dropped without an error for a saver outside the file's group.
  const mode_t wanted = list_kept ? existing.st_mode & 07777 : mode;
  if ((created.st_mode & 07777) != wanted && old.may_rewrite) return Replaced::rewrite_instead;
  return Replaced::done;
}

// Writes the content to a new file in the walked directory and puts it in the place of the last
// name; `old` is the file there, when there is one. rewrite_instead when the new file could not
// keep what the old one has (see take_on), or the directory takes no new file: the old one is
// to be rewritten in place. name_taken when the name was free and no longer is.
Replaced replace_whole(const WalkedPath& at, std::string_view content, const ReplacedFile* old,
                       const ReplaceOptions& options) {
  std::string named;  // empty while the new file is unnamed
  int file = create_new_file(at.directory, options, &named);
  if (file < 0) {
    bool refused = errno == EACCES || errno == EPERM;
    return old && refused ? Replaced::rewrite_instead : Replaced::failed;
  }
  auto discard = [&](int failure) {
    ::close(file);
    if (!named.empty()) ::unlinkat(at.directory.get(), named.c_str(), 0);
    errno = failure;
  };

  if (old) {
    const Replaced taken = take_on(file, *old, options);
    if (taken != Replaced::done) {
      discard(errno);
      return taken;
    }
  }
  if (!write_all(file, content, options.stalled_write_wait) || !sync_file(file, options)) {
    discard(errno);
    return Replaced::failed;
  }

  bool in_place = false;
  if (named.empty()) {
    // A new target gets the complete file under its own name at once; an existing one is
    // replaced through a short temporary name, since a link cannot replace a name.
    if (!old) {
      if (!link_unnamed(file, at.directory, at.name)) {
        const int failure = errno;
        discard(failure);
        return failure == EEXIST ? Replaced::name_taken : Replaced::failed;
      }
      in_place = true;
    } else if (!take_temporary_name(&named, [&](const std::string& name) {
                 return link_unnamed(file, at.directory, name);
               })) {
      discard(errno);
      return Replaced::failed;
    }
  }
  // The rename follows the link at once, the close comes after it: a process killed between the
  // two leaves a complete copy under the temporary name, so that moment is kept as short as it
  // can be. The content is on disk already. A rename only ever changes the directory's entry:
  // whatever took the name meanwhile is replaced, never written.
  if (!in_place) {
    const bool renamed = old ? ::renameat(at.directory.get(), named.c_str(), at.directory.get(),
                                          at.name.c_str()) == 0
                             : rename_into_free_name(at.directory, named, at.name);
    if (!renamed) {
      const int failure = errno;
      discard(failure);
      return !old && failure == EEXIST ? Replaced::name_taken : Replaced::failed;
    }
  }
  // The save is done: its content was synced before, so closing has nothing left to report.
  ::close(file);
  sync_directory(at.directory);
  return Replaced::done;
}

enum class Saved { done, failed, name_changed };

// Why a file of more than one name in a shared directory, which is never rewritten in place,
// could not be saved: the saver may not make a new file there that keeps its owner and group.
std::string replaced_only_by_name(const struct stat& directory) {
  return std::string("a file of more than one name in a sticky, ") +
         ((directory.st_mode & S_IWOTH) != 0 ? "world" : "group") +
         "-writable directory is replaced only by name, by a new file of its owner and group";
}

// Saves at the walked name: a new file when it was free, else the file there, opened once and
// written only through that descriptor. `why` receives a reason to add to a failure.
Saved save_at(const WalkedPath& at, std::string_view content, const ReplaceOptions& options,
              std::string* why) {
  if (!at.existing) {
    switch (replace_whole(at, content, nullptr, options)) {
      case Replaced::done:
        return Saved::done;
      case Replaced::name_taken:
        return Saved::name_changed;
      default:
        return Saved::failed;
    }
  }
  const struct stat& seen = *at.existing;
  if ((S_ISREG(seen.st_mode) || S_ISFIFO(seen.st_mode)) &&
      files::planted_by_another_user(at.directory_status, seen)) {
    *why =
        files::shared_directory_rule(files::SharedRule::file_written, at.directory_status, "saver");
    errno = EACCES;
    return Saved::failed;
  }
  // Never through a link, never waiting for a reader or a lease; a file the saver may not open
  // for writing (with its effective ids: root may write a read-only file, its owner may not) is
  // refused here, however it would then be written.
  constexpr int kWriting = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  Descriptor file = at.held.valid()
                        ? files::open_held(at, kWriting & ~O_NOFOLLOW)
                        : Descriptor(::openat(at.directory.get(), at.name.c_str(), kWriting));
  if (!file.valid()) {
    // A link or nothing at the name: it changed since the walk.
    if (errno == ELOOP || errno == ENOENT) return Saved::name_changed;
    if (errno == ENXIO && S_ISFIFO(seen.st_mode)) *why = "nobody reads the pipe";
    return Saved::failed;
  }
  struct stat opened {};
  if (::fstat(file.get(), &opened) != 0) return Saved::failed;
  if (opened.st_dev != seen.st_dev || opened.st_ino != seen.st_ino) return Saved::name_changed;
  if (!S_ISREG(opened.st_mode)) {
    return write_special_file(file.get(), content, options) ? Saved::done : Saved::failed;
  }
  // A file held open that has no name to replace: written as it is.
  if (at.held.valid()) {
    return rewrite_in_place(file.get(), content, options, why) ? Saved::done : Saved::failed;
  }
  // A file of one name is replaced whole. In a shared directory one of more names is too: the
  // other names may be another user's doing (a hard link to a file of the saver's elsewhere),
  // and they keep their content.
  const bool shared = files::shared_directory(at.directory_status);
  if (opened.st_nlink == 1 || shared) {
    const ReplacedFile old{file.get(), opened, opened.st_nlink == 1 || !shared};
    switch (replace_whole(at, content, &old, options)) {
      case Replaced::done:
        return Saved::done;
      case Replaced::rewrite_instead:
        if (old.may_rewrite) break;
        *why = replaced_only_by_name(at.directory_status);
        errno = EPERM;
        return Saved::failed;
      default:
        return Saved::failed;
    }
  }
  return rewrite_in_place(file.get(), content, options, why) ? Saved::done : Saved::failed;
}

}  // namespace

bool replace_file(const std::string& path, std::string_view content, std::string* error,
                  const ReplaceOptions& options) {
  for (int walk = 0; walk < kWalkAttempts; ++walk) {
    WalkedPath at;
    files::WalkFailure failure;
    if (!files::walk_to_name(path, &at, &failure)) {
      if (failure.refused_link.empty()) return fail(error, failure.at, path, failure.code);
      std::string why = files::shared_directory_rule(failure.rule, failure.shared, "saver");
      if (failure.refused_link != failure.at) why += ": " + failure.refused_link;
      return fail(error, failure.at, path, failure.code, why);
    }
    if (at.name.empty()) return fail(error, at.shown, path, EISDIR);
    std::string why;
    switch (save_at(at, content, options, &why)) {
      case Saved::done:
        return true;
      case Saved::failed:
        return fail(error, at.shown, path, errno, why);
      case Saved::name_changed:
        break;
    }
  }
  return fail(error, path, path, EAGAIN, "the name kept changing during the save");
}

bool open_to_read(const std::string& path, files::Descriptor* file, struct stat* status,
                  std::string* error) {
  // As a file that could not be opened was always reported.
  auto unreadable = [&] {
    if (error) *error = "cannot read " + path;
    return false;
  };
  for (int walk = 0; walk < kWalkAttempts; ++walk) {
    WalkedPath at;
    files::WalkFailure failure;
    if (!files::walk_to_name(path, &at, &failure)) {
      if (failure.refused_link.empty()) return unreadable();
      std::string why = files::shared_directory_rule(failure.rule, failure.shared, "reader");
      if (failure.refused_link != failure.at) why += ": " + failure.refused_link;
      return fail(error, failure.at, path, failure.code, why, "read");
    }
    if (at.name.empty()) {  // a directory, which a read then refuses
      *file = Descriptor(::openat(at.directory.get(), ".", O_RDONLY | O_CLOEXEC));
      if (!file->valid() || ::fstat(file->get(), status) != 0) return unreadable();
      return true;
    }
    if (!at.existing) return unreadable();
    const struct stat& seen = *at.existing;
    if ((S_ISREG(seen.st_mode) || S_ISFIFO(seen.st_mode)) &&
        files::planted_by_another_user(at.directory_status, seen)) {
      return fail(
          error, at.shown, path, EACCES,
          files::shared_directory_rule(files::SharedRule::file_read, at.directory_status, "reader"),
          "read");
    }
    // Never through a link, never waiting for a writer of a pipe or a device.
    constexpr int kReading = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    Descriptor opened = at.held.valid()
                            ? files::open_held(at, kReading & ~O_NOFOLLOW)
                            : Descriptor(::openat(at.directory.get(), at.name.c_str(), kReading));
    if (!opened.valid()) {
      if (errno == ELOOP || errno == ENOENT) continue;  // the name changed since the walk
      return unreadable();
    }
    if (::fstat(opened.get(), status) != 0) return unreadable();
    if (status->st_dev != seen.st_dev || status->st_ino != seen.st_ino) continue;
    *file = std::move(opened);
    return true;
  }
  return fail(error, path, path, EAGAIN, "the name kept changing during the read", "read");
}

}  // namespace platform::com
