// Without a desktop the game says so in one line and ends with exit code 1, rather than the window
// system's abort: the check of the environment, of the displays it names (sockets of the test's
// own: one that answers, ones that refuse, none at all) and of the toolkit's plugins for them, and
// the game itself started without a display, with one that is not there and with a screen that
// its X server (Xvfb) does not have.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/qt/desktop_check.h"
#include "tests/support/x_server.h"

extern char** environ;

namespace callora {
namespace {

// A display number with no X server's socket behind it.
int free_x_display() {
  int number = 700;
  while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) ++number;
  return number;
}

// Sockets for the displays of the cases, and the toolkit's platform plugins as files, in a
// directory of the test's own, gone with it:
// - wayland-answers: a listening socket (nothing accepts, but a connection is made);
// - wayland-bound: bound but not listening, as a compositor that has not started to listen;
// - wayland-left: the socket file of a compositor that has gone;
// - a TCP port on 127.0.0.1, bound but not listening, as the X display 127.0.0.1:(port - 6000);
// - plugin directories: all/platforms with the X and both Wayland plugins, generic/platforms with
//   the X and the generic Wayland plugin, bare/platforms with none.
class Sockets {
 public:
  Sockets() {
    char pattern[] = "/tmp/desktop-check-XXXXXX";
    directory_ = ::mkdtemp(pattern);
    const std::map<std::string, std::vector<std::string>> plugins{
        {"all", {"libqxcb.so", "libqwayland-generic.so", "libqwayland-egl.so"}},
        {"generic", {"libqxcb.so", "libqwayland-generic.so"}},
        {"bare", {}}};
    for (const auto& [name, files] : plugins) {
      std::filesystem::create_directories(directory_ + "/" + name + "/platforms");
      for (const std::string& file : files) {
        std::ofstream(directory_ + "/" + name + "/platforms/" + file) << "plugin";
      }
    }
    answers_ = unix_socket("wayland-answers", true);
    bound_ = unix_socket("wayland-bound", false);
    ::close(unix_socket("wayland-left", false));
    tcp_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(tcp_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        ::getsockname(tcp_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      tcp_port_ = ntohs(address.sin_port);
    }
  }
  ~Sockets() {
    for (const int socket : {answers_, bound_, tcp_}) ::close(socket);
    std::filesystem::remove_all(directory_);
  }
  Sockets(const Sockets&) = delete;
  Sockets& operator=(const Sockets&) = delete;

  const std::string& directory() const { return directory_; }
  int tcp_port() const { return tcp_port_; }

 private:
  int unix_socket(const char* name, bool listening) const {
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = directory_ + "/" + name;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
    if (listening) {
      EXPECT_EQ(::listen(socket, 4), 0);
    }
    return socket;
  }

  std::string directory_;
  int answers_ = -1;
  int bound_ = -1;
  int tcp_ = -1;
  int tcp_port_ = 0;
};

// An environment, its values with "{dir}" (the sockets' directory), "{free}" (an X display number
// with no server) and "{tcp}" (the refusing port's X display number) filled in; and what the check
// says: nothing (a desktop), or a line holding each of `said`. The toolkit's own plugins are in
// `toolkit_plugins`.
struct Environment {
  const char* name;
  std::map<std::string, std::string> variables;
  std::vector<std::string> said;
  std::string toolkit_plugins = "{dir}/all";

