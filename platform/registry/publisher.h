// Keeps the copy of the machine store that other users read (published_copy.h) up to date, off
// the path of the owner's calls. A commit only notes that the store changed; a thread of the
// owner's process publishes a short while later, so a burst of commits is published a few
// times, not once each, and what publishing costs (a whole store written and synced) is never
// paid by a call. RegFlushKey publishes at once.
//
// Closing the store with a publish still due (a short-lived tool that has just written, as it
// ends) publishes it there and then, so no commit is left unpublished when a process ends; that
// one copy is the only cost a tool pays for the store's size.
//
// Whether the copy is older than the store is told by a mark both carry: the store's own random
// number and a count of the commits that changed it (the `publication` table). A process that
// only reads finds the two equal and writes nothing.
//
// Between the owner's processes: one publishes at a time (PublishLock). A publisher that finds
// the lock taken leaves the work to the holder and goes on; the holder, before it lets go and
// once more after, looks whether the store changed meanwhile and publishes again if so, so no
// commit is left out and no call waits on another process's publishing. Each copy is taken
// while the lock is held, so copies take the shared name in the order of their commits and a
// reader never goes back to an older one.
//
// A publish that fails (a full disk, a copy that cannot be renamed) is tried again, ever less
// often, for as long as the process lives, and flush() answers it.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/registry/registry_api.h"

namespace platform::registry {

// The mark of a store's state: which store, and how many changing commits it has seen.
struct Generation {
  std::int64_t store = 0;
  std::int64_t count = 0;

  bool operator==(const Generation&) const = default;
};

// Adds the mark to a store open for writing, in the transaction the caller has begun: the table
// and the triggers that count every change to keys and values.
LONG add_generation_mark(sqlite3* database);
// The mark of what `database` holds (in the caller's transaction, if any); nothing when it holds
// none (a store of an earlier build) or cannot be read.
std::optional<Generation> generation_of(sqlite3* database);
// The mark of the copy at `shared_file`, read without a lock; nothing when there is no copy or it
// has no mark.
std::optional<Generation> copy_generation(const std::string& shared_file);

// A SQLite URI that opens `file` as an unchanging file: no lock, no log, no index.
std::string immutable_uri(const std::string& file);

class Publisher {
 public:
  // `private_file` is the owner's store (opened here on a connection of its own, through `vfs`),
  // `shared_file` the copy, `lock_file` the lock in the private directory. flush() waits up to
  // `busy_timeout` for another process's publishing.
  Publisher(std::string private_file, std::string shared_file, std::string lock_file,
            std::string vfs, std::chrono::milliseconds busy_timeout);
  // As finish().
  ~Publisher();
  Publisher(const Publisher&) = delete;
  Publisher& operator=(const Publisher&) = delete;

  // The store has changed (or its copy was found older): publish within the delay. With `soon`
  // false nothing is published before flush() or finish() (filling a store in bulk).
  void changed(bool soon = true);
  // Publishes now unless the copy already holds what is committed, waiting for another process
  // that is publishing. ERROR_REGISTRY_IO_FAILED when the copy could not be written (it is then
  // tried again later).
  LONG flush();
  // Stops the thread and publishes what is still due (unless another process is publishing,
  // which then publishes it too). In a child of fork, which has no such thread, it does nothing.
  void finish();

 private:
  enum class Round { done, left_to_holder, failed };

  // Around a fork of this process: every publisher's round waits or is waited for.
  static void hold_rounds();
  static void release_rounds();

  void run();
  // One turn at the lock: publishes until the copy holds what is committed. `wait` waits for the
  // lock up to the busy timeout rather than leaving the work to its holder.
  Round publish_round(bool wait);
  // Under the lock: publishes while the store goes on changing, pausing the delay between
  // copies. Receives the mark last made current.
  bool publish_while_changing(Generation& published);
  bool write_copy(Generation& published);
  bool open_connection();
  bool pause(std::chrono::milliseconds delay);  // false when asked to stop or hurry
  bool stopping();

  const std::string private_file_;
  const std::string shared_file_;
  const std::string lock_file_;
  const std::string vfs_;
  const std::chrono::milliseconds busy_timeout_;
  const pid_t owner_;

  std::mutex round_mutex_;  // one round at a time in this process; guards connection_
  sqlite3* connection_ = nullptr;

  std::mutex state_mutex_;  // guards what follows
  std::condition_variable wake_;
  bool due_ = false;
  bool soon_ = false;
  bool hurry_ = false;
  bool stopping_ = false;
  std::chrono::steady_clock::time_point due_at_;
  std::chrono::milliseconds retry_delay_;
  std::unique_ptr<std::thread> thread_;
  Publisher* next_publisher_ = nullptr;  // the process's publishers (hold_rounds)
};

}  // namespace platform::registry
