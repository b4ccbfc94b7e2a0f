// The machine store between its owner (root) and every other user: nothing another user can open
// is a file the owner locks or waits on, another user reads whatever files lie about, and a store
// an earlier build left behind keeps its data. Each case runs its other user (uid 65534) in a
// child process and needs root; the child's exit status counts its failed checks.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "platform/registry/published_copy.h"
#include "platform/registry/registry.h"
#include "tests/platform/registry/temp_registry.h"

namespace platform::registry {
namespace {

using testing::add_bulk_to_machine_store;
using testing::read_text;
using testing::set_text;
using testing::TempRegistry;

constexpr uid_t kNobody = 65534;

int failed(bool ok, const char* what) {
  if (!ok) std::fprintf(stderr, "failed: %s\n", what);
  return ok ? 0 : 1;
}

bool become_nobody() {
  return setgroups(0, nullptr) == 0 && setresgid(kNobody, kNobody, kNobody) == 0 &&
         setresuid(kNobody, kNobody, kNobody) == 0;
}

// Starts `checks` as the other user, with a registry of its own; `ready` (when given) receives
// the read end of a pipe on which the child may report, and `stop` the write end that the child
// watches (closing it asks the child to finish).
pid_t start_other_user(const std::function<int(int report, int stop)>& checks, int* ready = nullptr,
                       int* stop = nullptr) {
  int to_parent[2] = {-1, -1}, to_child[2] = {-1, -1};
  if (pipe(to_parent) != 0 || pipe(to_child) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(to_parent[0]);
    close(to_child[1]);
    if (!become_nobody()) _exit(100);
    ReopenProcessRegistry();
    _exit(checks(to_parent[1], to_child[0]));
  }
  close(to_parent[1]);
  close(to_child[0]);
  if (ready)
    *ready = to_parent[0];
  else
    close(to_parent[0]);
  if (stop)
    *stop = to_child[1];
  else
    close(to_child[1]);
  return child;
}

int exit_status(pid_t child) {
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Whether another user reads `expected` in the value of HKEY_LOCAL_MACHINE\`path`; `what` names
// the check when it fails.
bool other_user_reads(const char* path, const std::string& expected, const char* what) {
  const pid_t reader = start_other_user([&](int, int) {
    std::string text;
    return failed(read_text(HKEY_LOCAL_MACHINE, path, text) == ERROR_SUCCESS && text == expected,
                  what);
  });
  return reader > 0 && exit_status(reader) == 0;
}

bool stop_asked(int stop) {
  pollfd watched{stop, POLLIN, 0};
  return poll(&watched, 1, 0) > 0;
}

// Opens every file and directory at and below `path` that this process may open, once for each
// file a name leads to, and takes every lock it can on it: flock (exclusive, which needs no write
// access) and whole-file read locks of both fcntl kinds, which cover every byte range SQLite
// locks. The descriptors stay open, so the locks stay held. Returns how many files it holds.
int hold_every_lock(const std::string& path, std::map<std::string, ino_t>& held) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) return 0;
  int count = 0;
  const auto found = held.find(path);
  if (found == held.end() || found->second != status.st_ino) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor >= 0) {
      if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) flock(descriptor, LOCK_SH | LOCK_NB);
      struct flock whole {};
      whole.l_type = F_RDLCK;
      whole.l_whence = SEEK_SET;
      fcntl(descriptor, F_SETLK, &whole);
      fcntl(descriptor, F_OFD_SETLK, &whole);
      held[path] = status.st_ino;
      ++count;
    }
  }
  if (S_ISDIR(status.st_mode)) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(path, error)) {
      count += hold_every_lock(entry.path().string(), held);
    }
  }
  return count;
}

class SharedCopyTest : public TempRegistry {
 protected:
  void SetUp() override {
    TempRegistry::SetUp();
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run another user";
    // The temporary directory stands for /var/lib: others may pass through it.
    ASSERT_EQ(chmod(directory().c_str(), 0755), 0);
    ASSERT_EQ(set_text(HKEY_LOCAL_MACHINE, "Software\\Vendor", "first"), ERROR_SUCCESS);
    ASSERT_EQ(set_text(HKEY_CLASSES_ROOT, "Shared.Class\\CLSID", "{SHARED}"), ERROR_SUCCESS);
    ASSERT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  }
};

