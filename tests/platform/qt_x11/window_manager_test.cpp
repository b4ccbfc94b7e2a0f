// Whether a window manager runs, asked of a real X server (Xvfb) with and without one (openbox):
// the answer decides whether a window maximizes itself. And the check for a desktop, which
// connects to the X server, while it runs and once it is gone. Skipped where Xvfb is not
// installed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/qt/desktop_check.h"
#include "platform/qt/window_manager.h"

namespace platform::qt {
namespace {

using namespace std::chrono_literals;

bool on_path(const char* program) {
  const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// Starts `argv` in a child of its own, its error output discarded.
pid_t spawn(const char* const argv[]) {
  const pid_t child = fork();
  if (child == 0) {
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDERR_FILENO);
    execvp(argv[0], const_cast<char* const*>(argv));
    _exit(127);
  }
  return child;
}

void stop(pid_t child, int signal_number) {
  kill(child, signal_number);
  waitpid(child, nullptr, 0);
}

// An X server on a display number of its own choosing.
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
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// Asks in a child process, which makes the one application a process may have.
bool asked_on(const std::string& display) {
  const pid_t child = fork();
  if (child == 0) {
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    int argc = 1;
    char name[] = "window_manager_test";
    char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);
    _exit(window_manager_present() ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << "the probe failed: " << status;
  return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

// Asks until the answer is `expected` or five seconds have passed.
bool becomes(const std::string& display, bool expected) {
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (asked_on(display) != expected) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(100ms);
  }
  return true;
}

TEST(WindowManager, IsSeenWhileItRunsAndNotOnceItIsKilled) {
  if (!on_path("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  XServer server;
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  EXPECT_FALSE(asked_on(server.display())) << "a bare X server has no window manager";

  if (!on_path("openbox")) GTEST_SKIP() << "openbox is not installed";
  setenv("DISPLAY", server.display().c_str(), 1);
  const char* const argv[] = {"openbox", nullptr};
  const pid_t manager = spawn(argv);
  EXPECT_TRUE(becomes(server.display(), true)) << "openbox runs";
  // Killed, it leaves its entry on the root window behind, naming a window that has gone.
  stop(manager, SIGKILL);
  EXPECT_TRUE(becomes(server.display(), false)) << "openbox was killed";
}

TEST(DesktopCheck, AnXServerIsADesktopWhileItRuns) {
  if (!on_path("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  static std::string display;
  const auto environment = [](const char* name) -> const char* {
    return std::string_view(name) == "DISPLAY" ? display.c_str() : nullptr;
  };
  {
    XServer server;
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    display = server.display();
    EXPECT_EQ(missing_desktop("callora", environment), std::nullopt);
  }
  const auto gone = missing_desktop("callora", environment);
  ASSERT_TRUE(gone.has_value());
  EXPECT_NE(gone->find("the X display \"" + display + "\" (DISPLAY): nothing answers at"),
            std::string::npos)
      << *gone;
}

}  // namespace
}  // namespace platform::qt
