// What control-host reports as done holds for every other user too: the machine registry's
// commits reach the copy other users read (RegFlushKey) before a registration reports success,
// before a line of a script's output is written and before a run ends, and a stop signal
// publishes them before it ends the process.
#pragma once

#include <iosfwd>
#include <streambuf>
#include <string>
#include <thread>

#include "platform/loop/stop_signals.h"

namespace tools::control_host {

// Publishes the machine registry's commits; when that fails, writes why to `err` (after
// "control-host: " and `what`) and returns false. Nothing to do for a user who does not own the
// machine registry.
bool publish_machine_registry(std::ostream& err, const std::string& what);

// Passes what is written to `target` a line at a time, publishing the machine registry's commits
// before each line: what a command prints follows from what other users can read.
class PublishingBuffer : public std::streambuf {
 public:
  explicit PublishingBuffer(std::streambuf* target) : target_(target) {}
  ~PublishingBuffer() override { sync(); }

 protected:
  int_type overflow(int_type character) override;
  int sync() override;

 private:
  bool pass_line();

  std::streambuf* target_;
  std::string line_;
};

// While it lives, a stop signal (SIGINT, SIGTERM, SIGHUP) publishes the machine registry's
// commits and then ends the process by that signal, as if it had not been caught.
class PublishOnStop {
 public:
  PublishOnStop();
  ~PublishOnStop();
  PublishOnStop(const PublishOnStop&) = delete;
  PublishOnStop& operator=(const PublishOnStop&) = delete;

 private:
  void watch();

  platform::loop::StopSignals signals_;
  int quit_read_ = -1;
  int quit_write_ = -1;
  std::thread watcher_;
};

}  // namespace tools::control_host
