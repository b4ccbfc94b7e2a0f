// The store files: where they come from, who may write them, and what a damaged or read-only
// store answers.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files/path_walk.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_stores.h"
#include "platform/registry/store_file.h"
#include "tests/platform/registry/temp_registry.h"

namespace platform::registry {
namespace {

using testing::numbered;
using testing::OpenedKey;
using testing::read_text;
using testing::set_text;
using testing::TempRegistry;

// Masks st_mode with 07777, keeping only the permission, set-id and sticky bits, so results
// compare directly with values such as 0644. A path that cannot be stat'ed gives 0, which matches
// no expected mode, so a missing file fails the comparison. stat follows links, so a link reports
// its target's mode.
mode_t mode_of(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return 0;
  return status.st_mode & 07777;
}

// Reads the whole file as raw bytes. A file that cannot be opened leaves the stream failed, so the
// range is empty and the result is an empty string.
std::string contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Truncates any existing content. A file this creates gets its mode from the process umask, which
// is why callers chmod it afterwards when its mode matters.
void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
}

// The fixture adds nothing: directory(), machine_file(), private_machine_file(), user_file() and
// the registry reopening all come from TempRegistry.
class StoreFileTest : public TempRegistry {};

// Sets the process's umask for a scope, so that modes are seen not to depend on it.
class ScopedUmask {
 public:
  // umask returns the mask it replaces, so saved_ holds exactly what the destructor restores.
  // Copying is deleted so that only one destructor restores it.
  explicit ScopedUmask(mode_t mask) : saved_(umask(mask)) {}
  ~ScopedUmask() { umask(saved_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t saved_;
};

TEST_F(StoreFileTest, NewMachineStoresAreReadableByEveryoneAndUserStoresPrivate) {
  // With umask 077, a newly created file or directory gets no group or other bits. Every 0755 or
  // 0644 expected below must therefore have been set explicitly by the registry, not left over
  // from creation.
  const ScopedUmask strict(077);
  {
    SCOPED_TRACE("both stores in one new directory, the user's store made first");
    // Neither level exists yet, so the registry has to create both directories itself.
    const std::string nested = directory() + "/new/level";
    setenv("REGISTRY_DIR", nested.c_str(), 1);
    // Reopening makes the process registry use the REGISTRY_DIR just set; the checks below find
    // the stores under nested.
    ReopenProcessRegistry();
    ASSERT_EQ(set_text(HKEY_CURRENT_USER, "k", "u"), ERROR_SUCCESS);
    ASSERT_EQ(set_text(HKEY_LOCAL_MACHINE, "k", "m"), ERROR_SUCCESS);
    // The shared machine copy is checked next, so the flush comes first to put it at its name
    // before its mode is read.
    ASSERT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    // Both new directories are 0755 even though the user's store was made first: they hold the
    // copy others read. Only the private subdirectory is closed, at 0700.
    EXPECT_EQ(mode_of(directory() + "/new"), 0755u);
    EXPECT_EQ(mode_of(nested), 0755u);
    EXPECT_EQ(mode_of(nested + "/machine.sqlite"), 0644u);
    EXPECT_EQ(mode_of(nested + "/private"), 0700u);
    // The user's store, the owner's working machine store, and each one's -wal and -shm companions
    // are readable by their owner alone.
    for (const char* file :
         {"/user.sqlite", "/user.sqlite-wal", "/user.sqlite-shm", "/private/machine.sqlite",
          "/private/machine.sqlite-wal", "/private/machine.sqlite-shm"}) {
      EXPECT_EQ(mode_of(nested + file), 0600u) << file;
    }
    // The copy others read has no log or index: nothing beside it that a reader could lock.
    for (const char* file : {"/machine.sqlite-wal", "/machine.sqlite-shm"}) {
      EXPECT_FALSE(std::filesystem::exists(nested + file)) << file;
    }
  }
  {
    SCOPED_TRACE("each store in a new directory of its own");
    const std::string machine = directory() + "/system/registry";
    const std::string user = directory() + "/home/registry";
    // Separate locations show that a directory's mode follows the store it holds. The machine's
    // directories are 0755, while the user's are 0700, including the parent "home" made on the
    // way.
    Registry registry(StoreLocations{machine + "/machine.sqlite", user + "/user.sqlite"});
    ASSERT_EQ(registry.set_string(Root::local_machine, "k", "v", "m"), ERROR_SUCCESS);
    ASSERT_EQ(registry.set_string(Root::current_user, "k", "v", "u"), ERROR_SUCCESS);
    ASSERT_EQ(registry.flush(Root::local_machine), ERROR_SUCCESS);
    EXPECT_EQ(mode_of(directory() + "/system"), 0755u);
    EXPECT_EQ(mode_of(machine), 0755u);
    EXPECT_EQ(mode_of(machine + "/machine.sqlite"), 0644u);
    EXPECT_EQ(mode_of(machine + "/private"), 0700u);
    EXPECT_EQ(mode_of(machine + "/private/machine.sqlite"), 0600u);
    EXPECT_EQ(mode_of(directory() + "/home"), 0700u);
    EXPECT_EQ(mode_of(user), 0700u);
    EXPECT_EQ(mode_of(user + "/user.sqlite"), 0600u);
  }
}

// Writing both stores, then reopening, leaves files on disk that the owner's next open must
// tighten again.
TEST_F(StoreFileTest, TheLogAndItsIndexTakeTheFilesModeWhenItsOwnerOpensIt) {
  ASSERT_EQ(set_text(HKEY_LOCAL_MACHINE, "k", "m"), ERROR_SUCCESS);
  ASSERT_EQ(set_text(HKEY_CURRENT_USER, "k", "u"), ERROR_SUCCESS);
  ReopenProcessRegistry();
  // Logs and indexes that show more than their stores do (left by an earlier build's modes),
  // and a private directory opened up by hand. A clean close removes them; an earlier build's
  // reader left them behind.
  ASSERT_EQ(chmod((directory() + "/private").c_str(), 0755), 0);
  for (const char* suffix : {"-wal", "-shm"}) {
    for (const std::string& file : {private_machine_file() + suffix, user_file() + suffix}) {
      // The 0644 given to open is filtered by the umask, so fchmod sets the exact mode regardless
      // of it.
      const int left = open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      ASSERT_GE(left, 0) << file;
      ASSERT_EQ(fchmod(left, 0644), 0);
      close(left);
    }
  }
  std::string text;
  // These reads open both stores as their owner. The expectations below show that opening restores
  // 0700 on the directory and 0600 on each log and index.
  ASSERT_EQ(read_text(HKEY_LOCAL_MACHINE, "k", text), ERROR_SUCCESS);
  ASSERT_EQ(read_text(HKEY_CURRENT_USER, "k", text), ERROR_SUCCESS);
  EXPECT_EQ(mode_of(directory() + "/private"), 0700u);
  for (const char* suffix : {"-wal", "-shm"}) {
    EXPECT_EQ(mode_of(private_machine_file() + suffix), 0600u) << suffix;
    EXPECT_EQ(mode_of(user_file() + suffix), 0600u) << suffix;
  }
}

TEST_F(StoreFileTest, ADirectoryReachedThroughALinkIsUsedAtItsRealPlace) {
  // As REGISTRY_DIR=/var/run/x, where /var/run leads to /run: the link is on the way, not the end.
  const std::string real = directory() + "/real";
  ASSERT_EQ(mkdir(real.c_str(), 0700), 0);
  ASSERT_EQ(symlink("real", (directory() + "/link").c_str()), 0);
  // The first path is the link itself; the second continues below it, so a directory must be
  // created through the link.
  for (const std::string& through : {directory() + "/link", directory() + "/link/nested"}) {
    SCOPED_TRACE(through);
    setenv("REGISTRY_DIR", through.c_str(), 1);
    // Writing, reopening and then reading makes the values come back from the files rather than
    // from a connection that stayed open.
    ReopenProcessRegistry();
    ASSERT_EQ(set_text(HKEY_LOCAL_MACHINE, "k", "m"), ERROR_SUCCESS);
    ASSERT_EQ(set_text(HKEY_CURRENT_USER, "k", "u"), ERROR_SUCCESS);
    ReopenProcessRegistry();
    std::string text;
    EXPECT_EQ(read_text(HKEY_LOCAL_MACHINE, "k", text), ERROR_SUCCESS);
    EXPECT_EQ(text, "m");
    EXPECT_EQ(read_text(HKEY_CURRENT_USER, "k", text), ERROR_SUCCESS);
    EXPECT_EQ(text, "u");
  }
  // Everything landed under the real directory. nested, which the second pass created through the
  // link, gets 0755 because it holds the machine's shared copy.
  EXPECT_EQ(mode_of(real + "/machine.sqlite"), 0644u);
  EXPECT_EQ(mode_of(real + "/nested/user.sqlite"), 0600u);
  EXPECT_EQ(mode_of(real + "/nested"), 0755u);

  // The store file itself is still never a link.
  ReopenProcessRegistry();
  std::filesystem::rename(real + "/private/machine.sqlite", real + "/private/elsewhere.sqlite");
  for (const char* suffix : {"-wal", "-shm"}) {
    // std::filesystem::remove returns false without throwing when a companion is already gone.
    std::filesystem::remove(real + "/private/machine.sqlite" + suffix);
  }
  // The link points at a real copy of the store, so only the link itself can be what the registry
  // objects to.
  ASSERT_EQ(symlink("elsewhere.sqlite", (real + "/private/machine.sqlite").c_str()), 0);
  setenv("REGISTRY_DIR", (directory() + "/link").c_str(), 1);
  ReopenProcessRegistry();
  std::string text;
  // A link at the store file's own name is an I/O failure of that store alone, not an access
  // refusal.
  EXPECT_EQ(read_text(HKEY_LOCAL_MACHINE, "k", text), ERROR_REGISTRY_IO_FAILED);
  EXPECT_EQ(read_text(HKEY_CURRENT_USER, "k", text), ERROR_SUCCESS);  // the other store is fine
  EXPECT_EQ(text, "u");
}

// Another user's link in a sticky, world-writable directory such as /tmp, as REGISTRY_DIR or a
// part of it, is not followed: nothing is made where it points and every call is refused. The
// directory owner's own link there is followed.
TEST_F(StoreFileTest, AnotherUsersLinkOnTheWayToTheStoresIsRefused) {
  // lchown to another user needs root, as does becoming another user elsewhere in these tests.
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
  constexpr uid_t kNobody = 65534;
  const std::string shared = directory() + "/shared";
  const std::string closed = directory() + "/root-only";
  ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
  // chmod after mkdir sets the exact sticky, world-writable mode, which the umask would have cut
  // from mkdir's own mode.
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  ASSERT_EQ(mkdir(closed.c_str(), 0700), 0);
  ASSERT_EQ(symlink(closed.c_str(), (shared + "/planted").c_str()), 0);
  // lchown changes the owner of the link, not of the directory it points to. "mine" below keeps
  // root as its owner.
  ASSERT_EQ(lchown((shared + "/planted").c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(symlink(closed.c_str(), (shared + "/mine").c_str()), 0);
  // One pass uses the planted link as REGISTRY_DIR, the other a path below it.
  for (const std::string& through : {shared + "/planted", shared + "/planted/nested"}) {
    SCOPED_TRACE(through);
    setenv("REGISTRY_DIR", through.c_str(), 1);
    ReopenProcessRegistry();
    EXPECT_EQ(set_text(HKEY_LOCAL_MACHINE, "k", "m"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(set_text(HKEY_CURRENT_USER, "k", "u"), ERROR_ACCESS_DENIED);
    // Said as a save says it: the directory, the link when it is a part above, and the rule.
    struct stat shared_status {};
    // The expected message includes the rule text built from the shared directory's real stat, so
    // it is read fresh each pass.
    ASSERT_EQ(stat(shared.c_str(), &shared_status), 0);
    // The offending link's path is appended only when it is a part above REGISTRY_DIR. For shared
    // + "/planted" itself nothing follows the rule; for the nested path, ": " and the link's path
    // follow it.
    EXPECT_EQ(
        last_store_refusal(),
        "the registry refuses its directory " + through + ": Permission denied (" +
            files::shared_directory_rule(files::SharedRule::link_followed, shared_status, "user") +
            (through == shared + "/planted" ? "" : ": " + shared + "/planted") + ")");
  }
  // Neither pass created anything behind the planted link, not even the "nested" directory.
  EXPECT_TRUE(std::filesystem::is_empty(closed)) << "no store or directory made there";

  // The same target reached through root's own link in the same sticky directory is accepted, and
  // the shared copy appears there at 0644 even though closed itself is 0700.
  setenv("REGISTRY_DIR", (shared + "/mine").c_str(), 1);
  ReopenProcessRegistry();
  EXPECT_EQ(set_text(HKEY_LOCAL_MACHINE, "k", "m"), ERROR_SUCCESS);
  EXPECT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  EXPECT_EQ(mode_of(closed + "/machine.sqlite"), 0644u);
}

// Another user's directory in a shared directory (sticky, and writable by all or by its group),
// as REGISTRY_DIR or on the way to it, is refused as that user's link is: no store is made in
// it, nor where a link of that user's inside it points. Root's own directory there is used.
TEST_F(StoreFileTest, AnotherUsersDirectoryOnTheWayToTheStoresIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a directory to another user";
  constexpr uid_t kNobody = 65534;
  const std::string closed = directory() + "/root-only";
  ASSERT_EQ(mkdir(closed.c_str(), 0700), 0);
  // Both modes are sticky: 01777 is writable by all, 01775 by the group. SCOPED_TRACE and
  // to_string print them in decimal, 1023 and 1021, so the directories are shared-1023 and
  // shared-1021.
  for (const mode_t sharing : {mode_t{01777}, mode_t{01775}}) {
    SCOPED_TRACE(sharing);
    const std::string shared = directory() + "/shared-" + std::to_string(sharing);
    const std::string theirs = shared + "/theirs";
    // mkdir with 0700, then chmod to the exact sharing mode, keeps the umask out of it.
    ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(chmod(shared.c_str(), sharing), 0);
    ASSERT_EQ(mkdir(theirs.c_str(), 0755), 0);
    // The link is made while theirs is still root's, then given to kNobody. theirs itself is
    // handed over last.
    ASSERT_EQ(symlink(closed.c_str(), (theirs + "/to-root-only").c_str()), 0);
    ASSERT_EQ(lchown((theirs + "/to-root-only").c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chown(theirs.c_str(), kNobody, kNobody), 0);
    // Three ways in: their directory itself, their link inside it, and a path below that link.
    for (const std::string& through :
         {theirs, theirs + "/to-root-only", theirs + "/to-root-only/nested"}) {
      SCOPED_TRACE(through);
      setenv("REGISTRY_DIR", through.c_str(), 1);
      ReopenProcessRegistry();
      EXPECT_EQ(set_text(HKEY_LOCAL_MACHINE, "k", "m"), ERROR_ACCESS_DENIED);
      EXPECT_EQ(set_text(HKEY_CURRENT_USER, "k", "u"), ERROR_ACCESS_DENIED);
    }
    EXPECT_TRUE(std::filesystem::is_empty(closed)) << "no store or directory made there";
    // Listing theirs shows that nothing besides the planted link appeared in it during the three
    // refusals.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(theirs)) {
      names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"to-root-only"}) << "no store made in theirs";

    // roots does not exist yet. The registry, running as root, creates it inside the shared
    // directory, and that directory is used.
    setenv("REGISTRY_DIR", (shared + "/roots").c_str(), 1);
    ReopenProcessRegistry();
    EXPECT_EQ(set_text(HKEY_LOCAL_MACHINE, "k", "m"), ERROR_SUCCESS);
    EXPECT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  }
}

// A set-user-id reader (real user root, effective user another) is that other user to the
// stores: what it may read and write is decided by its effective ids, so it reads the machine's
// copy and takes neither root's private store nor root's user store.
TEST_F(StoreFileTest, AReaderIsTheUserItsEffectiveIdsSay) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run with differing real and effective ids";
  constexpr uid_t kNobody = 65534;
  // Opening the temporary directory to others lets kNobody reach the registry directory inside it.
  ASSERT_EQ(chmod(directory().c_str(), 0755), 0);
  setenv("REGISTRY_DIR", (directory() + "/registry").c_str(), 1);
  // Root writes both stores, then reopens so the child starts from the files and not from an
  // inherited open connection.
  ReopenProcessRegistry();
  ASSERT_EQ(set_text(HKEY_LOCAL_MACHINE, "Software\\Vendor", "first"), ERROR_SUCCESS);
  ASSERT_EQ(set_text(HKEY_CURRENT_USER, "Private", "root's own"), ERROR_SUCCESS);
  ReopenProcessRegistry();
  const pid_t child = fork();
  if (child == 0) {
    // Supplementary groups are dropped and all group ids become kNobody. setresuid(0, kNobody, 0)
    // keeps root as the real and saved user but makes kNobody effective. Exit code 100 marks a
    // failed setup, distinct from the 1 of a failed check.
    if (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
        setresuid(0, kNobody, 0) != 0) {
      _exit(100);
    }
    ReopenProcessRegistry();
    std::string text;
    // All three checks must hold for exit status 0: the machine value reads, root's private user
    // value does not, and a machine write is refused.
    const bool reads =
        read_text(HKEY_LOCAL_MACHINE, "Software\\Vendor", text) == ERROR_SUCCESS && text == "first";
    const bool private_stays = read_text(HKEY_CURRENT_USER, "Private", text) != ERROR_SUCCESS;
    const bool refused =
        set_text(HKEY_LOCAL_MACHINE, "Software\\Vendor", "x") == ERROR_ACCESS_DENIED;
    _exit(reads && private_stays && refused ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::string text;
  // Reopening in the parent and finding "first" shows that the child's refused write changed
  // nothing.
  ReopenProcessRegistry();
  EXPECT_EQ(read_text(HKEY_LOCAL_MACHINE, "Software\\Vendor", text), ERROR_SUCCESS);
  EXPECT_EQ(text, "first");
}

TEST_F(StoreFileTest, AStoreOthersCanWriteIsRefused) {
  ASSERT_EQ(set_text(HKEY_LOCAL_MACHINE, "k", "m"), ERROR_SUCCESS);
  ASSERT_EQ(set_text(HKEY_CURRENT_USER, "k", "u"), ERROR_SUCCESS);
  ReopenProcessRegistry();
  // 0620 gives write only to the group. The expected message still says "others may write" and
  // quotes the mode as 0620.
  ASSERT_EQ(chmod(private_machine_file().c_str(), 0620), 0);
  std::string text;
  EXPECT_EQ(read_text(HKEY_LOCAL_MACHINE, "k", text), ERROR_ACCESS_DENIED);
  const std::string rule =
      " (a store names libraries that get loaded: it and its directory must belong to this user "
      "or to root, and nobody else may write to them)";
  EXPECT_EQ(last_store_refusal(), "the registry refuses its store file " + private_machine_file() +
                                      ": others may write to it (mode 0620)" + rule);
  EXPECT_EQ(set_text(HKEY_LOCAL_MACHINE, "k", "x"), ERROR_ACCESS_DENIED);
  // The classes root is refused along with the machine store it reads from.
  EXPECT_EQ(read_text(HKEY_CLASSES_ROOT, "k", text), ERROR_ACCESS_DENIED);
  // The user store lives in the same directory but passes, so the refusal is per store file.
  EXPECT_EQ(read_text(HKEY_CURRENT_USER, "k", text), ERROR_SUCCESS);
  EXPECT_EQ(text, "u");

  // Reopening drops the previous refusal, so the next read checks the files again.
  ReopenProcessRegistry();
  ASSERT_EQ(chmod(private_machine_file().c_str(), 0600), 0);
  // 0702 lets others write the directory. Both stores live there, so the user store is refused as
  // well.
  ASSERT_EQ(chmod(directory().c_str(), 0702), 0);
  EXPECT_EQ(read_text(HKEY_LOCAL_MACHINE, "k", text), ERROR_ACCESS_DENIED);
  EXPECT_EQ(last_store_refusal(), "the registry refuses its directory " + directory() +
                                      ": others may write to it (mode 0702)" + rule);
  EXPECT_EQ(read_text(HKEY_CURRENT_USER, "k", text), ERROR_ACCESS_DENIED);
  ReopenProcessRegistry();
  // Putting the directory back to 0700 and reopening is enough for the machine store to read
  // again.
  ASSERT_EQ(chmod(directory().c_str(), 0700), 0);
  EXPECT_EQ(read_text(HKEY_LOCAL_MACHINE, "k", text), ERROR_SUCCESS);
  EXPECT_EQ(text, "m");

  // The write-ahead log counts as part of the file.
  ReopenProcessRegistry();
  // Only the log's mode is opened up; the store file itself stays at 0600.
  ASSERT_EQ(chmod((private_machine_file() + "-wal").c_str(), 0666), 0);
  EXPECT_EQ(read_text(HKEY_LOCAL_MACHINE, "k", text), ERROR_ACCESS_DENIED);
  // The companion is reported under its own path, with "companion" in the message, but by the same
  // rule.
  EXPECT_EQ(last_store_refusal(), "the registry refuses its store file's companion " +
                                      private_machine_file() +
                                      "-wal: others may write to it (mode 0666)" + rule);
}

TEST_F(StoreFileTest, ADamagedOrForeignStoreGivesIoErrorsAndIsNeverReplaced) {
  // 8192 bytes of one repeated value: a file that is not a database the registry can open.
  const std::string garbage(8192, '\x5A');
  write_file(machine_file(), garbage);
  chmod(machine_file().c_str(), 0600);
  std::string text;
  HKEY key = nullptr;
  EXPECT_EQ(read_text(HKEY_LOCAL_MACHINE, "k", text), ERROR_REGISTRY_IO_FAILED);
  EXPECT_EQ(set_text(HKEY_LOCAL_MACHINE, "k", "m"), ERROR_REGISTRY_IO_FAILED);
  EXPECT_EQ(RegCreateKey(HKEY_USERS, "k", &key), ERROR_REGISTRY_IO_FAILED);
  // If opening the classes root already fails, that counts as the expected I/O error. Otherwise
  // the query below it must fail.
  EXPECT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "", 0, KEY_READ, &key) == ERROR_SUCCESS
                ? RegQueryValue(HKEY_CLASSES_ROOT, "k", nullptr, nullptr)
                : ERROR_REGISTRY_IO_FAILED,
            ERROR_REGISTRY_IO_FAILED);
  EXPECT_EQ(set_text(HKEY_CURRENT_USER, "k", "u"), ERROR_SUCCESS);  // the other store is fine
  // Reopening closes every connection, so the comparison that follows sees what is on disk after
  // the registry let go. Equal bytes mean it neither replaced nor repaired the file.
  ReopenProcessRegistry();
  EXPECT_TRUE(contents(machine_file()) == garbage);

  // A healthy SQLite file that is not one of ours is left as it is, too.
  std::filesystem::remove(machine_file());
  sqlite3* database = nullptr;
  ASSERT_EQ(sqlite3_open(machine_file().c_str(), &database), SQLITE_OK);
  // A valid SQLite database whose "keys" table has a single column x, which the registry still
  // rejects.
  ASSERT_EQ(sqlite3_exec(database, "CREATE TABLE keys (x); INSERT INTO keys VALUES (1);", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(database);
  chmod(machine_file().c_str(), 0600);
  // The file is snapshotted right after it is made, so any change by the failed calls shows up in
  // the final comparison.
  const std::string foreign = contents(machine_file());
  EXPECT_EQ(set_text(HKEY_LOCAL_MACHINE, "k", "m"), ERROR_REGISTRY_IO_FAILED);
  EXPECT_EQ(read_text(HKEY_LOCAL_MACHINE, "k", text), ERROR_REGISTRY_IO_FAILED);
  ReopenProcessRegistry();
  EXPECT_TRUE(contents(machine_file()) == foreign);
}

// Something that is no file at the machine's shared name (a directory, a FIFO) is no store
// either: the owner's first opening seeds nothing from it and starts no empty store of its own
// (whose copies could never take the name, or would replace what stands there).
TEST_F(StoreFileTest, NoFileAtTheSharedNameGivesIoErrorsAndIsLeftAsItIs) {
  for (const bool fifo : {false, true}) {
    SCOPED_TRACE(fifo ? "a FIFO" : "a directory");
    ReopenProcessRegistry();
    // The private store and the shared name are both removed, so the next call is an owner's first
    // opening with only the non-file at the shared name.
    std::filesystem::remove_all(directory() + "/private");
    std::filesystem::remove_all(machine_file());
    // The FIFO or directory is made at exactly the name the shared machine copy would take.
    ASSERT_EQ(fifo ? mkfifo(machine_file().c_str(), 0644) : mkdir(machine_file().c_str(), 0755), 0);
    std::string text;
    EXPECT_EQ(set_text(HKEY_LOCAL_MACHINE, "k", "m"), ERROR_REGISTRY_IO_FAILED);
    EXPECT_EQ(read_text(HKEY_LOCAL_MACHINE, "k", text), ERROR_REGISTRY_IO_FAILED);
    ReopenProcessRegistry();
    struct stat status {};
    // lstat checks the entry itself, which must still be the FIFO or directory made above.
    ASSERT_EQ(lstat(machine_file().c_str(), &status), 0);
    EXPECT_TRUE(fifo ? S_ISFIFO(status.st_mode) : S_ISDIR(status.st_mode));
    // No private store was started from the empty state either.
    EXPECT_FALSE(std::filesystem::exists(private_machine_file()));
  }
}

TEST_F(StoreFileTest, DamageFoundLaterIsReportedNotHidden) {
  // This test uses its own Registry instance on the fixture's directory instead of the process
  // registry.
  auto registry = std::make_unique<Registry>(StoreLocations::in_directory(directory()));
  // 200 values of 200 bytes each, about 40000 bytes, spread the store over many more pages than
  // the first. The size check below relies on this.
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(
        registry->set_string(Root::local_machine, numbered("Key", i), "v", std::string(200, 'x')),
        ERROR_SUCCESS);
  }
  // The integrity check passes before the damage, so a later failure comes from the damage alone.
  ASSERT_EQ(registry->stores().machine().check_integrity(), ERROR_SUCCESS);
  // The replacement Registry is constructed before the file is damaged, so it meets the damage
  // later rather than at construction.
  registry = std::make_unique<Registry>(StoreLocations::in_directory(directory()));
  // Overwrite every page but the first with noise.
  std::string bytes = contents(private_machine_file());
  ASSERT_GT(bytes.size(), 8192u);
  // Every byte from offset 4096 on becomes char(i * 31). For example, 4096 * 31 = 126976 = 0x1F000
  // gives 0x00, and 4097 * 31 = 127007 gives 0x1F.
  for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = char(i * 31);
  write_file(private_machine_file(), bytes);
  // With the log and index gone, nothing outside the damaged file can supply the pages a read
  // needs.
  std::filesystem::remove(private_machine_file() + "-wal");
  std::filesystem::remove(private_machine_file() + "-shm");
  std::string text;
  // The damage surfaces as an I/O failure of the query, not as a missing key.
  EXPECT_EQ(registry->query_string(Root::local_machine, "Key150", "v", text),
            ERROR_REGISTRY_IO_FAILED);
  EXPECT_EQ(registry->stores().machine().check_integrity(), ERROR_REGISTRY_IO_FAILED);
}

// Runs `checks` in a child process that may not write the machine store: as root the child
// becomes another user, for whom the root-owned copy of the machine store has `mode_for_others`;
// otherwise the private directory is closed to its owner. The child's exit status is the number
// of failed checks.
template <typename Checks>
int in_child_without_machine_write(const std::string& directory, const std::string& machine_file,
                                   Checks&& checks, mode_t mode_for_others = 0644) {
  // The parent's connections are closed before ownership and modes change under them.
  ReopenProcessRegistry();
  constexpr uid_t kNobody = 65534;
  if (geteuid() == 0) {
    // As root, the directory goes to kNobody while the store files stay root's. The child
    // therefore owns the place where it keeps its own user store, but only reads root's copy of
    // the machine store, whose mode becomes mode_for_others.
    if (chown(directory.c_str(), kNobody, kNobody) != 0) return 100;
    if (chmod(machine_file.c_str(), mode_for_others) != 0) return 101;
    // The other user starts with a store of its own.
    for (const char* file : {"/user.sqlite", "/user.sqlite-wal", "/user.sqlite-shm",
                             "/machine.sqlite-wal", "/machine.sqlite-shm"}) {
      // Removing root's user store and the shared copy's companions means the child neither sees
      // root's user data nor finds root-owned companions beside the machine copy.
      std::filesystem::remove(directory + file);
    }
  } else if (chmod((directory + "/private").c_str(), 0500) != 0) {
    return 102;
  }
  const pid_t child = fork();
  if (child == 0) {
    // Codes 100 to 103 mark setup failures and 104 a child that did not exit normally, so they can
    // be told apart from small counts of failed checks.
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(103);
    ReopenProcessRegistry();
    _exit(checks());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 104;
}

// Returns 0 or 1 so callers can sum failures into an exit status. The message goes to stderr
// because the child reports only that count.
int failed(bool ok, const char* what) {
  if (!ok) std::fprintf(stderr, "failed: %s\n", what);
  return ok ? 0 : 1;
}

TEST_F(StoreFileTest, AReadOnlyMachineStoreRefusesWritesAndClassesGoToTheUser) {
  ASSERT_EQ(set_text(HKEY_LOCAL_MACHINE, "Software\\Vendor", "machine"), ERROR_SUCCESS);
  ASSERT_EQ(set_text(HKEY_CLASSES_ROOT, "Shared.Class", "machine class"), ERROR_SUCCESS);
  // The flush puts both values into the shared copy the child will read.
  ASSERT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  const int failures = in_child_without_machine_write(directory(), machine_file(), [] {
    int failures = 0;
    std::string text;
    HKEY key = nullptr;
    failures += failed(read_text(HKEY_LOCAL_MACHINE, "Software\\Vendor", text) == ERROR_SUCCESS &&
                           text == "machine",
                       "machine store still reads");
    failures += failed(set_text(HKEY_LOCAL_MACHINE, "Software\\Vendor", "x") == ERROR_ACCESS_DENIED,
                       "write to the machine store refused");
    // A handle asking for write access is refused when it is opened, not only at the first write.
    failures += failed(
        RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software", 0, KEY_WRITE, &key) == ERROR_ACCESS_DENIED,
        "write access to a machine key refused");
    failures +=
        failed(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &key) == ERROR_SUCCESS &&
                   RegCloseKey(key) == ERROR_SUCCESS,
               "read access to a machine key granted");
    failures += failed(RegDeleteTree(HKEY_LOCAL_MACHINE, "Software") == ERROR_ACCESS_DENIED,
                       "tree delete in the machine store refused");
    // The class write succeeds by landing in the user store under Software\Classes, as the next
    // checks confirm.
    failures += failed(set_text(HKEY_CLASSES_ROOT, "Shared.Class", "user class") == ERROR_SUCCESS,
                       "classes write goes to the user store");
    failures += failed(
        read_text(HKEY_CLASSES_ROOT, "Shared.Class", text) == ERROR_SUCCESS && text == "user class",
        "classes read sees the user's value first");
    failures += failed(
        read_text(HKEY_CURRENT_USER, "Software\\Classes\\Shared.Class", text) == ERROR_SUCCESS &&
            text == "user class",
        "the value lives in the user store");
    failures += failed(
        read_text(HKEY_LOCAL_MACHINE, "Software\\Classes\\Shared.Class", text) == ERROR_SUCCESS &&
            text == "machine class",
        "the machine's value is unchanged");
    // Deleting through the classes root is refused while the machine store holds the key, even
    // though the user now has a key of the same name.
    failures += failed(RegDeleteKey(HKEY_CLASSES_ROOT, "Shared.Class") == ERROR_ACCESS_DENIED,
                       "a class key the machine store holds cannot be deleted");
    // A class key only the user has is created and deleted in the user store.
    failures += failed(set_text(HKEY_CLASSES_ROOT, "User.Only", "u") == ERROR_SUCCESS &&
                           RegDeleteKey(HKEY_CLASSES_ROOT, "User.Only") == ERROR_SUCCESS,
                       "new class keys are the user's own");
    return failures;
  });
  EXPECT_EQ(failures, 0);
}

TEST_F(StoreFileTest, AStoreInADirectoryThisUserCannotWriteStillReads) {
  if (geteuid() != 0) GTEST_SKIP() << "needs a store owned by another user";
  ASSERT_EQ(set_text(HKEY_LOCAL_MACHINE, "Software\\Vendor", "machine"), ERROR_SUCCESS);
  ASSERT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  ReopenProcessRegistry();
  // The directory stays root's at 0755: kNobody can read the 0644 machine store but cannot create
  // a user store beside it.
  ASSERT_EQ(chmod(directory().c_str(), 0755), 0);
  ASSERT_EQ(chmod(machine_file().c_str(), 0644), 0);
  const pid_t child = fork();
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(100);
    ReopenProcessRegistry();
    int failures = 0;
    std::string text;
    failures += failed(read_text(HKEY_LOCAL_MACHINE, "Software\\Vendor", text) == ERROR_SUCCESS &&
                           text == "machine",
                       "the machine store reads");
    failures += failed(set_text(HKEY_LOCAL_MACHINE, "Software\\Vendor", "x") == ERROR_ACCESS_DENIED,
                       "and refuses writes");
    // A user store that cannot be created reads as empty, and writes to it are refused.
    failures += failed(read_text(HKEY_CURRENT_USER, "Anything", text) == ERROR_FILE_NOT_FOUND,
                       "a user store that cannot be made is empty");
    failures += failed(set_text(HKEY_CURRENT_USER, "Anything", "x") == ERROR_ACCESS_DENIED,
                       "and refuses writes");
    _exit(failures);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(StoreFileTest, AMachineStoreThisUserCannotReadLooksEmpty) {
  if (geteuid() != 0) GTEST_SKIP() << "needs a store owned by another user";
  ASSERT_EQ(set_text(HKEY_LOCAL_MACHINE, "Secret", "machine"), ERROR_SUCCESS);
  ASSERT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  // mode_for_others 0600 leaves the root-owned machine copy unreadable to kNobody. The child owns
  // the directory, though, so its user store still works.
  const int failures = in_child_without_machine_write(
      directory(), machine_file(),
      [] {
        int failures = 0;
        std::string text;
        failures += failed(read_text(HKEY_LOCAL_MACHINE, "Secret", text) == ERROR_FILE_NOT_FOUND,
                           "nothing to read");
        failures += failed(set_text(HKEY_LOCAL_MACHINE, "Secret", "x") == ERROR_ACCESS_DENIED,
                           "nothing to write");
        failures += failed(set_text(HKEY_CLASSES_ROOT, "C", "u") == ERROR_SUCCESS,
                           "classes still work for the user");
        return failures;
      },
      0600);
  EXPECT_EQ(failures, 0);
}

TEST_F(StoreFileTest, OurOwnStoreWeCannotReadGivesIoErrors) {
  ASSERT_EQ(set_text(HKEY_LOCAL_MACHINE, "k", "m"), ERROR_SUCCESS);
  ASSERT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  ReopenProcessRegistry();
  // Removing the companions leaves only the main file, whose mode is then set to 0.
  for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(machine_file() + suffix);
  constexpr uid_t kNobody = 65534;
  const bool as_root = geteuid() == 0;
  // As root, the file and directory are handed to kNobody so the child owns the store it cannot
  // read. That separates this case from a store owned by someone else, which reads as empty.
  if (as_root) {
    // Root reads everything: hand the directory and the file to another user and become it.
    ASSERT_EQ(chown(directory().c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chown(machine_file().c_str(), kNobody, kNobody), 0);
  }
  ASSERT_EQ(chmod(machine_file().c_str(), 0), 0);
  // The path is copied before forking so the parent can restore a readable mode afterwards.
  const std::string machine = machine_file();
  const pid_t child = fork();
  if (child == 0) {
    if (as_root && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(100);
    ReopenProcessRegistry();
    std::string text;
    int failures = 0;
    failures += failed(read_text(HKEY_LOCAL_MACHINE, "k", text) == ERROR_REGISTRY_IO_FAILED,
                       "an unreadable store of our own is an I/O error");
    failures += failed(set_text(HKEY_LOCAL_MACHINE, "k", "x") == ERROR_REGISTRY_IO_FAILED,
                       "for writes too");
    failures += failed(set_text(HKEY_CURRENT_USER, "k", "u") == ERROR_SUCCESS,
                       "the other store still works");
    _exit(failures);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Mode 0 is undone so the file can be read again once the test ends.
  chmod(machine.c_str(), 0600);
}

// One byte over a pipe: the two processes of a test take turns.
bool send_turn(int descriptor) {
  const char turn = 't';
  // A short write, or a write to a pipe whose reader is gone, returns false.
  return write(descriptor, &turn, 1) == 1;
}

bool await_turn(int descriptor) {
  char turn = 0;
  // read returns 0 once every write end is closed, so a partner that has gone makes this false
  // instead of blocking forever.
  return read(descriptor, &turn, 1) == 1;
}

// The administrator (root) fills the machine store; another user, in a child process, reads it
// in a directory and beside a log and index it may not write, and sees each later write of the
// administrator: first with no writer connected, then while the administrator's connection is
// open, then after it closed again.
TEST_F(StoreFileTest, AnotherUserReadsTheMachineStoreAndItsClassesAndWritesNothing) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a reader as another user";
  constexpr uid_t kNobody = 65534;
  // The temporary directory stands for /var/lib: others may pass through it. The store's own
  // directory is made by the registry.
  ASSERT_EQ(chmod(directory().c_str(), 0755), 0);
  const std::string stores = directory() + "/registry";
  setenv("REGISTRY_DIR", stores.c_str(), 1);
  ReopenProcessRegistry();
  ASSERT_EQ(set_text(HKEY_LOCAL_MACHINE, "Software\\Vendor", "first"), ERROR_SUCCESS);
  // Root writes the class through the classes root. The child reads it there while root's user
  // store stays closed to it, so it must be in the machine store.
  ASSERT_EQ(set_text(HKEY_CLASSES_ROOT, "Shared.Class\\CLSID", "{SHARED}"), ERROR_SUCCESS);
  ASSERT_EQ(set_text(HKEY_CURRENT_USER, "Private", "root's own"), ERROR_SUCCESS);
  ASSERT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  ReopenProcessRegistry();

  // to_child carries the parent's turns and to_parent the child's. Each side closes the ends it
  // does not use.
  int to_child[2], to_parent[2];
  ASSERT_EQ(pipe(to_child), 0);
  ASSERT_EQ(pipe(to_parent), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(to_child[1]);
    close(to_parent[0]);
    // Unlike the set-user-id test, all three user ids become kNobody, so the child cannot regain
    // root.
    if (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
        setresuid(kNobody, kNobody, kNobody) != 0) {
      _exit(100);
    }
    ReopenProcessRegistry();
    int failures = 0;
    std::string text;
    auto reads = [&](HKEY root, const char* path, const char* expected) {
      return read_text(root, path, text) == ERROR_SUCCESS && text == expected;
    };
    failures +=
        failed(reads(HKEY_LOCAL_MACHINE, "Software\\Vendor", "first"), "the machine store reads");
    failures += failed(reads(HKEY_CLASSES_ROOT, "Shared.Class\\CLSID", "{SHARED}"),
                       "the machine's class reads through the classes root");
    failures += failed(read_text(HKEY_CURRENT_USER, "Private", text) == ERROR_FILE_NOT_FOUND,
                       "root's user store stays private");
    failures += failed(set_text(HKEY_LOCAL_MACHINE, "Software\\Vendor", "x") == ERROR_ACCESS_DENIED,
                       "a machine value cannot be set");
    HKEY key = nullptr;
    failures +=
        failed(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\New", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr) == ERROR_ACCESS_DENIED,
               "a machine key cannot be created");
    failures += failed(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Vendor", 0, KEY_SET_VALUE,
                                    &key) == ERROR_ACCESS_DENIED,
                       "a machine key cannot be opened for writing");
    failures += failed(RegDeleteTree(HKEY_LOCAL_MACHINE, "Software") == ERROR_ACCESS_DENIED,
                       "machine keys cannot be deleted");
    failures +=
        failed(RegDeleteKey(HKEY_CLASSES_ROOT, "Shared.Class\\CLSID") == ERROR_ACCESS_DENIED,
               "the machine's class cannot be deleted");
    // The first round of checks ran with no administrator connection open. The child reports it is
    // done, then waits while the parent writes.
    if (!send_turn(to_parent[1]) || !await_turn(to_child[0])) _exit(101);
    failures += failed(reads(HKEY_LOCAL_MACHINE, "Software\\Vendor", "second"),
                       "a write of the connected administrator is seen");
    failures += failed(reads(HKEY_CLASSES_ROOT, "Later.Class\\CLSID", "{LATER}"),
                       "and a class registered then");
    if (!send_turn(to_parent[1]) || !await_turn(to_child[0])) _exit(102);
    failures += failed(reads(HKEY_LOCAL_MACHINE, "Software\\Vendor", "third"),
                       "a write of an administrator gone again is seen");
    _exit(failures);
  }
  close(to_child[0]);
  close(to_parent[1]);
  ASSERT_TRUE(await_turn(to_parent[0]));
  // The parent writes while its connection stays open and flushes the classes root, so the child
  // must see writes published by a connected writer.
  EXPECT_EQ(set_text(HKEY_LOCAL_MACHINE, "Software\\Vendor", "second"), ERROR_SUCCESS);
  EXPECT_EQ(set_text(HKEY_CLASSES_ROOT, "Later.Class\\CLSID", "{LATER}"), ERROR_SUCCESS);
  EXPECT_EQ(RegFlushKey(HKEY_CLASSES_ROOT), ERROR_SUCCESS);
  ASSERT_TRUE(send_turn(to_child[1]));
  // The child has read the second round. The third write is followed by closing the registry, so
  // the last value reaches the child only through what the close publishes.
  ASSERT_TRUE(await_turn(to_parent[0]));
  EXPECT_EQ(set_text(HKEY_LOCAL_MACHINE, "Software\\Vendor", "third"), ERROR_SUCCESS);
  ReopenProcessRegistry();  // its last commit is published as the store closes
  ASSERT_TRUE(send_turn(to_child[1]));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  close(to_child[1]);
  close(to_parent[0]);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  // The reader changed nothing, and made nothing of its own in the administrator's directory.
  std::string text;
  EXPECT_EQ(read_text(HKEY_LOCAL_MACHINE, "Software\\Vendor", text), ERROR_SUCCESS);
  EXPECT_EQ(text, "third");
  EXPECT_EQ(read_text(HKEY_CLASSES_ROOT, "Shared.Class\\CLSID", text), ERROR_SUCCESS);
  EXPECT_EQ(text, "{SHARED}");
  EXPECT_EQ(read_text(HKEY_LOCAL_MACHINE, "Software\\New", text), ERROR_FILE_NOT_FOUND);
  // Every entry in the registry directory is still owned by root. lstat judges links by
  // themselves, so the reader left no file, log or link there.
  for (const auto& entry : std::filesystem::directory_iterator(stores)) {
    struct stat status_of_entry {};
    ASSERT_EQ(lstat(entry.path().c_str(), &status_of_entry), 0);
    EXPECT_EQ(status_of_entry.st_uid, 0u) << entry.path();
  }
}

}  // namespace
}  // namespace platform::registry
