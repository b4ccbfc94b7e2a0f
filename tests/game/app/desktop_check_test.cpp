// Without a desktop the game says so in one line and ends with exit code 1, rather than the window
// system's abort: the check of the environment, and the game itself started without a display.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "platform/qt/application.h"

extern char** environ;

namespace callora {
namespace {

struct Environment {
  const char* name;
  std::map<std::string, std::string> variables;
  bool desktop;
};

const std::map<std::string, std::string>* current = nullptr;

const char* look_up(const char* name) {
  const auto found = current->find(name);
  return found == current->end() ? nullptr : found->second.c_str();
}

class MissingDesktopTest : public ::testing::TestWithParam<Environment> {};

TEST_P(MissingDesktopTest, ADisplayOrAPlatformPluginIsADesktop) {
  current = &GetParam().variables;
  const auto missing = platform::qt::missing_desktop("callora", look_up);
  EXPECT_EQ(!missing.has_value(), GetParam().desktop);
  if (missing) {
    EXPECT_EQ(missing->find('\n'), std::string::npos) << "one line";
    EXPECT_TRUE(missing->starts_with("callora needs a desktop")) << *missing;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Environments, MissingDesktopTest,
    ::testing::Values(Environment{"Nothing", {}, false},
                      Environment{"EmptyDisplay", {{"DISPLAY", ""}}, false},
                      Environment{
                          "OtherVariablesOnly", {{"HOME", "/root"}, {"TERM", "xterm"}}, false},
                      Environment{"X", {{"DISPLAY", ":0"}}, true},
                      Environment{"Wayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, true},
                      Environment{"PlatformPlugin", {{"QT_QPA_PLATFORM", "offscreen"}}, true}),
    [](const ::testing::TestParamInfo<Environment>& info) { return std::string(info.param.name); });

// The game itself, started over a connection without a display: one line, exit code 1.
TEST(DesktopCheckProcessTest, TheGameWithoutADisplaySaysSoAndExitsWithOne) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    if (variable.starts_with("DISPLAY=") || variable.starts_with("WAYLAND_DISPLAY=") ||
        variable.starts_with("QT_QPA_PLATFORM=")) {
      continue;
    }
    environment.push_back(variable);
  }
  std::vector<char*> envp;
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);

  int errors[2];
  ASSERT_EQ(::pipe2(errors, O_CLOEXEC), 0);
  std::string program = CALLORA_PROGRAM;
  char* argv[] = {program.data(), nullptr};
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::dup2(errors[1], STDERR_FILENO);
    ::execve(program.c_str(), argv, envp.data());
    ::_exit(127);
  }
  ::close(errors[1]);
  std::string said;
  char buffer[512];
  for (ssize_t got; (got = ::read(errors[0], buffer, sizeof buffer)) > 0;) said.append(buffer, got);
  ::close(errors[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);

  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status) << ": " << said;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
  EXPECT_TRUE(said.starts_with("callora needs a desktop")) << said;
}

}  // namespace
}  // namespace callora