TEST_F(SharedCopyTest, TheOwnersCallsGoOnWhileAnotherUserHoldsEveryLockItCanTake) {
  int ready = -1, stop = -1;
  const pid_t holder = start_other_user(
      [](int report, int stop) {
        const std::string directory = std::getenv("REGISTRY_DIR");
        std::map<std::string, ino_t> held;
        int failures = failed(hold_every_lock(directory, held) > 0, "something to lock");
        failures += failed(held.count(directory + "/private/machine.sqlite") == 0,
                           "the private store cannot be opened");
        if (write(report, "l", 1) != 1) return 100;
        std::string text;
        while (!stop_asked(stop)) {
          hold_every_lock(directory, held);  // every new copy as well
          const LONG read = read_text(HKEY_LOCAL_MACHINE, "Software\\Vendor", text);
          failures += failed(read == ERROR_SUCCESS, "the machine store reads meanwhile");
          failures +=
              failed(read_text(HKEY_CLASSES_ROOT, "Shared.Class\\CLSID", text) == ERROR_SUCCESS,
                     "and so do the classes");
          failures += failed(
              set_text(HKEY_LOCAL_MACHINE, "Software\\Vendor", "theirs") == ERROR_ACCESS_DENIED,
              "a machine write is refused");
          if (failures > 0) break;
        }
        return failures;
      },
      &ready, &stop);
  ASSERT_GT(holder, 0);
  char locked = 0;
  ASSERT_EQ(read(ready, &locked, 1), 1);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    const std::string value = "value " + std::to_string(round);
    ASSERT_EQ(set_text(HKEY_LOCAL_MACHINE, "Software\\Vendor", value), ERROR_SUCCESS);
    ASSERT_EQ(set_text(HKEY_CLASSES_ROOT, "Later.Class\\CLSID", value), ERROR_SUCCESS);
    std::string text;
    ASSERT_EQ(read_text(HKEY_LOCAL_MACHINE, "Software\\Vendor", text), ERROR_SUCCESS);
    EXPECT_EQ(text, value);
    // A new connection as well: opening the store takes locks of its own.
    ReopenProcessRegistry();
    ASSERT_EQ(read_text(HKEY_CLASSES_ROOT, "Later.Class\\CLSID", text), ERROR_SUCCESS);
    EXPECT_EQ(text, value);
  }
  close(stop);
  EXPECT_EQ(exit_status(holder), 0);
  close(ready);
  std::string text;
  EXPECT_EQ(read_text(HKEY_LOCAL_MACHINE, "Software\\Vendor", text), ERROR_SUCCESS);
  EXPECT_EQ(text, "value 19");
}

// The owner's last connection closed (after a checkpoint, or a plain read with SQLite's own
// tool), and no log or index lies anywhere: another user still reads everything, and a user
// with classes of its own still finds them beside the machine's.
TEST_F(SharedCopyTest, AnotherUserReadsWithNoLogOrIndexAnywhere) {
  ReopenProcessRegistry();
  sqlite3* database = nullptr;
  ASSERT_EQ(sqlite3_open(machine_file().c_str(), &database), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(database, "SELECT count(*) FROM keys", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(database);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory())) {
    const std::string name = entry.path().string();
    if (name.ends_with("-wal") || name.ends_with("-shm")) std::filesystem::remove(entry.path());
  }
  // The other user's own store lives in a directory of its own.
  const std::string own = directory() + "/nobody";
  ASSERT_EQ(mkdir(own.c_str(), 0700), 0);
  ASSERT_EQ(chown(own.c_str(), kNobody, kNobody), 0);
  const StoreLocations places{machine_file(), own + "/user.sqlite"};
  const pid_t reader = start_other_user([&places](int, int) {
    Registry registry(places);
    int failures = 0;
    std::string text;
    failures += failed(
        registry.query_string(Root::local_machine, "Software\\Vendor", "", text) == ERROR_SUCCESS &&
            text == "first",
        "a machine value reads");
    failures += failed(registry.query_string(Root::classes_root, "Shared.Class\\CLSID", "", text) ==
                               ERROR_SUCCESS &&
                           text == "{SHARED}",
                       "a machine class reads");
    failures += failed(
        registry.set_string(Root::classes_root, "Own.Class\\CLSID", "", "{OWN}") == ERROR_SUCCESS,
        "a class of the user's own is registered");
    failures += failed(
        registry.query_string(Root::classes_root, "Own.Class\\CLSID", "", text) == ERROR_SUCCESS &&
            text == "{OWN}",
        "and found");
    failures += failed(registry.set_string(Root::local_machine, "Software\\Vendor", "", "x") ==
                           ERROR_ACCESS_DENIED,
                       "a machine write is refused");
    return failures;
  });
  ASSERT_GT(reader, 0);
  EXPECT_EQ(exit_status(reader), 0);
  std::string text;
  EXPECT_EQ(read_text(HKEY_LOCAL_MACHINE, "Software\\Vendor", text), ERROR_SUCCESS);
  EXPECT_EQ(text, "first");
}

