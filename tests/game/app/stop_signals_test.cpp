// The game ends on each stop signal as it ends on "Quit": the program, offscreen with the audio
// library's dummy driver, at the menu and on a board, gets SIGTERM, SIGINT or SIGHUP, and within
// two seconds its loop has ended and its windows, audio device and application are gone; then
// (its leak check passed when it runs under the sanitizers) the process ends by that very signal,
// so that a script that started it sees it killed by the signal and stops too. The game itself,
// signalled as soon as it catches the signals (still starting), ends the same way. Of two signals,
// the first is the one it ends by.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace callora {
namespace {

using namespace std::chrono_literals;

// How long the program may take to end once signalled.
constexpr auto kEndWithin = 2s;
// How long a program may take to get ready on a loaded machine (a sanitizer build starting Qt).
constexpr auto kReadyWithin = 120s;

struct Case {
  const char* name;
  const char* program;  // the game itself or the driver that takes it to a board
  const char* where;    // the driver's argument; none for the game
  int signal;
};

// The program under test, its standard output on a pipe. The driver says when it is ready and when
// it has ended; the game is waited for until it catches all three stop signals (from then on they
// end it, however far it has started).
class Child {
 public:
  explicit Child(const Case& run) {
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0) return;
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string variable = *entry;
      if (variable.starts_with("QT_QPA_PLATFORM=") || variable.starts_with("SDL_AUDIODRIVER=")) {
        continue;
      }
      environment.push_back(variable);
    }
    environment.push_back("QT_QPA_PLATFORM=offscreen");
    environment.push_back("SDL_AUDIODRIVER=dummy");
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string program = run.program;
    std::string where = run.where != nullptr ? run.where : "";
    std::vector<char*> argv{program.data()};
    if (!where.empty()) argv.push_back(where.data());
    argv.push_back(nullptr);

    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(output[1], STDOUT_FILENO);
      // Whatever the test was started with, the program starts with the signals at their default.
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      for (const int signal : {SIGTERM, SIGINT, SIGHUP}) ::signal(signal, SIG_DFL);
      ::execve(program.c_str(), argv.data(), envp.data());
      ::_exit(127);
    }
    ::close(output[1]);
    output_ = output[0];
    if (pid_ > 0) pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
  }

  ~Child() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) ::close(output_);
    if (pidfd_ >= 0) ::close(pidfd_);
  }

  bool started() const { return pid_ > 0 && pidfd_ >= 0; }
  pid_t pid() const { return pid_; }

  // Waits at most `limit` for the driver's line `wanted`.
  template <class Duration>
  ::testing::AssertionResult read_line(const std::string& wanted, Duration limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd watched{output_, POLLIN, 0};
      const int ready = ::poll(&watched, 1, static_cast<int>(left.count()));
      if (ready <= 0) continue;
      char byte = 0;
      if (::read(output_, &byte, 1) <= 0) {
        return ::testing::AssertionFailure() << "the output ended before \"" << wanted << "\"";
      }
      if (byte != '\n') {
        line_ += byte;
        continue;
      }
      const bool found = line_ == wanted;
      line_.clear();
      if (found) return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no \"" << wanted << "\" in time";
  }

  // Waits until the program catches the three stop signals (its /proc status shows them).
  ::testing::AssertionResult catch_stop_signals() {
    const unsigned long long wanted =
        (1ULL << (SIGTERM - 1)) | (1ULL << (SIGINT - 1)) | (1ULL << (SIGHUP - 1));
    const auto deadline = std::chrono::steady_clock::now() + kReadyWithin;
    while (std::chrono::steady_clock::now() < deadline) {
      std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
      std::string line;
      while (std::getline(status, line)) {
        if (!line.starts_with("SigCgt:")) continue;
        const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
        if ((caught & wanted) == wanted) return ::testing::AssertionSuccess();
      }
      std::this_thread::sleep_for(10ms);
    }
    return ::testing::AssertionFailure() << "the stop signals are not caught";
  }

  // Whether the program ended within `limit`; reaps it then.
  bool ended_within(std::chrono::milliseconds limit) {
    pollfd watched{pidfd_, POLLIN, 0};
    int ready = 0;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    do {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      ready = ::poll(&watched, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
    } while (ready < 0 && errno == EINTR);
    if (ready != 1) return false;
    reaped_ = ::waitpid(pid_, &status_, 0) == pid_;
    return reaped_;
  }
  int status() const { return status_; }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  int pidfd_ = -1;
  int status_ = 0;
  bool reaped_ = false;
  std::string line_;
};

