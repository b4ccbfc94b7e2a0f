// Keeps the copy of the machine store that other users read (published_copy.h) up to date, off
// the path of the owner's calls. A commit only notes that the store changed; a thread of the
// owner's process publishes a short while later, so a burst of commits is published a few
// times, not once each, and what publishing costs (a whole store written and synced) is never
// paid by a call. RegFlushKey waits for a copy at least as new as the store was at its call.
//
// Closing the store with a publish still due (a short-lived tool that has just written, as it
// ends) publishes it there and then, so no commit is left unpublished when a process ends; that
// one copy is the only cost a tool pays for the store's size.
//
// Whether the copy is older than the store is told by a mark both carry: the store's own random
// number and a count of the commits that changed it (the `publication` table). A process that
// only reads finds the two equal and writes nothing.
//
// Between the owner's processes: one publishes at a time (PublishLock), and a turn at the lock
// makes at most one copy, so whoever waits for the lock waits for one copy at most. A publisher
// that finds the lock taken leaves the work to the holder and goes on; the holder, once it has
// let go, looks whether the store changed meanwhile and comes back for another turn after a
// pause if so, so no commit is left out. Each copy is taken while the lock is held, so copies
// take the shared name in the order of their commits and a reader never goes back to an older
// one.
//
// A copy is the store file's own bytes, read while the store's log holds nothing the file lacks
// (write_image in publisher.cpp says how): about what reading the file costs.
//
// A publish that fails (a full disk, a copy that cannot be renamed) is tried again, ever less
// often, for as long as the process lives, and a flush waiting for it answers the failure. A
// copy that would leave the disk short of room for the owner's own commits is not written: the
// owner's store goes first.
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

#include "platform/registry/published_copy.h"
#include "platform/registry/registry_api.h"

namespace platform::registry {

// The mark of a store's state: which store, and how many changing commits it has seen.
struct Generation {
  std::int64_t store = 0;
  std::int64_t count = 0;

  bool operator==(const Generation&) const = default;
  // Whether a copy with this mark holds every commit of `state`.
  bool holds(const Generation& state) const { return store == state.store && count >= state.count; }
};

// Adds the mark to a store open for writing, in the transaction the caller has begun: the table
// and the triggers that count every change to keys and values.
LONG add_generation_mark(sqlite3* database);
// Whether the store holds the whole mark already (then add_generation_mark has nothing to do).
bool has_generation_mark(sqlite3* database);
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
  // `private_file` is the owner's store (opened here on connections of its own, through `vfs`),
  // `shared_file` the copy, `lock_file` the lock in the private directory. A flush waits up to
  // `busy_timeout` for the lock.
  Publisher(std::string private_file, std::string shared_file, std::string lock_file,
            std::string vfs, std::chrono::milliseconds busy_timeout);
  // As finish().
  ~Publisher();
  Publisher(const Publisher&) = delete;
  Publisher& operator=(const Publisher&) = delete;

  // The store has changed (or its copy was found older): publish within the delay. With `soon`
  // false nothing is published before a flush or finish() (filling a store in bulk).
  void changed(bool soon = true);
  // Returns once the copy holds `committed` (the store's mark when the caller asked), publishing
  // now unless it does already; waits for at most one copy of another process. Call it holding
  // no lock of the registry. ERROR_REGISTRY_IO_FAILED when a copy made for it failed, or would
  // have left the disk short (it is then tried again later), or the lock could not be had.
  LONG flush(const std::optional<Generation>& committed);
  // Stops the thread and publishes what is still due (unless another process is publishing,
  // which then publishes it too). In a child of fork, which has no such thread, it does nothing.
  void finish();

 private:
  enum class Turn { done, left_to_holder, failed };
  struct Outcome {
    Turn turn = Turn::failed;
    bool changed_since = false;  // the store changed after what this turn found published
    std::chrono::milliseconds cost{0};
  };

  // Around a fork of this process: waits for every publisher's use of SQLite and lets it go on
  // afterwards. That use is a checkpoint and one piece's read of a copy, never a copy being
  // written or synced, nor a pause; only a copy that SQLite must put together itself (the
  // fallback when the file cannot be read as it stands) is made wholly inside it.
  static void hold_connections();
  static void release_connections();

  void run();
  // One turn at the lock, making at most one copy. `wait` waits for the lock up to the busy
  // timeout rather than leaving the work to its holder.
  Outcome take_turn(bool wait);
  // Under the lock: the store's state and, unless the copy holds it already, its bytes written
  // to a new copy (left for the caller to commit).
  enum class Image { current, written, failed };
  Image write_image(Generation& state, std::optional<NewCopy>& copy);
  bool copy_file(std::unique_lock<std::mutex>& connections, NewCopy& copy, sqlite3_int64 size);
  std::optional<Generation> current_generation();
  bool open_connections();
  void close_connections();
  bool flush_waiting() const;  // under state_mutex_

  const std::string private_file_;
  const std::string shared_file_;
  const std::string lock_file_;
  const std::string vfs_;
  const std::chrono::milliseconds busy_timeout_;
  const pid_t owner_;

  std::mutex turn_mutex_;        // one turn at a time in this process
  std::mutex connection_mutex_;  // held while the connections are in use (hold_connections)
  sqlite3* connection_ = nullptr;
  sqlite3* gate_ = nullptr;  // holds the owner's writers off for a moment (take_image)

  std::mutex state_mutex_;  // guards what follows
  std::condition_variable wake_;
  std::condition_variable turned_;  // a turn ended (for flushes)
  bool due_ = false;
  bool soon_ = false;
  bool stopping_ = false;
  bool stopped_ = false;
  std::chrono::steady_clock::time_point due_at_;
  std::chrono::milliseconds retry_delay_;
  std::optional<Generation> published_;  // what the copy was last seen to hold
  // Flushes by number: each is served by a turn that begins after it was asked for.
  std::uint64_t requested_ = 0;
  std::uint64_t served_ = 0;          // every flush up to this one has its copy
  std::uint64_t failed_through_ = 0;  // every flush up to this one that had none failed
  std::unique_ptr<std::thread> thread_;
  Publisher* next_publisher_ = nullptr;  // the process's publishers (hold_connections)
};

}  // namespace platform::registry
