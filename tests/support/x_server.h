// An X server of a test's own (Xvfb) on a display number it chooses, for as long as the object
// lives; and the small process helpers it is made with.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace test_support {

inline bool on_path(const char* program) {
  const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// Starts `argv` in a child of its own, its error output discarded.
inline pid_t spawn(const char* const argv[]) {
  const pid_t child = fork();
  if (child == 0) {
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDERR_FILENO);
    execvp(argv[0], const_cast<char* const*>(argv));
    _exit(127);
  }
  return child;
}

inline void stop(pid_t child, int signal_number) {
  kill(child, signal_number);
  waitpid(child, nullptr, 0);
}

// An X server with one screen (screen 0), on a display number of its own choosing; `display()` is
// empty when it did not start.
class XServer {
 public:
  XServer() {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return;
    const std::string fd = std::to_string(pipe_ends[1]);
    // Kept as it is when its last client goes (-noreset), as a desktop's server is: what a
    // killed window manager leaves on the root window stays there.
    const char* const argv[] = {"Xvfb", "-noreset",   "-displayfd", fd.c_str(), "-screen",
                                "0",    "800x600x24", "-nolisten",  "tcp",      nullptr};
    pid_ = spawn(argv);
    close(pipe_ends[1]);
    char number[16] = {};
    const ssize_t got = read(pipe_ends[0], number, sizeof number - 1);
    close(pipe_ends[0]);
    if (got > 0) display_ = ":" + std::string(number, number + got - (number[got - 1] == '\n'));
  }
  ~XServer() {
    if (pid_ > 0) stop(pid_, SIGTERM);
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace test_support