// Another user's own SQLite opens the copy read-only, with locks, as any program (or a reader of
// an earlier build) does: the copy is in rollback-journal form, so it needs no log or index that
// the user cannot make.
TEST_F(SharedCopyTest, AnotherUsersSqliteOpensTheCopyReadOnlyWithLocks) {
  const std::string uri = "file:" + machine_file() + "?mode=ro";
  const pid_t reader = start_other_user([&uri](int, int) {
    sqlite3* database = nullptr;
    sqlite3_stmt* statement = nullptr;
    int failures =
        failed(sqlite3_open_v2(uri.c_str(), &database, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                               nullptr) == SQLITE_OK,
               "the copy opens");
    failures +=
        failed(sqlite3_prepare_v2(database, "SELECT count(*) FROM key_values", -1, &statement,
                                  nullptr) == SQLITE_OK &&
                   sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_int(statement, 0) >= 2,
               "and reads");
    if (failures) std::fprintf(stderr, "%s\n", sqlite3_errmsg(database));
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return failures;
  });
  ASSERT_GT(reader, 0);
  EXPECT_EQ(exit_status(reader), 0);
}

// An owner's process that only reads finds the copy current and writes nothing; one that died
// before publishing its commit leaves the copy older, and the owner's next opening replaces it.
TEST_F(SharedCopyTest, AnOwnerThatOnlyReadsWritesNothingAndAnOlderCopyIsReplaced) {
  ReopenProcessRegistry();
  const FileIdentity published = identity_of(machine_file());
  ASSERT_TRUE(published.exists);
  std::string text;
  ASSERT_EQ(read_text(HKEY_LOCAL_MACHINE, "Software\\Vendor", text), ERROR_SUCCESS);
  ASSERT_EQ(read_text(HKEY_CLASSES_ROOT, "Shared.Class\\CLSID", text), ERROR_SUCCESS);
  ReopenProcessRegistry();
  EXPECT_EQ(identity_of(machine_file()), published) << "a reading owner wrote a copy";

  const pid_t writer = fork();
  if (writer == 0) {
    ReopenProcessRegistry();
    _exit(set_text(HKEY_LOCAL_MACHINE, "Software\\Vendor", "died unpublished") == ERROR_SUCCESS
              ? 0
              : 1);  // no store closed: nothing handed on
  }
  ASSERT_EQ(exit_status(writer), 0);
  EXPECT_EQ(identity_of(machine_file()), published);
  ASSERT_EQ(read_text(HKEY_LOCAL_MACHINE, "Software\\Vendor", text), ERROR_SUCCESS);
  ReopenProcessRegistry();
  EXPECT_TRUE(other_user_reads("Software\\Vendor", "died unpublished",
                               "the opening published the older copy's successor"));
}

