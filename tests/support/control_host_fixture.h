// control-host run as a user runs it, for end-to-end tests: a fresh registry in a temporary
// directory for each test, the program run headless with its arguments, a script on standard
// input and extra environment settings, and what it printed and returned.
// The including test target defines CONTROL_HOST_PROGRAM, the path of the program.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/com/registry_sandbox.h"

namespace test_support {

struct HostRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

inline std::string read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

inline std::vector<std::string> read_lines(const std::string& path) {
  std::ifstream file(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

class ControlHostFixture : public ::testing::Test {
 protected:
  // Runs control-host with the arguments (quoted for the shell by the caller) and `input` on
  // standard input; `environment` ("NAME=value ...") is set for the program alone.
  HostRun host(const std::string& arguments, const std::string& input = "",
               const std::string& environment = "") {
    std::ofstream(path("stdin.txt"), std::ios::binary) << input;
    // Headless whatever the machine has: no window may wait for a user here.
    const std::string command = "QT_QPA_PLATFORM=offscreen " + environment + " '" +
                                std::string(CONTROL_HOST_PROGRAM) + "' " + arguments + " < '" +
                                path("stdin.txt") + "' > '" + path("stdout.txt") + "' 2> '" +
                                path("stderr.txt") + "'";
    const int status = std::system(command.c_str());
    HostRun run;
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = read_file(path("stdout.txt"));
    run.err = read_file(path("stderr.txt"));
    // The program wrote the stores behind this process's back: read them afresh.
    platform::registry::ReopenProcessRegistry();
    return run;
  }
  // Runs a script of container commands.
  HostRun script(const std::string& text) { return host("run", text); }
  // A file in the test's temporary directory.
  std::string path(const std::string& name) const { return sandbox_.directory() + "/" + name; }

  RegistrySandbox sandbox_;
};

}  // namespace test_support
