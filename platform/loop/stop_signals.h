#pragma once

namespace platform::loop {

// The stop signals a program is asked to end with: SIGTERM (`kill`, a logout, a shutdown),
// SIGINT (Ctrl+C in its terminal) and SIGHUP (its terminal gone). While an object of this class
// lives, they are caught, and an event loop told to quit on them (`EventLoop::quit_on`) ends as
// its program's "Quit" ends it.
//
// The handler does no work of its own: it marks the arrival (async-signal-safe, for whichever
// thread the signal reaches) and writes a byte to a pipe whose reading end, `wake_fd`, a window
// backend watches to wake its loop. A signal that arrives during a blocking pause is seen once the
// pause is over. The arrival stays marked for the object's life.
//
// A stop signal the program was started with ignored (`nohup` ignores SIGHUP) stays ignored. The
// handlers are the process's: one object at a time. Destroying it puts back the dispositions it
// found.
class StopSignals {
 public:
  // Throws std::system_error when the pipe cannot be made or a handler cannot be installed.
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // Whether one of the stop signals has arrived.
  bool arrived() const;
  // The stop signal that arrived first, or 0 while none has.
  int arrived_signal() const;
  // Becomes readable when a stop signal arrives (never written otherwise; nobody needs to read it).
  int wake_fd() const { return read_fd_; }
  // Puts back the dispositions found, as destroying the object does: a stop signal that arrives
  // after this acts as if none had been caught, so that a second Ctrl+C ends at once a program
  // still busy ending after the first. What arrived stays marked.
  void stop_catching();

 private:
  int read_fd_ = -1;
  int write_fd_ = -1;
};

// Ends the process by signal `number`'s default action, as if the signal had not been caught, so
// that the parent sees the process killed by it (a shell's script stops after Ctrl+C): for a
// program that caught a stop signal, ended cleanly and now ends as the signal asked. The signal's
// disposition is set to the default and the signal unblocked first. Exits with 128 + `number`
// should the default action not end the process.
[[noreturn]] void end_by_signal(int number);
// The same without flushing the C streams first: for a thread that must not wait for a stream
// that another thread may hold while it waits for its input.
[[noreturn]] void end_by_signal_unflushed(int number);

}  // namespace platform::loop