std::uint32_t counter_of(HKEY root) {
  std::uint32_t value = 0;
  DWORD size = sizeof value;
  HKEY key = nullptr;
  if (RegOpenKeyEx(root, "Software\\Counter", 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  RegQueryValueEx(key, "Count", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  return value;
}

LONG set_counter(std::uint32_t value) {
  HKEY key = nullptr;
  LONG result = RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\Counter", 0, nullptr, 0,
                               KEY_ALL_ACCESS, nullptr, &key, nullptr);
  if (result != ERROR_SUCCESS) return result;
  result = RegSetValueEx(key, "Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                         sizeof value);
  RegCloseKey(key);
  return result;
}

// Waits (up to `limit`) until `condition` holds, looking every millisecond.
template <typename Condition>
bool within(std::chrono::milliseconds limit, Condition&& condition) {
  const auto give_up = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    usleep(1000);
  }
  return true;
}

// While the owner commits a counter again and again, another user reads it: it never goes back,
// it holds the last value at once after RegFlushKey, and a commit followed by no further call
// reaches it by itself soon after.
TEST_F(SharedCopyTest, AnotherUserSeesCommitsSoonAtOnceAfterAFlushAndNeverGoesBack) {
  constexpr std::uint32_t kFlushed = 40, kUnflushed = 41;
  int report = -1, commands = -1;
  const pid_t reader = start_other_user(
      [](int report, int commands) {
        int failures = 0;
        std::uint32_t seen = 0;
        for (;;) {
          const std::uint32_t value = counter_of(HKEY_LOCAL_MACHINE);
          if (value < seen && failures++ < 3) {
            std::fprintf(stderr, "read %u after %u\n", value, seen);
          }
          seen = std::max(seen, value);
          if (!stop_asked(commands)) continue;
          char command = 0;
          if (read(commands, &command, 1) != 1) break;
          if (command == 'f') {
            failures += failed(counter_of(HKEY_LOCAL_MACHINE) == kFlushed, "flushed at once");
          } else {
            failures += failed(within(std::chrono::seconds(5),
                                      [] { return counter_of(HKEY_LOCAL_MACHINE) == kUnflushed; }),
                               "a commit reaches another user by itself");
          }
          if (write(report, "k", 1) != 1) return 100;
        }
        return failures;
      },
      &report, &commands);
  ASSERT_GT(reader, 0);
  char answer = 0;
  for (std::uint32_t value = 1; value <= kFlushed; ++value) {
    ASSERT_EQ(set_counter(value), ERROR_SUCCESS);
    usleep(2000);
  }
  ASSERT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  ASSERT_EQ(write(commands, "f", 1), 1);
  ASSERT_EQ(read(report, &answer, 1), 1);
  ASSERT_EQ(set_counter(kUnflushed), ERROR_SUCCESS);
  ASSERT_EQ(write(commands, "w", 1), 1);
  ASSERT_EQ(read(report, &answer, 1), 1);
  close(commands);
  EXPECT_EQ(exit_status(reader), 0);
  close(report);
}

// A copy that cannot be written (here a directory stands at the temporary name) is not silent:
// RegFlushKey answers it, and the owner tries again by itself until it succeeds.
TEST_F(SharedCopyTest, AFailedPublishIsAnsweredByAFlushAndTriedAgain) {
  const std::string in_the_way = machine_file() + ".new";
  ASSERT_EQ(mkdir(in_the_way.c_str(), 0755), 0);
  ASSERT_EQ(mkdir((in_the_way + "/full").c_str(), 0755), 0);
  ASSERT_EQ(set_counter(7), ERROR_SUCCESS);
  EXPECT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_REGISTRY_IO_FAILED);
  std::filesystem::remove_all(in_the_way);
  const pid_t reader = start_other_user([](int, int) {
    return failed(
        within(std::chrono::seconds(10), [] { return counter_of(HKEY_LOCAL_MACHINE) == 7; }),
        "published once it could be");
  });
  ASSERT_GT(reader, 0);
  EXPECT_EQ(exit_status(reader), 0);
  EXPECT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
}

// The publisher's lock is a file of its own in the private directory. Another user who could
// once open that directory and the lock file (as an administrator's `chmod -R a+rX` allows) and
// holds every lock it can take on them stops nothing once the owner has closed it up again.
TEST_F(SharedCopyTest, AnotherUserThatOnceOpenedThePrivateDirectoryHoldsNoLockOfTheOwners) {
  ReopenProcessRegistry();
  const std::string private_directory = directory() + "/private";
  ASSERT_EQ(chmod(private_directory.c_str(), 0755), 0);
  ASSERT_EQ(chmod((private_machine_file() + ".lock").c_str(), 0644), 0);
  int ready = -1, stop = -1;
  const pid_t holder = start_other_user(
      [&private_directory](int report, int stop) {
        std::map<std::string, ino_t> held;
        const int count = hold_every_lock(private_directory, held);
        if (write(report, "l", 1) != 1) return 100;
        while (!stop_asked(stop)) usleep(1000);
        return failed(count >= 2, "the directory and the lock file held");
      },
      &ready, &stop);
  ASSERT_GT(holder, 0);
  char locked = 0;
  ASSERT_EQ(read(ready, &locked, 1), 1);
  // The owner's next opening closes the directory up again.
  ASSERT_EQ(set_counter(9), ERROR_SUCCESS);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4))
      << "the flush waited for another user's lock";
  const pid_t reader = start_other_user(
      [](int, int) { return failed(counter_of(HKEY_LOCAL_MACHINE) == 9, "published"); });
  ASSERT_GT(reader, 0);
  EXPECT_EQ(exit_status(reader), 0);
  close(stop);
  EXPECT_EQ(exit_status(holder), 0);
  close(ready);
}

