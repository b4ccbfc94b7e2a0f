// Publishing the machine store's copy beside the owner's calls: a flush waits for a copy as new as
// its call and for nothing else, the process's other calls go on meanwhile, and a fork never
// leaves its child a lock that the publisher held.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/registry/publisher.h"
#include "platform/registry/registry.h"
#include "tests/platform/registry/faulty_vfs.h"
#include "tests/platform/registry/temp_registry.h"

namespace platform::registry {
namespace {

using testing::add_bulk_to_machine_store;
using testing::FaultyVfs;
using testing::read_text;
using testing::set_text;
using testing::TempRegistry;

class PublishingTest : public TempRegistry {
 protected:
  // The mark of what the owner's store holds now.
  std::optional<Generation> committed() const {
    sqlite3* database = nullptr;
    std::optional<Generation> mark;
    if (sqlite3_open_v2(private_machine_file().c_str(), &database, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
      mark = generation_of(database);
    }
    sqlite3_close(database);
    return mark;
  }
};

// Waits up to `limit` for `child` to end; kills it if it has not. Its exit code, or -1.
int ended_within(pid_t child, std::chrono::seconds limit) {
  const auto give_up = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > give_up) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return -1;
    }
    usleep(1000);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Another of the owner's processes commits without pause: each flush is answered as soon as a
// copy holds what was committed at its call, rather than waiting for the store to be quiet.
TEST_F(PublishingTest, AFlushIsAnsweredWhileAnotherProcessKeepsCommitting) {
  // A store whose copy takes a while.
  ASSERT_EQ(add_bulk_to_machine_store(16), ERROR_SUCCESS);
  ASSERT_EQ(set_text(HKEY_LOCAL_MACHINE, "Software\\Mine", "start"), ERROR_SUCCESS);
  ASSERT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  const pid_t committer = fork();
  if (committer == 0) {
    ReopenProcessRegistry();
    for (int value = 0; value < 4000; ++value) {
      if (set_text(HKEY_LOCAL_MACHINE, "Software\\Theirs", std::to_string(value)) !=
          ERROR_SUCCESS) {
        _exit(1);
      }
      usleep(2000);
    }
    _exit(0);
  }
  // Waiting two seconds at most for the publishing lock: far more than a copy takes, far less
  // than the committer goes on.
  StoreLocations places = StoreLocations::in_directory(directory());
  places.busy_timeout = std::chrono::seconds(2);
  Registry flusher(places);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(flusher.set_string(Root::local_machine, "Software\\Mine", "", std::to_string(round)),
              ERROR_SUCCESS);
    const std::optional<Generation> at_call = committed();
    ASSERT_TRUE(at_call.has_value());
    EXPECT_EQ(flusher.flush(Root::local_machine), ERROR_SUCCESS);
    const std::optional<Generation> published = copy_generation(machine_file());
    ASSERT_TRUE(published.has_value());
    EXPECT_TRUE(published->holds(*at_call));
  }
  kill(committer, SIGKILL);
  waitpid(committer, nullptr, 0);
}

// While a flush waits for the publishing lock (held here, as another process's turn would), the
// process's other calls go on: no lock of the registry is held across the wait.
TEST_F(PublishingTest, OtherCallsOfTheProcessGoOnWhileAFlushWaits) {
  ASSERT_EQ(set_text(HKEY_LOCAL_MACHINE, "Software\\Mine", "flushed"), ERROR_SUCCESS);
  ASSERT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  ASSERT_EQ(set_text(HKEY_LOCAL_MACHINE, "Software\\Mine", "waiting"), ERROR_SUCCESS);
  const int lock = open((private_machine_file() + ".lock").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(flock(lock, LOCK_EX), 0);
  std::atomic<bool> flushed{false};
  LONG answer = ERROR_INVALID_HANDLE;
  std::thread flusher([&] {
    answer = RegFlushKey(HKEY_LOCAL_MACHINE);
    flushed = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  std::string text;
  EXPECT_EQ(read_text(HKEY_LOCAL_MACHINE, "Software\\Mine", text), ERROR_SUCCESS);
  EXPECT_EQ(text, "waiting");
  EXPECT_FALSE(flushed) << "the read waited for the flush";
  flock(lock, LOCK_UN);
  close(lock);
  flusher.join();
  EXPECT_EQ(answer, ERROR_SUCCESS);
  const std::optional<Generation> published = copy_generation(machine_file());
  ASSERT_TRUE(published.has_value());
  EXPECT_EQ(published, committed());
}

// A fork while the publisher is inside SQLite (here a read that the file layer below it holds a
// lock across) waits for it to come out, so the child finds no lock held by a thread it does not
// have, and opens the store itself.
TEST_F(PublishingTest, AForkLeavesTheChildNoLockThePublisherHeld) {
  FaultyVfs vfs;
  StoreLocations places = StoreLocations::in_directory(directory());
  places.vfs = FaultyVfs::kName;
  Registry registry(places);
  ASSERT_EQ(registry.set_string(Root::local_machine, "Software\\Forked", "", "before"),
            ERROR_SUCCESS);
  ASSERT_EQ(registry.flush(Root::local_machine), ERROR_SUCCESS);
  vfs.hold_a_read_of("registry-copy", std::chrono::milliseconds(300));
  ASSERT_EQ(registry.set_string(Root::local_machine, "Software\\Forked", "", "published"),
            ERROR_SUCCESS);
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!vfs.holding() && std::chrono::steady_clock::now() < give_up) usleep(1000);
  ASSERT_TRUE(vfs.holding()) << "the publisher read nothing";
  const pid_t child = fork();
  if (child == 0) {
    Registry own(places);
    std::string text;
    const bool read =
        own.query_string(Root::local_machine, "Software\\Forked", "", text) == ERROR_SUCCESS &&
        text == "published";
    _exit(read ? 0 : 1);
  }
  ASSERT_GT(child, 0);
  EXPECT_EQ(ended_within(child, std::chrono::seconds(10)), 0)
      << "the child hung on a lock the publisher held at the fork";
}

// What a file of the store looks like from outside: whether it is there, its size and when it
// was last changed.
struct FileState {
  bool exists = false;
  off_t size = 0;
  std::int64_t changed_ns = 0;

  bool operator==(const FileState&) const = default;
};

void PrintTo(const FileState& state, std::ostream* out) {
  *out << (state.exists ? "size " + std::to_string(state.size) + " changed at " +
                              std::to_string(state.changed_ns)
                        : std::string("missing"));
}

FileState state_of(const std::string& file) {
  struct stat status {};
  if (stat(file.c_str(), &status) != 0) return {};
  return {true, status.st_size,
          std::int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

// A program that only reads, opened again and again, writes nothing to any file of either store
// (not even an insert that is ignored, which would count up the keys' numbering).
TEST_F(PublishingTest, AProgramThatOnlyReadsWritesNoStoreFile) {
  ASSERT_EQ(set_text(HKEY_LOCAL_MACHINE, "Software\\Read", "machine"), ERROR_SUCCESS);
  ASSERT_EQ(set_text(HKEY_CURRENT_USER, "Software\\Read", "user"), ERROR_SUCCESS);
  ASSERT_EQ(set_text(HKEY_CLASSES_ROOT, "Read.Class", "class"), ERROR_SUCCESS);
  ReopenProcessRegistry();
  const std::string files[] = {private_machine_file(), private_machine_file() + "-wal",
                               machine_file(), user_file(), user_file() + "-wal"};
  std::vector<FileState> before;
  for (const std::string& file : files) before.push_back(state_of(file));
  for (int opening = 0; opening < 20; ++opening) {
    std::string text;
    ASSERT_EQ(read_text(HKEY_LOCAL_MACHINE, "Software\\Read", text), ERROR_SUCCESS);
    ASSERT_EQ(read_text(HKEY_CURRENT_USER, "Software\\Read", text), ERROR_SUCCESS);
    ASSERT_EQ(read_text(HKEY_CLASSES_ROOT, "Read.Class", text), ERROR_SUCCESS);
    ReopenProcessRegistry();
  }
  for (std::size_t i = 0; i < std::size(files); ++i) {
    EXPECT_EQ(state_of(files[i]), before[i]) << files[i];
  }
}

}  // namespace
}  // namespace platform::registry
