// Walking a path one part at a time from directory descriptors, so that what is checked is what
// is used afterwards: no later step looks a name up again, and no other user can swap a part of
// the path between the check and the use.
//
// Every symbolic link met, in any part of the path, is followed only under the shared-directory
// rule: in a sticky, world-writable directory such as /tmp, a link is followed only when it
// belongs to the walker (the effective user) or to the directory's owner. That is the kernel's
// fs.protected_symlinks rule, kept whatever that setting says, so that another user cannot plant
// a link where we are expected to write and have us write somewhere else.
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

// A sticky, world-writable directory: every user may put names there, and only a name's owner
// (or the directory's) may take one away.
bool shared_directory(const struct stat& directory);

// In a shared directory, whatever belongs neither to the effective user nor to the directory's
// owner was put there by another user: a link of theirs is not followed, and a file or a pipe of
// theirs is not written (the kernel's protected_symlinks, protected_regular and protected_fifos
// rules).
bool planted_by_another_user(const struct stat& directory, const struct stat& entry);

inline constexpr std::string_view kSharedDirectoryLinkRule =
    "a link in a sticky, world-writable directory is followed only when it belongs to the saver "
    "or to the directory's owner";
inline constexpr std::string_view kSharedDirectoryFileRule =
    "a file or a pipe in a sticky, world-writable directory is written only when it belongs to the "
    "saver or to the directory's owner";

// Where a walk ended: the directory that holds the last part, and that part's name.
struct WalkedPath {
  Descriptor directory;  // an O_PATH descriptor of the directory
  struct stat directory_status {};
  std::string name;            // the last part, never a link; empty when the path was a directory
  std::string shown;           // the path reached, each link replaced by what it names (the
                               // path itself while no link was followed)
  std::string real_directory;  // the directory's absolute path with no link in it
  std::optional<struct stat> existing;  // the last part's own status, when it exists
};

// Why a walk failed: `code` as errno, `at` the path shown for what could not be reached (the
// path itself while no link was followed). `refused_link` names a link that was not followed
// under the shared-directory rule (EACCES).
struct WalkFailure {
  int code = 0;
  std::string at;
  std::string refused_link;
};

// Walks `path` to the name it leads to: links in every part are followed (a dangling link to the
// name it points to), and the last part, which need not exist, is left unopened. A path that
// ends in a slash names a directory. ELOOP after 40 links, as the kernel answers.
bool walk_to_name(const std::string& path, WalkedPath* walked, WalkFailure* failure);

// Walks `path` to a directory and opens it; with `create_mode`, missing parts are made as
// directories of that mode, whatever the umask. `walked->name` is empty and `walked->directory`
// is the directory itself.
bool walk_to_directory(const std::string& path, std::optional<mode_t> create_mode,
                       WalkedPath* walked, WalkFailure* failure);

}  // namespace platform::files