// Root processes writing at once: none of their calls fails or waits for another's publishing,
// and once the last has ended another user reads every process's last value.
TEST_F(SharedCopyTest, OwnersProcessesWritingAtOnceAllSucceedAndAllArePublished) {
  constexpr int kWriters = 6, kRounds = 10;
  ReopenProcessRegistry();
  std::vector<pid_t> writers;
  for (int writer = 0; writer < kWriters; ++writer) {
    const pid_t child = fork();
    if (child == 0) {
      ReopenProcessRegistry();
      const std::string path = "Software\\Writer" + std::to_string(writer);
      int failures = 0;
      for (int round = 0; round < kRounds; ++round) {
        failures +=
            set_text(HKEY_LOCAL_MACHINE, path.c_str(), std::to_string(round)) != ERROR_SUCCESS;
      }
      ReopenProcessRegistry();  // the store closes as the process would end
      _exit(failures);
    }
    writers.push_back(child);
  }
  for (const pid_t writer : writers) EXPECT_EQ(exit_status(writer), 0);
  const pid_t reader = start_other_user([](int, int) {
    int failures = 0;
    for (int writer = 0; writer < kWriters; ++writer) {
      const std::string path = "Software\\Writer" + std::to_string(writer);
      std::string text;
      failures += failed(read_text(HKEY_LOCAL_MACHINE, path.c_str(), text) == ERROR_SUCCESS &&
                             text == std::to_string(kRounds - 1),
                         "a writer's last value");
    }
    return failures;
  });
  ASSERT_GT(reader, 0);
  EXPECT_EQ(exit_status(reader), 0);
}

// A value set to what it already holds changes nothing other users read, so it publishes no new
// copy (registering a control again, say, costs no copy of a large store); a real change does.
TEST_F(SharedCopyTest, AValueSetToWhatItHoldsPublishesNoNewCopy) {
  ASSERT_EQ(set_text(HKEY_LOCAL_MACHINE, "Software\\Same", "kept"), ERROR_SUCCESS);
  ReopenProcessRegistry();
  const FileIdentity published = identity_of(machine_file());
  ASSERT_TRUE(published.exists);
  ASSERT_EQ(set_text(HKEY_LOCAL_MACHINE, "Software\\Same", "kept"), ERROR_SUCCESS);
  ReopenProcessRegistry();
  EXPECT_EQ(identity_of(machine_file()), published);
  ASSERT_EQ(set_text(HKEY_LOCAL_MACHINE, "Software\\Same", "changed"), ERROR_SUCCESS);
  ReopenProcessRegistry();
  EXPECT_FALSE(identity_of(machine_file()) == published) << "a changed value is published";
}

// Every kind of change reaches other users, a removal as much as an addition: a deleted value,
// an emptied key and a deleted key are gone from the copy too.
TEST_F(SharedCopyTest, DeletedValuesAndKeysAreGoneForOtherUsers) {
  ASSERT_EQ(set_text(HKEY_LOCAL_MACHINE, "Software\\Doomed", "value"), ERROR_SUCCESS);
  ASSERT_EQ(set_text(HKEY_LOCAL_MACHINE, "Software\\Doomed\\Child", "value"), ERROR_SUCCESS);
  ASSERT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  ASSERT_TRUE(other_user_reads("Software\\Doomed", "value", "the value before it is deleted"));
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Doomed", 0, KEY_ALL_ACCESS, &key),
            ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteValue(key, ""), ERROR_SUCCESS);
  RegCloseKey(key);
  ASSERT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  const pid_t reader = start_other_user([](int, int) {
    HKEY doomed = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Doomed", 0, KEY_READ, &doomed) !=
        ERROR_SUCCESS) {
      return failed(false, "the key stays");
    }
    DWORD size = 0;
    const LONG queried = RegQueryValueEx(doomed, "", nullptr, nullptr, nullptr, &size);
    RegCloseKey(doomed);
    return failed(queried == ERROR_FILE_NOT_FOUND, "the deleted value is gone");
  });
  ASSERT_GT(reader, 0);
  EXPECT_EQ(exit_status(reader), 0);
  ASSERT_EQ(RegDeleteTree(HKEY_LOCAL_MACHINE, "Software\\Doomed"), ERROR_SUCCESS);
  ASSERT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  const pid_t second = start_other_user([](int, int) {
    HKEY gone = nullptr;
    const LONG opened = RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Doomed", 0, KEY_READ, &gone);
    if (opened == ERROR_SUCCESS) RegCloseKey(gone);
    return failed(opened == ERROR_FILE_NOT_FOUND, "the deleted key is gone");
  });
  ASSERT_GT(second, 0);
  EXPECT_EQ(exit_status(second), 0);
}

