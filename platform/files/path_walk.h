// Walking a path one part at a time from directory descriptors, so that what is checked is what
// is used afterwards: no later step looks a name up again, and no other user can swap a part of
// the path between the check and the use.
//
// A shared directory is a sticky one that others may write: world-writable such as /tmp, or
// group-writable for the members of its group. There, what belongs neither to the walker (the
// effective user) nor to the directory's owner was put there by another user, and the walk trusts
// none of it: another user's link, in any part of the path, is not followed, and another user's
// directory (unless it is root's) is not entered, so that nobody can have us write where they
// choose by what they plant on the way. These are the kernel's protected_symlinks rule, and its
// protected_regular=2 and protected_fifos=2 for the file at the end, kept whatever the system's
// settings say.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace platform::files {

// An open file descriptor, closed when it goes.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  ~Descriptor();
  Descriptor(Descriptor&& other) noexcept : descriptor_(other.release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept;
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return descriptor_; }
  bool valid() const { return descriptor_ >= 0; }
  int release() {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    return descriptor;
  }

 private:
  int descriptor_ = -1;
};

// A sticky directory that others may write (world- or group-writable): every user it lets in may
// put names there, and only a name's owner (or the directory's) may take one away.
bool shared_directory(const struct stat& directory);

// In a shared directory, whatever belongs neither to the effective user nor to the directory's
// owner was put there by another user: a link of theirs is not followed, and a file or a pipe of
// theirs is neither written nor read (the kernel's protected_symlinks, protected_regular and
// protected_fifos rules).
bool planted_by_another_user(const struct stat& directory, const struct stat& entry);

// The shared-directory rules, each as a refusal names it.
enum class SharedRule {
  link_followed,      // another user's link is not followed
  directory_entered,  // another user's directory is not entered
  file_written,       // another user's file or pipe is not written
  file_read,          // another user's file or pipe is not read
};

// The rule in words for a refusal in `directory` to `walker` ("saver", "reader"), e.g. "a link in
// a sticky, world-writable directory is followed only when it belongs to the saver or to the
// directory's owner".
std::string shared_directory_rule(SharedRule rule, const struct stat& directory,
                                  std::string_view walker);

// Where a walk ended: the directory that holds the last part, and that part's name.
struct WalkedPath {
  Descriptor directory;  // an O_PATH descriptor of the directory
  struct stat directory_status {};
  std::string name;            // the last part, never a link; empty when the path was a directory
  std::string shown;           // the path reached, each link replaced by what it names (the
                               // path itself while no link was followed)
  std::string real_directory;  // the directory's absolute path with no link in it
  std::optional<struct stat> existing;  // the last part's own status, when it exists
  // With `name`, when the last part was a link in /proc to an open file without a path (a pipe
  // held open): the file itself, opened O_PATH, for its text names nothing to open it by.
  Descriptor held;
};

// Opens what `walked.held` holds, with the open flags `flags`, as opening the link would.
Descriptor open_held(const WalkedPath& walked, int flags);

// Why a walk failed: `code` as errno, `at` the path shown for what could not be reached (the
// path itself while no link was followed). `refused_link` names the part that the walk would not
// pass under a shared-directory rule (EACCES): another user's link, or another user's directory;
// `rule` says which, and `shared` is the shared directory it was met in.
struct WalkFailure {
  int code = 0;
  std::string at;
  std::string refused_link;
  SharedRule rule = SharedRule::link_followed;
  struct stat shared {};
};

// Walks `path` to the name it leads to: links in every part are followed (a dangling link to the
// name it points to), and the last part, which need not exist, is left unopened. A path that
// ends in a slash, "." or ".." names a directory: as the kernel answers, "d/missing/." fails with
// ENOENT and "d/file/." with ENOTDIR. ELOOP after 40 links, as the kernel answers.
bool walk_to_name(const std::string& path, WalkedPath* walked, WalkFailure* failure);

// Walks `path` to a directory and opens it; with `create_mode`, missing parts are made as
// directories of that mode, whatever the umask. `walked->name` is empty and `walked->directory`
// is the directory itself.
bool walk_to_directory(const std::string& path, std::optional<mode_t> create_mode,
                       WalkedPath* walked, WalkFailure* failure);

}  // namespace platform::files
