// Writing a whole file so that a failure half-way never leaves a torn one, and the file stays
// whose it was.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform::com {

struct ReplaceOptions {
  // False makes the new content go through a named temporary file, as on a file system that has
  // no unnamed files; tests use it to reach that way on any file system.
  bool unnamed_temporary = true;
  // Syncs a file's content to disk, answering as fsync does (fsync when empty); tests put in a
  // failing one to see how a save meets a failed sync.
  std::function<int(int file)> sync;
};

// Makes `content` the whole content of the file at `path`. Links are followed to the file they
// name; a dangling link gets its target created, as writing through the link does. A link in a
// sticky, world-writable directory (such as /tmp) is followed only when it belongs to the saver or
// to the directory's owner; any other is refused ("Permission denied", naming the link) and
// nothing changes. A file that the saver may not open for writing (the kernel's answer: root may
// write a read-only file, its owner may not) is refused the same way, however many names it has.
//
// A regular file with one name is replaced whole: the content goes to a new unnamed file in the
// target's directory, which is synced, given the target's owner, group and permission bits,
// linked in under a short temporary name only once complete and renamed over the target, so
// readers and a crash see the old file or the new one, never a mix, and a killed save leaves no
// partial copy behind (killed in the moment between the link and the rename, it leaves the whole
// new content under the temporary name). A file that did not exist gets 0666 less the umask.
//
// Where the new file cannot keep everything (the saver may not give it the target's owner or
// group, the target has further hard links, or the directory takes no new file but the target is
// writable), the target itself is rewritten once the whole new content is ready, and synced: its
// owner, group, mode and links stay, though a crash during that write may leave it torn.
//
// Where the file system has no unnamed files, the content goes to a named temporary file with a
// short name (".callora-XXXXXXXX") beside the target instead; only there can a save killed
// half-way leave a temporary file behind.
//
// Anything else that exists (a pipe, a device) is opened and written as it is.
//
// On failure `error` names the file that failed (the link's target, not the link) and why, and
// no temporary file is left behind.
bool replace_file(const std::string& path, std::string_view content, std::string* error,
                  const ReplaceOptions& options = {});

}  // namespace platform::com