  friend void PrintTo(const Environment& environment, std::ostream* out) {
    *out << environment.name;
  }
};

std::string filled(std::string text, const Sockets& sockets) {
  const std::map<std::string, std::string> fills{
      {"{dir}", sockets.directory()},
      {"{free}", std::to_string(free_x_display())},
      {"{tcp}", std::to_string(sockets.tcp_port() - 6000)}};
  for (const auto& [mark, value] : fills) {
    for (std::size_t at; (at = text.find(mark)) != std::string::npos;) {
      text.replace(at, mark.size(), value);
    }
  }
  return text;
}

std::map<std::string, std::string> current;

const char* look_up(const char* name) {
  const auto found = current.find(name);
  return found == current.end() ? nullptr : found->second.c_str();
}

class MissingDesktopTest : public ::testing::TestWithParam<Environment> {
 protected:
  Sockets sockets;
};

TEST_P(MissingDesktopTest, ADisplayThatAnswersOrAPlatformPluginIsADesktop) {
  ASSERT_GT(sockets.tcp_port(), 6000);
  current.clear();
  for (const auto& [name, value] : GetParam().variables) current[name] = filled(value, sockets);
  const auto missing = platform::qt::missing_desktop("callora", look_up,
                                                     filled(GetParam().toolkit_plugins, sockets));
  ASSERT_EQ(missing.has_value(), !GetParam().said.empty()) << missing.value_or("");
  if (!missing) return;
  EXPECT_EQ(missing->find('\n'), std::string::npos) << "one line";
  EXPECT_TRUE(missing->starts_with("callora ")) << *missing;
  for (const std::string& part : GetParam().said) {
    EXPECT_NE(missing->find(filled(part, sockets)), std::string::npos)
        << "without \"" << filled(part, sockets) << "\": " << *missing;
  }
}

const std::string kNoDesktop = "callora needs a desktop to show its windows on";
const std::string kUnreached = "callora cannot reach a display to show its windows on: ";
const std::string kRefused = "(Connection refused)";
const std::string kNoFile = "(No such file or directory)";
const std::map<std::string, std::string> kRuntime{{"XDG_RUNTIME_DIR", "{dir}"}};

std::map<std::string, std::string> with_runtime(std::map<std::string, std::string> variables) {
  variables.insert(kRuntime.begin(), kRuntime.end());
  return variables;
}

INSTANTIATE_TEST_SUITE_P(
    Environments, MissingDesktopTest,
    ::testing::Values(
        Environment{"Nothing", {}, {kNoDesktop}},
        Environment{"EmptyDisplay", {{"DISPLAY", ""}}, {kNoDesktop}},
        Environment{"OtherVariablesOnly", {{"HOME", "/root"}, {"TERM", "xterm"}}, {kNoDesktop}},
        Environment{"PlatformPlugin", {{"QT_QPA_PLATFORM", "offscreen"}}, {}},
        Environment{"PlatformPluginBesideAnAbsentX",
                    {{"QT_QPA_PLATFORM", "offscreen"}, {"DISPLAY", ":{free}"}},
                    {}},
        // X: no server on the display, a port that refuses.
        Environment{"XWithNoServer",
                    {{"DISPLAY", ":{free}"}},
                    {kUnreached +
                     "the X display \":{free}\" (DISPLAY): nothing answers at "
                     "/tmp/.X11-unix/X{free} " +
                     kNoFile}},
        Environment{"XRefusedOverTcp",
                    {{"DISPLAY", "127.0.0.1:{tcp}"}},
                    {"the X display \"127.0.0.1:{tcp}\" (DISPLAY)", kRefused}},
        Environment{"XNotADisplayName", {{"DISPLAY", "nonsense"}}, {"not an X display's name"}},
        // Wayland: the compositor's socket in XDG_RUNTIME_DIR, or by its path.
        Environment{"Wayland", with_runtime({{"WAYLAND_DISPLAY", "wayland-answers"}}), {}},
        Environment{"WaylandByPath", {{"WAYLAND_DISPLAY", "{dir}/wayland-answers"}}, {}},
        Environment{"WaylandBoundNotListening",
                    with_runtime({{"WAYLAND_DISPLAY", "wayland-bound"}}),
                    {kUnreached +
                     "the Wayland display \"wayland-bound\" (WAYLAND_DISPLAY): "
                     "nothing answers at {dir}/wayland-bound " +
                     kRefused}},
        Environment{"WaylandSocketLeftBehind",
                    with_runtime({{"WAYLAND_DISPLAY", "wayland-left"}}),
                    {"{dir}/wayland-left " + kRefused}},
        Environment{"WaylandWithNoSocket",
                    with_runtime({{"WAYLAND_DISPLAY", "wayland-none"}}),
                    {"{dir}/wayland-none " + kNoFile}},
        Environment{"WaylandWithoutRuntimeDirectory",
                    {{"WAYLAND_DISPLAY", "wayland-answers"}},
                    {"XDG_RUNTIME_DIR, where its socket is, is not set"}},
        // Both named: one that answers is enough; else both are said.
        Environment{"AbsentXBesideWayland",
                    with_runtime({{"DISPLAY", ":{free}"}, {"WAYLAND_DISPLAY", "wayland-answers"}}),
                    {}},
        Environment{"NeitherAnswers",
                    with_runtime({{"DISPLAY", ":{free}"}, {"WAYLAND_DISPLAY", "wayland-left"}}),
                    {"\":{free}\" (DISPLAY)", "; the Wayland display \"wayland-left\""}},
        // The platform plugins asked for decide which displays count.
        Environment{
            "XAskedForWithOnlyWayland",
            with_runtime({{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-answers"}}),
            {kUnreached + "no X display is named (DISPLAY is not set)"}},
        Environment{"WaylandAskedForByDefaultName",
                    with_runtime({{"QT_QPA_PLATFORM", "wayland"}}),
                    {"the Wayland display \"wayland-0\" (the default): nothing answers at "
                     "{dir}/wayland-0 " +
                     kNoFile}},
        Environment{"WaylandThenX",
                    with_runtime({{"QT_QPA_PLATFORM", "wayland-egl;xcb:nograb"},
                                  {"DISPLAY", ":{free}"},
                                  {"WAYLAND_DISPLAY", "wayland-answers"}}),
                    {}},
        // A display that answers counts with the toolkit's plugin for it, wherever the toolkit
        // looks for it.
        Environment{"WaylandWithoutItsPlugin",
                    with_runtime({{"WAYLAND_DISPLAY", "wayland-answers"}}),
                    {"callora cannot use a display to show its windows on: the Wayland display "
                     "\"wayland-answers\" (WAYLAND_DISPLAY): it answers, but the toolkit's plugin "
                     "for it (libqwayland-generic.so, package qt6-wayland) is not in "
                     "{dir}/bare/platforms"},
                    "{dir}/bare"},
        Environment{"WaylandEglAskedForWithoutItsPlugin",
                    with_runtime({{"QT_QPA_PLATFORM", "wayland-egl"},
                                  {"WAYLAND_DISPLAY", "wayland-answers"}}),
                    {"(libqwayland-egl.so, package qt6-wayland) is not in {dir}/generic/platforms"},
                    "{dir}/generic"},
        Environment{"WaylandPluginOnThePluginPath",
                    with_runtime({{"WAYLAND_DISPLAY", "wayland-answers"},
                                  {"QT_PLUGIN_PATH", "{dir}/nowhere::{dir}/generic"}}),
                    {},
                    "{dir}/bare"},
        Environment{"WaylandPluginInThePlatformPluginPath",
                    with_runtime({{"WAYLAND_DISPLAY", "wayland-answers"},
                                  {"QT_QPA_PLATFORM_PLUGIN_PATH", "{dir}/all/platforms"}}),
                    {},
                    "{dir}/bare"},
        Environment{"WaylandPluginLookedForEverywhere",
                    with_runtime({{"WAYLAND_DISPLAY", "wayland-answers"},
                                  {"QT_PLUGIN_PATH", "{dir}/nowhere"},
                                  {"QT_QPA_PLATFORM_PLUGIN_PATH", "{dir}/elsewhere"}}),
                    {"is not in {dir}/elsewhere or {dir}/nowhere/platforms or "
                     "{dir}/bare/platforms"},
                    "{dir}/bare"},
        Environment{"HandedOverWaylandWithoutItsPlugin",
                    {{"WAYLAND_DISPLAY", "wayland-answers"}, {"WAYLAND_SOCKET", "3"}},
                    {"(libqwayland-generic.so, package qt6-wayland)"},
                    "{dir}/bare"},
        Environment{"NeitherAnswersNorHasItsPlugin",
                    with_runtime({{"DISPLAY", ":{free}"}, {"WAYLAND_DISPLAY", "wayland-answers"}}),
                    {kUnreached + "the X display \":{free}\"",
                     "; the Wayland display \"wayland-answers\" (WAYLAND_DISPLAY): it answers, "
                     "but the toolkit's plugin"},
                    "{dir}/bare"}),
    [](const ::testing::TestParamInfo<Environment>& info) { return std::string(info.param.name); });

// The game itself, its environment without any display but `extra`: what it wrote to standard
// error, and how it ended.
struct Ran {
  std::string said;
  int status = 0;
};

Ran run_game(const std::vector<std::string>& extra) {
  std::vector<std::string> environment = extra;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    if (variable.starts_with("DISPLAY=") || variable.starts_with("WAYLAND_DISPLAY=") ||
        variable.starts_with("WAYLAND_SOCKET=") || variable.starts_with("QT_QPA_PLATFORM=") ||
        variable.starts_with("XDG_RUNTIME_DIR=")) {
      continue;
    }
    environment.push_back(variable);
  }
  std::vector<char*> envp;
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);

  Ran ran;
  int errors[2];
  if (::pipe2(errors, O_CLOEXEC) != 0) return ran;
  std::string program = CALLORA_PROGRAM;
  char* argv[] = {program.data(), nullptr};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(errors[1], STDERR_FILENO);
    ::execve(program.c_str(), argv, envp.data());
    ::_exit(127);
  }
  ::close(errors[1]);
  char buffer[512];
  for (ssize_t got; (got = ::read(errors[0], buffer, sizeof buffer)) > 0;) {
    ran.said.append(buffer, got);
  }
  ::close(errors[0]);
  EXPECT_EQ(::waitpid(pid, &ran.status, 0), pid);
  return ran;
}

void expect_one_line_and_exit_code_one(const Ran& ran, const std::string& starting) {
  ASSERT_TRUE(WIFEXITED(ran.status))
      << "killed by signal " << WTERMSIG(ran.status) << ": " << ran.said;
  EXPECT_EQ(WEXITSTATUS(ran.status), 1);
  ASSERT_FALSE(ran.said.empty());
  EXPECT_EQ(ran.said.find('\n'), ran.said.size() - 1) << "one line: " << ran.said;
  EXPECT_TRUE(ran.said.starts_with(starting)) << ran.said;
}

TEST(DesktopCheckProcessTest, TheGameWithoutADisplaySaysSoAndExitsWithOne) {
  expect_one_line_and_exit_code_one(run_game({}), kNoDesktop);
}

// An X display forwarded over SSH that has gone, a compositor that has gone: the toolkit would
// abort; the game names the display and why in one line.
TEST(DesktopCheckProcessTest, TheGameOnADisplayThatIsNotThereSaysWhichAndExitsWithOne) {
  const std::string absent_x = ":" + std::to_string(free_x_display());
  const Ran on_x = run_game({"DISPLAY=" + absent_x});
  expect_one_line_and_exit_code_one(
      on_x, kUnreached + "the X display \"" + absent_x + "\" (DISPLAY): nothing answers at ");

  const Sockets sockets;
  const Ran on_wayland =
      run_game({"WAYLAND_DISPLAY=wayland-left", "XDG_RUNTIME_DIR=" + sockets.directory()});
  expect_one_line_and_exit_code_one(on_wayland,
                                    kUnreached + "the Wayland display \"wayland-left\"");
  EXPECT_NE(on_wayland.said.find(kRefused), std::string::npos) << on_wayland.said;
}

// A screen the running X server does not have: the toolkit would abort; the game names the display
// and the screen.
TEST(DesktopCheckProcessTest, TheGameOnAScreenTheServerLacksSaysWhichAndExitsWithOne) {
  if (!test_support::on_path("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  const test_support::XServer server;
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  const std::string display = server.display() + ".1";
  expect_one_line_and_exit_code_one(run_game({"DISPLAY=" + display}),
                                    kUnreached + "the X display \"" + display +
                                        "\" (DISPLAY): the X server there has no screen 1\n");
}

}  // namespace
}  // namespace callora
