#include "tools/control-host/machine_publishing.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <ostream>
#include <system_error>

#include "platform/registry/registry_api.h"

namespace tools::control_host {

namespace registry = platform::registry;

bool publish_machine_registry(std::ostream& err, const std::string& what) {
  const registry::LONG result = registry::RegFlushKey(registry::HKEY_LOCAL_MACHINE);
  if (result == registry::ERROR_SUCCESS) return true;
  // A machine registry this process may not open holds nothing of its own to publish; the
  // refusal was told where it was met.
  if (result == registry::ERROR_ACCESS_DENIED) return true;
  err << "control-host: " << what << ": the machine registry's changes are saved, but other users"
      << " cannot see them yet (error " << result << ")\n";
  return false;
}

PublishingBuffer::int_type PublishingBuffer::overflow(int_type character) {
  if (traits_type::eq_int_type(character, traits_type::eof())) return traits_type::not_eof(0);
  line_ += traits_type::to_char_type(character);
  if (line_.back() == '\n' && !pass_line()) return traits_type::eof();
  return character;
}

int PublishingBuffer::sync() {
  if (!line_.empty() && !pass_line()) return -1;
  return target_->pubsync();
}

bool PublishingBuffer::pass_line() {
  // A failure is told on standard error; the line still says what the command did.
  publish_machine_registry(std::cerr, "output");
  const std::streamsize size = std::streamsize(line_.size());
  // Passed on at once: a line is only written once what it reports is published, and whoever
  // reads it may act on it (a script's next command, a signal).
  const bool passed = target_->sputn(line_.data(), size) == size && target_->pubsync() == 0;
  line_.clear();
  return passed;
}

PublishOnStop::PublishOnStop() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    throw std::system_error(errno, std::generic_category(), "cannot make a pipe");
  }
  quit_read_ = fds[0];
  quit_write_ = fds[1];
  watcher_ = std::thread(&PublishOnStop::watch, this);
}

PublishOnStop::~PublishOnStop() {
  close(quit_write_);  // the watcher's end of the pipe becomes readable: it stops
  watcher_.join();
  close(quit_read_);
}

void PublishOnStop::watch() {
  pollfd watched[] = {{signals_.wake_fd(), POLLIN, 0}, {quit_read_, POLLIN, 0}};
  for (;;) {
    if (poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (signals_.arrived()) break;
    if (watched[1].revents != 0) return;
  }
  const int number = signals_.arrived_signal();
  // Publishing can wait for another process's copy: a second stop signal meanwhile ends the
  // process at once, as if none had been caught.
  signals_.stop_catching();
  publish_machine_registry(std::cerr, "stopping");
  // No stream is flushed here: the main thread may hold one's lock while it waits for its
  // input, and each line of output has been passed on whole already.
  platform::loop::end_by_signal_unflushed(number);
}

}  // namespace tools::control_host
