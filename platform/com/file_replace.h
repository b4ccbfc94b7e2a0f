// Writing a whole file so that a failure half-way never leaves a torn one, and the file stays
// whose it was.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "platform/files/path_walk.h"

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
  // How long a file rewritten in place may be kept locked by another process before the save
  // gives up (EWOULDBLOCK): whoever may read the file may hold its lock.
  std::chrono::milliseconds lock_wait{5000};
  // Sets an extended attribute on the new file, answering as fsetxattr does (fsetxattr when
  // empty); tests put in a failing one to see how a save meets an attribute it cannot copy.
  std::function<int(int file, const std::string& name, const std::string& value)> set_attribute;
};

// Makes `content` the whole content of the file at `path`. The path is walked once, a part at a
// time from directory descriptors, and from then on only descriptors are used: no name is looked
// up a second time, so no other user can swap a part of the path between a check and a write.
// Links are followed to the file they name, in any part of the path; a dangling link gets its
// target created, as writing through the link does.
//
// In a shared directory (a sticky one that others may write: world-writable such as /tmp, or
// group-writable) only what belongs to the saver or to the directory's owner is trusted, whatever
// the kernel's protected_* settings say: another user's link there, in any part of the path, is
// not followed, another user's directory there (unless it is root's) is not entered, and another
// user's file or pipe there is not written; each is refused ("Permission denied", naming it and
// the rule) and nothing changes. A file that the saver may not open for writing, with its
// effective ids (root may write a read-only file, its owner may not), is refused the same way,
// however many names it has.
//
// A regular file with one name is replaced whole: the content goes to a new unnamed file in the
// target's directory, which is synced, given the target's owner, group, permission bits,
// extended attributes and access control list, linked in under a short temporary name only once
// complete and renamed over the target, so readers and a crash see the old file or the new one,
// never a mix, and a killed save leaves no partial copy behind (killed in the moment between the
// link and the rename, it leaves the whole new content under the temporary name). A file that did
// not exist gets 0666 less the umask.
//
// Where the new file cannot keep everything (the saver may not give it the target's owner or
// group or copy an attribute, the target has further hard links, or the directory takes no new
// file but the target is writable), the target itself is rewritten once the whole new content is
// ready, and synced, through the descriptor it was checked by, holding the file's lock (an open
// file description lock) meanwhile so that two such saves never mix: its owner, group, mode,
// attributes and links stay, though a crash during that write may leave it torn. A lock kept by
// another process for `lock_wait` fails the save.
//
// In a shared directory a file is never rewritten in place: one of more names is replaced whole
// too, so its other names (perhaps another user's doing) keep their content. An attribute that
// cannot be copied there is left behind, and the new file's group bits are then the old owning
// group's own, never the list's mask; a file whose owner and group the saver cannot give a new
// file is refused ("Operation not permitted").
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

// Opens the file at `path` to read it, walked as a save walks it: in a shared directory another
// user's link, directory, file or pipe is refused ("cannot read PATH: Permission denied", naming
// the rule). Nothing waits: a pipe or a device is opened non-blocking, and stays so, for its
// reader to wait no longer than it means to. `status` receives the opened file's status. On any
// other failure `error` is "cannot read PATH".
bool open_to_read(const std::string& path, files::Descriptor* file, struct stat* status,
                  std::string* error);

}  // namespace platform::com