// The program ended cleanly, then by the signal it was sent: killed by it, not exited.
void expect_ended_by(int status, int signal) {
  EXPECT_TRUE(WIFSIGNALED(status))
      << "exited with code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  if (WIFSIGNALED(status)) {
    EXPECT_EQ(WTERMSIG(status), signal);
  }
}

// One run of the driver: brought to where the case wants it, signalled. Whether it ended in time;
// it must end cleanly in any case.
bool ends_in_time(const Case& run) {
  Child child(run);
  EXPECT_TRUE(child.started());
  if (!child.started()) return false;
  const ::testing::AssertionResult ready = child.read_line("ready", kReadyWithin);
  EXPECT_TRUE(ready);
  if (!ready) return false;
  EXPECT_EQ(::kill(child.pid(), run.signal), 0);
  const auto sent = std::chrono::steady_clock::now();
  const bool in_time = child.read_line("ended", kEndWithin);
  if (!in_time && !child.read_line("ended", 30s)) {
    ADD_FAILURE() << "not ended 30 s after the signal";
    return false;
  }
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - sent);
  if (!child.ended_within(60s)) {
    ADD_FAILURE() << "no exit 60 s after the program ended";
    return false;
  }
  expect_ended_by(child.status(), run.signal);
  if (!in_time) std::cerr << "ended " << took.count() << " ms after the signal\n";
  return in_time;
}

class StopSignalsProcessTest : public ::testing::TestWithParam<Case> {};

// A program that does end, but late, is given a second run: a machine loaded with other builds
// can hold up a sanitizer build's ending beyond the limit once.
TEST_P(StopSignalsProcessTest, TheProgramEndsCleanlyAndPromptly) {
  const Case& run = GetParam();
  if (run.where == nullptr) {
    // The game itself, still starting: it ends once its loop runs, however long its start takes.
    Child child(run);
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.catch_stop_signals());
    ASSERT_EQ(::kill(child.pid(), run.signal), 0);
    ASSERT_TRUE(child.ended_within(kReadyWithin)) << "still running (killed)";
    expect_ended_by(child.status(), run.signal);
    return;
  }
  bool in_time = ends_in_time(run);
  if (!in_time && !HasFailure()) in_time = ends_in_time(run);
  EXPECT_TRUE(in_time) << "ended later than " << kEndWithin.count() << " s after the signal";
}

// Ctrl+C and then a SIGTERM (a terminal closing, a service manager) while the game is held in a
// pause: it ends by the first (130 in a shell), however soon the second follows, once the program
// has taken the first. Before that, nothing can say which is first: the kernel hands a signal sent
// to a process to any of its threads that does not block it, and a thread that has taken one may
// wait for a processor for any time before its handler runs (seconds, on a loaded machine), while
// the second is taken and handled by another thread; two signals pending together are even taken
// lowest number first, not in the order they came. So the second is sent once the program says
// it has marked the first.
TEST(StopSignalsTogetherTest, TheGameEndsByTheFirstOfTwoSignals) {
  Child child(Case{"Pausing_SIGINT_SIGTERM", SIGNAL_DRIVER_PROGRAM, "pausing", SIGINT});
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(child.read_line("ready", kReadyWithin));
  ASSERT_EQ(::kill(child.pid(), SIGINT), 0);
  ASSERT_TRUE(child.read_line("signalled", 30s));
  ASSERT_EQ(::kill(child.pid(), SIGTERM), 0);
  ASSERT_TRUE(child.read_line("ended", 30s));
  ASSERT_TRUE(child.ended_within(60s));
  expect_ended_by(child.status(), SIGINT);
}

// Names the case in the test's output.
void PrintTo(const Case& run, std::ostream* out) {
  *out << run.name;
}

constexpr const char* kGame = CALLORA_PROGRAM;
constexpr const char* kDriver = SIGNAL_DRIVER_PROGRAM;

INSTANTIATE_TEST_SUITE_P(
    EverySignalAtTheMenuAndOnABoard, StopSignalsProcessTest,
    ::testing::Values(Case{"GameStarting_SIGTERM", kGame, nullptr, SIGTERM},
                      Case{"GameStarting_SIGINT", kGame, nullptr, SIGINT},
                      Case{"GameStarting_SIGHUP", kGame, nullptr, SIGHUP},
                      Case{"Menu_SIGTERM", kDriver, "menu", SIGTERM},
                      Case{"Menu_SIGINT", kDriver, "menu", SIGINT},
                      Case{"Menu_SIGHUP", kDriver, "menu", SIGHUP},
                      Case{"Board_SIGTERM", kDriver, "SmallPictureFrame", SIGTERM},
                      Case{"Board_SIGINT", kDriver, "SmallPictureFrame", SIGINT},
                      Case{"Board_SIGHUP", kDriver, "SmallPictureFrame", SIGHUP}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace callora
