// A SQLite VFS over the system's own that fails file operations on request, the way a disk does:
// the Nth write, sync, lock or truncate (counted per kind from the moment it is armed) answers an
// I/O error, or a write answers "disk full". A transient fault fails that one call; a lasting
// fault fails it and every later call of its kind. Everything else passes to the system's VFS,
// except that a sync does not wait for the disk (see sync_file).
//
// It is registered under kName (never as the default) for the life of the object; a store opens
// through it by naming it (StoreLocations::vfs).
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <ostream>
#include <string>

namespace platform::registry::testing {

enum class FaultKind { write, sync, lock, truncate, full };

// A fault's kind as a failing test prints it.
inline void PrintTo(FaultKind kind, std::ostream* out) {
  static const char* const kKinds[] = {"write", "sync", "lock", "truncate", "full"};
  *out << kKinds[static_cast<int>(kind)];
}

class FaultyVfs {
 public:
  static constexpr const char* kName = "registry-faulty";

  FaultyVfs();
  ~FaultyVfs();
  FaultyVfs(const FaultyVfs&) = delete;
  FaultyVfs& operator=(const FaultyVfs&) = delete;

  // Starts counting `kind` from zero and fails its `nth` call (1 is the first).
  void arm(FaultKind kind, int nth, bool lasting);
  // Stops failing and counting.
  void disarm();
  // Calls of the armed kind so far, and how many of them were failed.
  int calls() const { return calls_; }
  int failures() const { return failures_; }

  // The first read on a thread of this name after this call holds a lock of this layer's own
  // for `how_long` (as a file system layer may hold one across a slow read); every read takes
  // that lock on its way. holding() tells when the hold has begun.
  void hold_a_read_of(const char* thread_name, std::chrono::milliseconds how_long);
  bool holding() const { return holding_; }

  // What the wrapped files ask before each write, sync, lock or truncate (`operation`; never
  // `full`): SQLITE_OK to go on, else the error code to answer.
  int fault_for(FaultKind operation);
  // What a read asks first.
  void before_read();
  sqlite3_vfs* system() const { return system_; }

 private:
  sqlite3_vfs vfs_{};
  sqlite3_vfs* system_ = nullptr;
  bool armed_ = false;
  FaultKind kind_ = FaultKind::write;
  int nth_ = 0;
  bool lasting_ = false;
  int calls_ = 0;
  int failures_ = 0;
  std::mutex read_lock_;
  std::string held_thread_;
  std::chrono::milliseconds hold_for_{0};
  std::atomic<bool> holding_{false};
};

}  // namespace platform::registry::testing