// Short-lived root processes one after another, as tools run from a script: each one's value is
// in the copy as soon as the process has ended, whatever the one before it left.
TEST_F(SharedCopyTest, EachShortLivedOwnersValueIsPublishedByTheTimeItEnds) {
  constexpr int kWriters = 8;
  ReopenProcessRegistry();
  for (int writer = 0; writer < kWriters; ++writer) {
    SCOPED_TRACE("writer " + std::to_string(writer));
    const pid_t child = fork();
    if (child == 0) {
      ReopenProcessRegistry();
      const bool set =
          set_text(HKEY_LOCAL_MACHINE, "Software\\Tool", std::to_string(writer)) == ERROR_SUCCESS;
      ReopenProcessRegistry();  // the store closes as the process would end
      _exit(set ? 0 : 1);
    }
    ASSERT_EQ(exit_status(child), 0);
    EXPECT_TRUE(other_user_reads("Software\\Tool", std::to_string(writer),
                                 "the value of the process that has just ended"));
  }
}

// A file system of its own, small enough to fill, mounted for one test and taken away after it.
class SmallDisk {
 public:
  SmallDisk(const std::string& where, int mib) : where_(where) {
    mkdir(where_.c_str(), 0755);
    const std::string options = "size=" + std::to_string(mib) + "m,mode=0755";
    mounted_ = mount("tmpfs", where_.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) umount2(where_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }

 private:
  std::string where_;
  bool mounted_ = false;
};

// Another user who keeps every copy open holds a store's size of the disk for each. Once the
// disk grows short, publishing gives way (a flush says so) and the owner's own calls go on; once
// the user lets go, the copy catches up.
TEST_F(SharedCopyTest, AnotherUserKeepingCopiesOpenNeverMakesTheOwnersCallsFail) {
  const std::string disk_directory = directory() + "/disk";
  SmallDisk disk(disk_directory, 48);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here";
  setenv("REGISTRY_DIR", disk_directory.c_str(), 1);
  ReopenProcessRegistry();
  ASSERT_EQ(add_bulk_to_machine_store(8), ERROR_SUCCESS);
  ASSERT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  int ready = -1, stop = -1;
  const std::string copy = disk_directory + "/machine.sqlite";
  const pid_t holder = start_other_user(
      [&copy](int report, int stop) {
        std::map<std::string, ino_t> held;
        hold_every_lock(copy, held);
        if (write(report, "h", 1) != 1) return 100;
        while (!stop_asked(stop)) {
          hold_every_lock(copy, held);  // each new copy too
          usleep(1000);
        }
        return 0;
      },
      &ready, &stop);
  ASSERT_GT(holder, 0);
  char held = 0;
  ASSERT_EQ(read(ready, &held, 1), 1);
  int failed_sets = 0, failed_reads = 0, refused_flushes = 0;
  for (std::uint32_t value = 1; value <= 12; ++value) {
    failed_sets += set_counter(value) != ERROR_SUCCESS;
    failed_reads += counter_of(HKEY_LOCAL_MACHINE) != value;
    const LONG flushed = RegFlushKey(HKEY_LOCAL_MACHINE);
    refused_flushes += flushed == ERROR_REGISTRY_IO_FAILED;
    usleep(20000);  // the holder opens the new copy
  }
  EXPECT_EQ(failed_sets, 0);
  EXPECT_EQ(failed_reads, 0);
  EXPECT_GT(refused_flushes, 0) << "the disk never grew short: nothing was tried";
  close(stop);
  EXPECT_EQ(exit_status(holder), 0);
  close(ready);
  EXPECT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  const pid_t reader = start_other_user(
      [](int, int) { return failed(counter_of(HKEY_LOCAL_MACHINE) == 12, "the last value"); });
  ASSERT_GT(reader, 0);
  EXPECT_EQ(exit_status(reader), 0);
  ReopenProcessRegistry();
}

// What an earlier build left at the shared name, and how the owner's first opening finds it.
struct EarlierStore {
  const char* name;
  mode_t directory_mode;
  mode_t file_mode;
  bool live_log;       // its last commit is still in the log (its writer died)
  bool private_store;  // false: the private store is gone and only the copy is left
};

void PrintTo(const EarlierStore& store, std::ostream* out) {
  *out << store.name;
}

class EarlierStoreTest : public SharedCopyTest,
                         public ::testing::WithParamInterface<EarlierStore> {};

// Commits one more value to a store file as a writer of an earlier build would, and dies before
// the log is written back into the file.
void commit_into_log_and_die(const std::string& file) {
  const pid_t writer = fork();
  if (writer == 0) {
    sqlite3* database = nullptr;
    if (sqlite3_open(file.c_str(), &database) != SQLITE_OK) _exit(1);
    const char* sql =
        "PRAGMA wal_autocheckpoint = 0; "
        "UPDATE key_values SET data = CAST('in the log' || char(0) AS BLOB) "
        "WHERE data = CAST('first' || char(0) AS BLOB);";
    _exit(sqlite3_exec(database, sql, nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 2);
  }
  int status = 0;
  waitpid(writer, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_P(EarlierStoreTest, KeepsItsDataAndIsReadByOthersAfterTheOwnersFirstOpening) {
  const EarlierStore& earlier = GetParam();
  ReopenProcessRegistry();
  if (earlier.private_store) {
    // The layout of an earlier build: the store itself at the shared name, in write-ahead-log form.
    std::filesystem::remove(machine_file());
    std::filesystem::copy_file(private_machine_file(), machine_file());
    std::filesystem::remove_all(directory() + "/private");
    ASSERT_EQ(chmod(machine_file().c_str(), earlier.file_mode), 0);
    if (earlier.live_log) commit_into_log_and_die(machine_file());
  } else {
    std::filesystem::remove_all(directory() + "/private");
  }
  ASSERT_EQ(chmod(directory().c_str(), earlier.directory_mode), 0);
  const std::string expected = earlier.live_log ? "in the log" : "first";

  std::string text;
  ASSERT_EQ(read_text(HKEY_LOCAL_MACHINE, "Software\\Vendor", text), ERROR_SUCCESS);
  EXPECT_EQ(text, expected);
  EXPECT_EQ(read_text(HKEY_CLASSES_ROOT, "Shared.Class\\CLSID", text), ERROR_SUCCESS);
  EXPECT_EQ(text, "{SHARED}");
  ASSERT_EQ(set_text(HKEY_LOCAL_MACHINE, "Software\\Added", "added"), ERROR_SUCCESS);
  ASSERT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  struct stat status {};
  ASSERT_EQ(stat((directory() + "/private").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0700u);
  ASSERT_EQ(stat(private_machine_file().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  ASSERT_EQ(stat(machine_file().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0644u);
  for (const char* suffix : {"-wal", "-shm"}) {
    EXPECT_FALSE(std::filesystem::exists(machine_file() + suffix)) << suffix;
  }
  ReopenProcessRegistry();
  ASSERT_EQ(read_text(HKEY_LOCAL_MACHINE, "Software\\Vendor", text), ERROR_SUCCESS);
  EXPECT_EQ(text, expected);

  // Another user reaches the copy where the directory lets it.
  ASSERT_EQ(chmod(directory().c_str(), 0755), 0);
  const pid_t reader = start_other_user([&expected](int, int) {
    std::string text;
    int failures =
        failed(read_text(HKEY_LOCAL_MACHINE, "Software\\Vendor", text) == ERROR_SUCCESS &&
                   text == expected,
               "the kept value reads");
    failures += failed(
        read_text(HKEY_LOCAL_MACHINE, "Software\\Added", text) == ERROR_SUCCESS && text == "added",
        "the owner's new value reads");
    return failures;
  });
  ASSERT_GT(reader, 0);
  EXPECT_EQ(exit_status(reader), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, EarlierStoreTest,
    ::testing::Values(EarlierStore{"SharedWithALiveLog", 0755, 0644, true, true},
                      EarlierStore{"SharedAndWhole", 0755, 0644, false, true},
                      EarlierStore{"PrivateWithALiveLog", 0700, 0600, true, true},
                      EarlierStore{"OnlyTheCopyLeft", 0755, 0644, false, false}),
    [](const ::testing::TestParamInfo<EarlierStore>& info) { return info.param.name; });

// The last build's layout: the private store and its copy, neither with the mark that tells
// whether the copy is older. The owner's first opening adds it, and the copy it then publishes
// carries it; a value the last build committed without publishing reaches other users.
TEST_F(SharedCopyTest, TheLastBuildsStoreAndCopyWithoutTheMarkKeepWorking) {
  ReopenProcessRegistry();
  const char* unmark =
      "DROP TABLE publication; DROP TRIGGER IF EXISTS publication_key_added; "
      "DROP TRIGGER IF EXISTS publication_key_changed; "
      "DROP TRIGGER IF EXISTS publication_key_removed; "
      "DROP TRIGGER IF EXISTS publication_value_added; "
      "DROP TRIGGER IF EXISTS publication_value_changed; "
      "DROP TRIGGER IF EXISTS publication_value_removed;";
  const char* unpublished =
      "UPDATE key_values SET data = CAST('last build' || char(0) AS BLOB) "
      "WHERE data = CAST('first' || char(0) AS BLOB);";
  sqlite3* database = nullptr;
  ASSERT_EQ(sqlite3_open(machine_file().c_str(), &database), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(database, unmark, nullptr, nullptr, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_close(database), SQLITE_OK);
  ASSERT_EQ(chmod(machine_file().c_str(), 0644), 0);
  ASSERT_EQ(sqlite3_open(private_machine_file().c_str(), &database), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(database, unmark, nullptr, nullptr, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(database, unpublished, nullptr, nullptr, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_close(database), SQLITE_OK);

  std::string text;
  ASSERT_EQ(read_text(HKEY_LOCAL_MACHINE, "Software\\Vendor", text), ERROR_SUCCESS);
  EXPECT_EQ(text, "last build");
  ReopenProcessRegistry();
  EXPECT_TRUE(other_user_reads("Software\\Vendor", "last build",
                               "the last build's unpublished value reads"));
  ASSERT_EQ(set_text(HKEY_LOCAL_MACHINE, "Software\\Vendor", "this build"), ERROR_SUCCESS);
  ASSERT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  EXPECT_TRUE(other_user_reads("Software\\Vendor", "this build", "and so does this build's"));
}

// An earlier build's store at the shared name whose writer closed cleanly: the log is kept, cut to
// nothing, and the file alone holds the store; its index is gone (cleared by a restart, or
// removed by hand). Another user reads it before the owner has opened it again.
TEST_F(SharedCopyTest, AnEarlierBuildsStoreWithAnEmptyLogIsReadBeforeTheOwnerOpensIt) {
  ReopenProcessRegistry();
  std::filesystem::remove(machine_file());
  std::filesystem::copy_file(private_machine_file(), machine_file());
  std::filesystem::remove_all(directory() + "/private");
  // As an earlier build's writer: the log and its index persist, the last change reaches the
  // file at closing.
  sqlite3* database = nullptr;
  ASSERT_EQ(sqlite3_open(machine_file().c_str(), &database), SQLITE_OK);
  int persist = 1;
  sqlite3_file_control(database, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
  ASSERT_EQ(sqlite3_exec(database,
                         "PRAGMA journal_mode = WAL; PRAGMA journal_size_limit = 4194304; "
                         "UPDATE key_values SET data = CAST('closed cleanly' || char(0) AS BLOB) "
                         "WHERE data = CAST('first' || char(0) AS BLOB);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_close(database), SQLITE_OK);
  for (const char* suffix : {"", "-wal", "-shm"}) {
    ASSERT_EQ(chmod((machine_file() + suffix).c_str(), 0644), 0) << suffix;
  }
  ASSERT_EQ(std::filesystem::file_size(machine_file() + "-wal"), 0u);
  std::filesystem::remove(machine_file() + "-shm");
  const pid_t reader = start_other_user([](int, int) {
    std::string text;
    int failures =
        failed(read_text(HKEY_LOCAL_MACHINE, "Software\\Vendor", text) == ERROR_SUCCESS &&
                   text == "closed cleanly",
               "the store's value reads");
    failures += failed(read_text(HKEY_CLASSES_ROOT, "Shared.Class\\CLSID", text) == ERROR_SUCCESS &&
                           text == "{SHARED}",
                       "and so does its class");
    return failures;
  });
  ASSERT_GT(reader, 0);
  EXPECT_EQ(exit_status(reader), 0);
}

}  // namespace
}  // namespace platform::registry
