// Several processes at once, and a writer killed in the middle of large writes: the store stays
// whole, and every value reads as one complete write.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/registry/registry_stores.h"
#include "tests/platform/registry/temp_registry.h"
#include "tests/platform/registry_crash/value_pattern.h"

namespace platform::registry {
namespace {

using testing::check_pattern;
using testing::numbered;
using testing::TempRegistry;

// A worker process with REGISTRY_DIR set, its standard output on a pipe when asked.
pid_t spawn_worker(const std::string& directory, std::vector<std::string> arguments,
                   int* output = nullptr) {
  int pipe_ends[2] = {-1, -1};
  if (output && pipe(pipe_ends) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    if (output) {
      dup2(pipe_ends[1], STDOUT_FILENO);
      close(pipe_ends[0]);
      close(pipe_ends[1]);
    }
    setenv("REGISTRY_DIR", directory.c_str(), 1);
    std::vector<char*> argv;
    static char program[] = REGISTRY_WORKER_PATH;
    argv.push_back(program);
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    execv(program, argv.data());
    _exit(127);
  }
  if (output) {
    close(pipe_ends[1]);
    *output = pipe_ends[0];
  }
  return child;
}

int exit_code(pid_t child) {
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Reads `lines` lines of the worker's output; the last number it printed, or 0 at its end.
std::uint32_t read_progress(int output, int lines) {
  std::string text;
  char buffer[256];
  int seen = 0;
  while (seen < lines) {
    const ssize_t got = read(output, buffer, sizeof buffer);
    if (got <= 0) return 0;
    for (ssize_t i = 0; i < got; ++i) {
      if (buffer[i] == '\n') ++seen;
    }
    text.append(buffer, std::size_t(got));
  }
  const std::size_t end = text.rfind('\n');
  const std::size_t start = text.rfind('\n', end - 1);
  return std::uint32_t(std::stoul(text.substr(start == std::string::npos ? 0 : start + 1)));
}

class MultiProcessTest : public TempRegistry {};

TEST_F(MultiProcessTest, ConcurrentWritersLoseAndMixNothing) {
  constexpr int kWorkers = 4;
  constexpr int kRounds = 30;
  std::vector<pid_t> workers;
  for (int writer = 0; writer < kWorkers; ++writer) {
    workers.push_back(
        spawn_worker(directory(), {"concurrent", std::to_string(writer), std::to_string(kRounds)}));
  }
  for (pid_t worker : workers) EXPECT_EQ(exit_code(worker), 0);

  Registry registry(StoreLocations::in_directory(directory()));
  EXPECT_EQ(registry.stores().machine().check_integrity(), ERROR_SUCCESS);
  EXPECT_EQ(registry.stores().user().check_integrity(), ERROR_SUCCESS);
  for (int k = 0; k < 6; ++k) {
    const Root root = k % 2 ? Root::current_user : Root::local_machine;
    const std::string path = numbered("Shared\\Key", k) + "\\Leaf";
    std::vector<std::string> names;
    ASSERT_EQ(registry.list_values(root, path, names), ERROR_SUCCESS);
    EXPECT_EQ(names.size(), std::size_t(1 + kWorkers * kRounds)) << path;
    for (const std::string& name : names) {
      Value value;
      ASSERT_EQ(registry.query_value(root, path, name, value), ERROR_SUCCESS);
      EXPECT_TRUE(check_pattern(value.data.data(), value.data.size())) << path << " " << name;
    }
    std::vector<std::string> keys;
    ASSERT_EQ(registry.list_sub_keys(root, "Shared", keys), ERROR_SUCCESS);
    EXPECT_EQ(keys.size(), 3u);
  }
}

TEST_F(MultiProcessTest, ProcessesCreatingANewStoreAtOnceAllSucceed) {
  constexpr int kAttempts = 8;
  constexpr int kWorkers = 6;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string fresh = numbered(directory() + "/fresh", attempt);
    std::vector<pid_t> workers;
    for (int writer = 0; writer < kWorkers; ++writer) {
      workers.push_back(spawn_worker(fresh, {"concurrent", std::to_string(writer), "1"}));
    }
    for (pid_t worker : workers) EXPECT_EQ(exit_code(worker), 0) << "attempt " << attempt;
  }
}

TEST_F(MultiProcessTest, AWriterKilledMidWriteLeavesOnlyWholeValues) {
  constexpr int kRuns = 40;
  std::mt19937 random(20261214);
  std::uint32_t committed = 0;
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE(run);
    int output = -1;
    const pid_t writer = spawn_worker(directory(), {"crash"}, &output);
    ASSERT_GT(writer, 0);
    const std::uint32_t printed = read_progress(output, 1 + int(random() % 3));
    // A separate process has no virtual clock: a short random real delay moves the kill to a
    // different point of the writes that follow.
    usleep(useconds_t(random() % 20000));
    kill(writer, SIGKILL);
    const int code = exit_code(writer);
    close(output);
    ASSERT_EQ(code, 128 + SIGKILL) << "the writer stopped by itself";
    ASSERT_GT(printed, committed);
    committed = printed;

    Registry registry(StoreLocations::in_directory(directory()));
    ASSERT_EQ(registry.stores().machine().check_integrity(), ERROR_SUCCESS);
    Value sequence;
    ASSERT_EQ(registry.query_value(Root::local_machine, "Crash", "sequence", sequence),
              ERROR_SUCCESS);
    ASSERT_EQ(sequence.data.size(), 4u);
    std::uint32_t stored = 0;
    std::memcpy(&stored, sequence.data.data(), 4);
    EXPECT_GE(stored, committed) << "a committed write was lost";
    for (int k = 0; k < 3; ++k) {
      Value big;
      ASSERT_EQ(registry.query_value(Root::local_machine, "Crash", numbered("big", k), big),
                ERROR_SUCCESS);
      const auto stamp = check_pattern(big.data.data(), big.data.size());
      ASSERT_TRUE(stamp) << "big" << k << " is torn";
      EXPECT_TRUE(stamp->sequence == stored || stamp->sequence == stored + 1);
    }
    for (int chain = 0; chain < 4; ++chain) {
      const std::string path = numbered("Crash\\Chain", chain);
      if (registry.key_exists(Root::local_machine, path) == ERROR_SUCCESS) {
        EXPECT_EQ(registry.key_exists(Root::local_machine, path + "\\a\\b\\c\\d"), ERROR_SUCCESS)
            << "a chain was created in part";
      }
    }
  }
}

// Another user (uid 65534) reads the machine store in a loop while the owner's writers are
// killed mid-write again and again: every read answers, never access denied or an I/O error.
TEST_F(MultiProcessTest, AnotherUsersReadsGoOnWhileTheOwnersWritersAreKilled) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a reader as another user";
  ASSERT_EQ(chmod(directory().c_str(), 0755), 0);
  std::mt19937 random(20261215);
  const auto run_and_kill_writer = [&] {
    int output = -1;
    const pid_t writer = spawn_worker(directory(), {"crash"}, &output);
    if (writer <= 0) return false;
    const bool wrote = read_progress(output, 1 + int(random() % 3)) > 0;
    usleep(useconds_t(random() % 20000));
    kill(writer, SIGKILL);
    const int code = exit_code(writer);
    close(output);
    // As if the writer had died while writing the log's index header (too short a moment to hit
    // by chance): the next connection that may write the index rebuilds it. Then no writer for a
    // while, so the reader meets what the killed one left.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory())) {
      if (!entry.path().string().ends_with("-shm")) continue;
      const int index = open(entry.path().c_str(), O_WRONLY | O_CLOEXEC);
      const char zeros[136] = {};
      if (index >= 0 && pwrite(index, zeros, sizeof zeros, 0) != ssize_t(sizeof zeros))
        return false;
      if (index >= 0) close(index);
    }
    usleep(100000);
    return wrote && code == 128 + SIGKILL;
  };
  ASSERT_TRUE(run_and_kill_writer());
  // A writer killed so soon may not have published yet: the owner's next opening does, at once
  // when asked. The store and its values exist for the reader from here on.
  ReopenProcessRegistry();
  ASSERT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  ReopenProcessRegistry();

  int stop[2] = {-1, -1};
  ASSERT_EQ(pipe(stop), 0);
  const pid_t reader = fork();
  if (reader == 0) {
    close(stop[1]);
    constexpr uid_t kNobody = 65534;
    if (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
        setresuid(kNobody, kNobody, kNobody) != 0) {
      _exit(100);
    }
    setenv("REGISTRY_DIR", directory().c_str(), 1);
    ReopenProcessRegistry();
    int failures = 0;
    long reads = 0;
    for (pollfd watched{stop[0], POLLIN, 0}; poll(&watched, 1, 0) == 0; ++reads) {
      HKEY key = nullptr;
      std::uint32_t sequence = 0;
      DWORD size = sizeof sequence;
      LONG result = RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Crash", 0, KEY_READ, &key);
      if (result == ERROR_SUCCESS) {
        result = RegQueryValueEx(key, "sequence", nullptr, nullptr,
                                 reinterpret_cast<BYTE*>(&sequence), &size);
        RegCloseKey(key);
      }
      if (result != ERROR_SUCCESS && failures++ < 5) {
        std::fprintf(stderr, "read %ld answered %ld\n", reads, long(result));
      }
    }
    _exit(failures > 0 ? 1 : reads > 0 ? 0 : 2);
  }
  close(stop[0]);
  for (int run = 0; run < 20; ++run) EXPECT_TRUE(run_and_kill_writer()) << run;
  close(stop[1]);
  EXPECT_EQ(exit_code(reader), 0);
}

}  // namespace
}  // namespace platform::registry
