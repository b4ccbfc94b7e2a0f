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
#include "tests/support/x_server.h"

namespace platform::qt {
namespace {

using namespace std::chrono_literals;

using test_support::on_path;
using test_support::spawn;
using test_support::stop;
using test_support::XServer;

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

// An environment that names `display` as DISPLAY and nothing else.
std::string display;
const char* environment(const char* name) {
  return std::string_view(name) == "DISPLAY" ? display.c_str() : nullptr;
}

TEST(DesktopCheck, AnXServerIsADesktopWhileItRuns) {
  if (!on_path("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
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

// The server has screen 0 only: a name that asks for another screen, or a toolkit without its X
// plugin, cannot show a window there.
TEST(DesktopCheck, AScreenTheServerLacksOrAMissingXPluginIsNoDesktop) {
  if (!on_path("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  XServer server;
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  display = server.display() + ".0";
  EXPECT_EQ(missing_desktop("callora", environment), std::nullopt);

  display = server.display() + ".1";
  EXPECT_EQ(missing_desktop("callora", environment),
            "callora cannot reach a display to show its windows on: the X display \"" + display +
                "\" (DISPLAY): the X server there has no screen 1");

  display = server.display();
  char pattern[] = "/tmp/no-plugins-XXXXXX";
  const std::string plugins = mkdtemp(pattern);
  EXPECT_EQ(missing_desktop("callora", environment, plugins),
            "callora cannot use a display to show its windows on: the X display \"" + display +
                "\" (DISPLAY): it answers, but the toolkit's plugin for it (libqxcb.so, package "
                "qt6-qpa-plugins) is not in " +
                plugins + "/platforms");
  rmdir(plugins.c_str());
}

}  // namespace
}  // namespace platform::qt
