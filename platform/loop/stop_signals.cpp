#include "platform/loop/stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace platform::loop {

namespace {

constexpr std::array<int, 3> kStopSignals = {SIGTERM, SIGINT, SIGHUP};

// What the handler touches: lock-free atomics only, so it is safe in a handler on any thread.
std::atomic<bool> stop_arrived{false};
std::atomic<int> first_stop_signal{0};
std::atomic<int> wake_write_fd{-1};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

// Whether an object is alive (the dispositions below are its).
std::atomic<bool> installed{false};
std::array<struct sigaction, kStopSignals.size()> previous_actions{};

void on_stop_signal(int number) {
  const int saved_errno = errno;
  int none = 0;
  first_stop_signal.compare_exchange_strong(none, number, std::memory_order_relaxed);
  stop_arrived.store(true, std::memory_order_relaxed);
  const int fd = wake_write_fd.load(std::memory_order_relaxed);
  if (fd >= 0) {
    // A full pipe already wakes its reader; the byte is only a wake-up.
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
  }
  errno = saved_errno;
}

[[noreturn]] void fail(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

StopSignals::StopSignals() {
  if (installed.exchange(true)) {
    throw std::logic_error("the stop signals are already caught by another object");
  }
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    installed = false;
    fail("cannot make the stop signals' pipe");
  }
  read_fd_ = fds[0];
  write_fd_ = fds[1];
  stop_arrived = false;
  first_stop_signal = 0;
  wake_write_fd = write_fd_;

  struct sigaction action {};
  action.sa_handler = on_stop_signal;
  // Other threads' system calls go on rather than fail with EINTR; the three signals do not
  // interrupt each other's handler.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int signal : kStopSignals) sigaddset(&action.sa_mask, signal);
  for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
    // A signal the program was started with ignored (`nohup`, a background job of a script)
    // stays ignored.
    if (::sigaction(kStopSignals[i], nullptr, &previous_actions[i]) != 0 ||
        (previous_actions[i].sa_handler != SIG_IGN &&
         ::sigaction(kStopSignals[i], &action, nullptr) != 0)) {
      const int error = errno;
      for (std::size_t j = 0; j < i; ++j)
        ::sigaction(kStopSignals[j], &previous_actions[j], nullptr);
      wake_write_fd = -1;
      ::close(read_fd_);
      ::close(write_fd_);
      installed = false;
      errno = error;
      fail("cannot catch the stop signals");
    }
  }
}

StopSignals::~StopSignals() {
  stop_catching();
  wake_write_fd = -1;
  ::close(read_fd_);
  ::close(write_fd_);
  installed = false;
}

void StopSignals::stop_catching() {
  for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
    ::sigaction(kStopSignals[i], &previous_actions[i], nullptr);
  }
}

bool StopSignals::arrived() const {
  return stop_arrived.load(std::memory_order_relaxed);
}

int StopSignals::arrived_signal() const {
  return first_stop_signal.load(std::memory_order_relaxed);
}

void end_by_signal(int number) {
  std::fflush(nullptr);
  end_by_signal_unflushed(number);
}

void end_by_signal_unflushed(int number) {
  ::signal(number, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, number);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(number);
  std::_Exit(128 + number);
}

}  // namespace platform::loop
