// Writing a whole file so that a failure half-way never leaves a torn one, and the file stays
// whose it was.
#pragma once

#include <chrono>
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
  // How long a pipe or a device may take no data before the save gives up (ETIMEDOUT): they are
  // written without blocking, so a reader that stops reading cannot hold the program.
  std::chrono::milliseconds stalled_write_wait{5000};
};

// Makes `content` the whole content of the file at `path`. The path is walked once, a part at a
// time from directory descriptors, and from then on only descriptors are used: no name is looked
// up a second time, so no other user can swap a part of the path between a check and a write.
// Links are followed to the file they name, in any part of the path; a dangling link gets its
// target created, as writing through the link does.
//
// In a sticky, world-writable directory (such as /tmp) only what belongs to the saver or to the
// directory's owner is trusted, whatever the kernel's protected_* settings say: another user's
// link there, in any part of the path, is not followed, and another user's file or pipe there is
// not written; each is refused ("Permission denied", naming it and the rule) and nothing changes.
// A file that the saver may not open for writing, with its effective ids (root may write a
// read-only file, its owner may not), is refused the same way, however many names it has.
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
// writable), the target itself is rewritten once the whole new content is ready, and synced,
// through the descriptor it was checked by: its owner, group, mode and links stay, though a crash
// during that write may leave it torn.
//
// Where the file system has no unnamed files, the content goes to a named temporary file with a
// short name (".callora-XXXXXXXX") beside the target instead; only there can a save killed
// half-way leave a temporary file behind.
//
// Anything else that exists (a pipe, a device) is opened without waiting and written as it is: a
// pipe that nobody reads fails at once ("No such device or address"), one whose reader stops
// reading fails after `stalled_write_wait`, one whose reader goes away fails with "Broken pipe".
//
// On failure `error` names the file that failed (the link's target, not the link) and why, and
// no temporary file is left behind.
bool replace_file(const std::string& path, std::string_view content, std::string* error,
                  const ReplaceOptions& options = {});

}  // namespace platform::com
