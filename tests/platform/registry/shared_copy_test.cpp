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
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "platform/registry/registry.h"
#include "tests/platform/registry/temp_registry.h"

namespace platform::registry {
namespace {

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

}  // namespace
}  // namespace platform::registry
