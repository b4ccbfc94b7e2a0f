// control-host driven as a user drives it: the program run with scripts in a temporary registry.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/registry/publisher.h"
#include "tests/support/control_host_fixture.h"

namespace {

namespace reg = platform::registry;

const std::string kHivelor = HIVELOR_MODULE;
const std::string kSampleModule = SAMPLE_MODULE_2;

using test_support::HostRun;
using test_support::read_file;

class ControlHostTest : public test_support::ControlHostFixture {};

// Registers the module, drives one control through every property type, saves its properties to a
// file and loads them into a second control, then checks the registry and the file directly before
// unregistering. The final create proves that unregistering removed the class and not just the
// test's control.
TEST_F(ControlHostTest, RegistersCreatesWritesReadsSavesLoadsAndUnregisters) {
  HostRun registered = host("register '" + kHivelor + "'");
  ASSERT_EQ(registered.exit_code, 0) << registered.err;
  // Registration reports its result code on standard output; finding "S_OK" there is the only sign
  // of success besides the exit code.
  EXPECT_NE(registered.out.find("S_OK"), std::string::npos);

  // The C++ literal "\\\\" reaches the script as two backslashes, which the script's quoting turns
  // into one, so SubKey becomes Software\Host Test, as the later get of copy SubKey shows.
  // Likewise \\\" reaches the script as \" and becomes a plain quote inside the string.
  HostRun run = script(
      "create r Hivelor.HivelorCtrl.1\n"
      "set r RootKey 1\n"
      "set r SubKey \"Software\\\\Host Test\"\n"
      "call r CreateKey\n"
      "set r Item \"Greeting\"\n"
      "set r HivelorDataType 1\n"
      "set r String \"hello, \\\"world\\\"\"\n"
      "call r PutString\n"
      "set r String \"\"\n"
      "call r Read\n"
      "get r String\n"
      "set r Item \"Number\"\n"
      "set r HivelorDataType 4\n"
      "set r Word 1234\n"
      "call r PutWord\n"
      "set r Word 0\n"
      "call r Read\n"
      "get r Word\n"
      "set r Item \"Flag\"\n"
      "set r Boolean true\n"
      "call r PutBoolean\n"
      "set r Boolean false\n"
      "call r Read\n"
      "get r Boolean\n"
      "save r \"" +
      path("r.properties") +
      "\"\n"
      "load copy Hivelor.HivelorCtrl.1 \"" +
      path("r.properties") +
      "\"\n"
      "get copy SubKey\n"
      "get copy Item\n"
      "get copy Word\n"
      "get copy HivelorDataType\n"
      "release copy\n"
      "release r\n");
  // Standard error must be empty as well: a failed line is reported there and would still let the
  // run go on, but it would make the exit code 1.
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // Each call prints its result and each get prints the value, while create, set, save, load and
  // release print nothing. So the first three "true" lines are CreateKey, PutString and Read, and
  // the last four lines come from the loaded control named copy.
  EXPECT_EQ(run.out,
            "true\n"
            "true\n"
            "true\n"
            "hello, \"world\"\n"
            "true\n"
            "true\n"
            "1234\n"
            "true\n"
            "true\n"
            "true\n"
            "Software\\Host Test\n"
            "Flag\n"
            "1\n"
            "0\n");

  // What the control wrote is in our registry.
  auto greeting =
      test_support::read_value(reg::HKEY_CURRENT_USER, "Software\\Host Test", "Greeting");
  // read_value reads the registry store itself, not the control, so this checks what was really
  // committed under HKEY_CURRENT_USER.
  ASSERT_TRUE(greeting);
  EXPECT_EQ(greeting->type, reg::REG_SZ);
  // The REG_SZ data keeps its terminating NUL: 14 characters plus NUL are 15 bytes, and the
  // length-taking string constructor keeps that embedded NUL in the comparison.
  EXPECT_EQ(std::string(greeting->data.begin(), greeting->data.end()),
            std::string("hello, \"world\"\0", 15));
  auto number = test_support::read_value(reg::HKEY_CURRENT_USER, "Software\\Host Test", "Number");
  ASSERT_TRUE(number);
  // 1234 is 0x04D2, stored as a little-endian 32-bit value: D2 04 00 00.
  EXPECT_EQ(number->data, (std::vector<reg::BYTE>{0xD2, 0x04, 0, 0}));
  // In the properties file a string is written as text with its backslash escaped again, so the
  // one backslash in SubKey appears doubled there.
  EXPECT_NE(read_file(path("r.properties")).find("\"SubKey\" text \"Software\\\\Host Test\""),
            std::string::npos);

  HostRun unregistered = host("unregister '" + kHivelor + "'");
  ASSERT_EQ(unregistered.exit_code, 0) << unregistered.err;
  // Same create as at the start; after unregistering, the class lookup must fail, give exit code 1
  // and report the first script line.
  HostRun gone = script("create r Hivelor.HivelorCtrl.1\n");
  EXPECT_EQ(gone.exit_code, 1);
  EXPECT_EQ(gone.err, "control-host: line 1: no class is registered as Hivelor.HivelorCtrl.1\n");
}

// Runs one after another, as from a shell script, each setting a machine value: once a run has
// ended, the copy other users read holds everything it committed.
TEST_F(ControlHostTest, EachRunsMachineValuesAreInTheCopyForOtherUsersWhenItEnds) {
  // Without root the machine store cannot be written, so the test is skipped rather than failed.
  if (geteuid() != 0)
    GTEST_SKIP() << "only root writes the machine store that others read a copy of";
  ASSERT_EQ(host("register '" + kHivelor + "'").exit_code, 0);
  // The sandbox holds both stores: private/machine.sqlite is the owner's store, and machine.sqlite
  // beside it is the copy other users read.
  const std::string stores = sandbox_.directory();
  // Six separate processes, one after another, each writing its own number; each run's commit has
  // to be in the copy by the time the process has exited.
  for (int value = 0; value < 6; ++value) {
    SCOPED_TRACE("run " + std::to_string(value));
    // RootKey 2 is the root that these tests use for the machine store, whose commits the loop
    // then reads back.
    HostRun run = script(
        "create r Hivelor.HivelorCtrl.1\n"
        "set r RootKey 2\n"
        "set r SubKey \"Software\\\\Host Test\"\n"
        "call r CreateKey\n"
        "set r Item \"Run\"\n"
        "set r HivelorDataType 1\n"
        "set r String \"" +
        std::to_string(value) +
        "\"\n"
        "call r PutString\n");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // The owner's store is opened read-only, so the check takes no write lock and cannot itself
    // advance the generation.
    sqlite3* owners = nullptr;
    ASSERT_EQ(sqlite3_open_v2((stores + "/private/machine.sqlite").c_str(), &owners,
                              SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    // generation_of reads the commit mark of the owner's store, and copy_generation reads the same
    // mark from the copy; equality means the copy holds the latest commit.
    const std::optional<reg::Generation> committed = reg::generation_of(owners);
    sqlite3_close(owners);
    ASSERT_TRUE(committed.has_value());
    // The comparison is made only after the run has ended, so a copy published later than the exit
    // would fail it.
    EXPECT_EQ(reg::copy_generation(stores + "/machine.sqlite"), committed);
  }
}

// control-host started with pipes for its standard input and output (standard error is the
// test's), so that a test can act at a chosen moment of its run.
struct LiveHost {
  // Stays -1 when the pipes could not be made; a fork failure also leaves a negative value, which
  // the callers' ASSERT_GT(host.pid, 0) rejects.
  pid_t pid = -1;
  int input = -1;   // its standard input
  int output = -1;  // its standard output

  // The next line it writes (without its end), or what came before its output closed.
  std::string line() {
    std::string text;
    char c = 0;
    while (read(output, &c, 1) == 1 && c != '\n') text += c;
    return text;
  }
  bool send(const std::string& text) {
    // A short write counts as failure; there is no retry.
    return write(input, text.data(), text.size()) == ssize_t(text.size());
  }
  // How it ended: its exit code, or 128 and the signal that ended it.
  // Its pipes stay open meanwhile: it ends by what the test did, not by their closing.
  int end() {
    // waitpid blocks until the child ends, so the caller must already have sent the signal or
    // input that makes it end.
    int status = 0;
    waitpid(pid, &status, 0);
    close(input);
    close(output);
    // A signal is encoded as 128 plus its number, as a shell reports it: SIGTERM (15) gives 143
    // and SIGINT (2) gives 130.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
};

// With `terminal` its standard output is a terminal, which it writes a line at a time, as for a
// user at a shell.
LiveHost start_host(const std::vector<std::string>& arguments, bool terminal = false) {
  // to_host carries the test's writes to the child's standard input; from_host carries the child's
  // standard output back, either as a pipe or as a pseudo-terminal pair.
  int to_host[2], from_host[2];
  LiveHost host;
  if (pipe(to_host) != 0) return host;
  if (terminal) {
    // The pseudo-terminal's master end stays with the test for reading, and its slave end, opened
    // through ptsname after grantpt and unlockpt, becomes the child's standard output. O_NOCTTY
    // keeps either end from becoming the test's controlling terminal.
    from_host[0] = posix_openpt(O_RDWR | O_NOCTTY);
    if (from_host[0] < 0 || grantpt(from_host[0]) != 0 || unlockpt(from_host[0]) != 0) return host;
    from_host[1] = open(ptsname(from_host[0]), O_RDWR | O_NOCTTY);
    if (from_host[1] < 0) return host;
  } else if (pipe(from_host) != 0) {
    return host;
  }
  host.pid = fork();
  if (host.pid == 0) {
    // The descriptors are duplicated onto 0 and 1 before the originals are closed; standard error
    // is not touched and stays the test's.
    dup2(to_host[0], 0);
    dup2(from_host[1], 1);
    // Closing all four originals in the child keeps the write end of to_host from staying open
    // there, where it would hide end of input from the child itself.
    for (int fd : {to_host[0], to_host[1], from_host[0], from_host[1]}) close(fd);
    // QT_QPA_PLATFORM=offscreen lets the program create its widgets without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The program path is argv[0]. execv wants char*, hence the casts; the strings stay alive
    // because the child is still in this function when it calls execv.
    std::vector<char*> argv{const_cast<char*>(CONTROL_HOST_PROGRAM)};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(CONTROL_HOST_PROGRAM, argv.data());
    // Only reached if execv failed. _exit ends the child without running the test process's exit
    // handlers, and 127 is the shell's code for a command that could not be run.
    _exit(127);
  }
  // The parent closes the child's ends, so once the child exits, reads from output stop returning
  // data and line() returns.
  close(to_host[0]);
  close(from_host[1]);
  host.input = to_host[1];
  host.output = from_host[0];
  return host;
}

// The mark of the owner's store and of the copy other users read.
std::optional<reg::Generation> committed_in(const std::string& stores) {
  // sqlite3_open_v2 can hand back a handle even when it fails, so the close is outside the if;
  // closing a null handle is a no-op in SQLite.
  sqlite3* owners = nullptr;
  std::optional<reg::Generation> committed;
  if (sqlite3_open_v2((stores + "/private/machine.sqlite").c_str(), &owners, SQLITE_OPEN_READONLY,
                      nullptr) == SQLITE_OK) {
    committed = reg::generation_of(owners);
  }
  sqlite3_close(owners);
  // Empty when the store could not be opened or generation_of found no mark.
  return committed;
}

// A run whose control has made a key in the machine store and answered for it: ready to write
// there. Its pid is -1 when it could not be started or fed.
LiveHost start_run_on_a_machine_key() {
  // "run" with no script file makes the host read its script from standard input, which the test
  // feeds one piece at a time.
  LiveHost host = start_host({"run"});
  // The read of the answer happens only if the send succeeded. "true" is CreateKey's answer, so
  // when this returns the key exists and the host is waiting for its next line.
  if (host.pid > 0 && (!host.send("create r Hivelor.HivelorCtrl.1\n"
                                  "set r RootKey 2\n"
                                  "set r SubKey \"Software\\\\Host Test\"\n"
                                  "call r CreateKey\n") ||
                       host.line() != "true")) {
    host.pid = -1;
  }
  return host;
}

// Waits (10 s at most) until the machine store holds a commit after `before`.
void wait_for_a_commit_after(const std::string& stores,
                             const std::optional<reg::Generation>& before) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Ends as soon as the mark differs from before, or at the deadline; it does not report which, so
  // callers check the mark again afterwards. The 200-microsecond pause keeps the gap between
  // commit and signal short.
  while (committed_in(stores) == before && std::chrono::steady_clock::now() < give_up) {
    usleep(200);
  }
}

// Fills the machine store with `mib` MiB of values, so that a copy of it takes a while.
void fill_machine_store(int mib) {
  // One buffer of 1 << 20 = 1048576 bytes of 0x5A, written once per value, so mib values add mib
  // MiB.
  const std::vector<reg::BYTE> data(1 << 20, 0x5A);
  for (int value = 0; value < mib; ++value) {
    reg::HKEY key = nullptr;
    // The test process itself writes through the registry API into HKEY_LOCAL_MACHINE, under one
    // key with values named "0", "1" and so on; a failed ASSERT here returns only from this
    // helper.
    ASSERT_EQ(reg::RegCreateKeyEx(reg::HKEY_LOCAL_MACHINE, "Software\\Fill", 0, nullptr, 0,
                                  reg::KEY_ALL_ACCESS, nullptr, &key, nullptr),
              reg::ERROR_SUCCESS);
    ASSERT_EQ(reg::RegSetValueEx(key, std::to_string(value).c_str(), 0, reg::REG_BINARY,
                                 data.data(), reg::DWORD(data.size())),
              reg::ERROR_SUCCESS);
    reg::RegCloseKey(key);
  }
  // The flush commits the values before any host is started, so every later copy of the store is
  // at least this large.
  ASSERT_EQ(reg::RegFlushKey(reg::HKEY_LOCAL_MACHINE), reg::ERROR_SUCCESS);
  reg::ReopenProcessRegistry();
}

// What a registration prints as done is true for other users at that moment: the process killed
// outright as soon as it has printed leaves the registration in the copy they read.
TEST_F(ControlHostTest, ARegistrationIsInTheCopyForOtherUsersWhenItSaysSo) {
  // Needs root to write the machine store, as in the tests above.
  if (geteuid() != 0)
    GTEST_SKIP() << "only root writes the machine store that others read a copy of";
  // 16 MiB makes each publishing copy slow, which widens the window in which a kill right after
  // the printed line would catch an unfinished publish.
  fill_machine_store(16);
  const std::string stores = sandbox_.directory();
  for (const char* action : {"register", "unregister"}) {
    SCOPED_TRACE(action);
    // With a terminal as standard output the line arrives as soon as it is printed rather than
    // when the output buffer fills or the process exits.
    LiveHost host = start_host({action, kHivelor}, true);
    ASSERT_GT(host.pid, 0);
    const std::string said = host.line();
    // SIGKILL cannot be caught or handled, so whatever is in the copy was published before the
    // line was printed.
    kill(host.pid, SIGKILL);
    host.end();
    // Checked only after the kill and the reap, so a failing assertion still leaves no child
    // running.
    ASSERT_NE(said.find("S_OK"), std::string::npos) << said;
    const std::optional<reg::Generation> committed = committed_in(stores);
    ASSERT_TRUE(committed.has_value());
    EXPECT_EQ(reg::copy_generation(stores + "/machine.sqlite"), committed);
  }
}

// A stop signal just after a script's write to the machine store: the process publishes it, then
// ends by that signal.
TEST_F(ControlHostTest, AStopSignalDuringARunPublishesItsWritesAndEndsByThatSignal) {
  if (geteuid() != 0)
    GTEST_SKIP() << "only root writes the machine store that others read a copy of";
  ASSERT_EQ(host("register '" + kHivelor + "'").exit_code, 0);
  fill_machine_store(16);
  const std::string stores = sandbox_.directory();
  // Each stop signal gets its own process, started and brought to the machine key afresh.
  for (const int stop : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(stop);
    LiveHost host = start_run_on_a_machine_key();
    ASSERT_GT(host.pid, 0);
    // Taken before the write is sent, so the following wait ends on the commit of the PutString.
    const std::optional<reg::Generation> before = committed_in(stores);
    ASSERT_TRUE(
        host.send("set r Item \"Stopped\"\nset r HivelorDataType 1\n"
                  "set r String \"" +
                  std::to_string(stop) + "\"\ncall r PutString\n"));
    // The signal comes as soon as the write is committed, before its output line.
    wait_for_a_commit_after(stores, before);
    // The signal arrives between the commit and the printed answer, while the copy may not yet
    // have been published.
    kill(host.pid, stop);
    // end() reports 128 plus the signal number only when the process ended by the signal itself,
    // not by a normal exit after publishing.
    EXPECT_EQ(host.end(), 128 + stop);
    const std::optional<reg::Generation> committed = committed_in(stores);
    ASSERT_TRUE(committed.has_value());
    // If the wait had timed out, the mark would still equal before and the check of the copy below
    // would prove nothing.
    ASSERT_FALSE(committed == before) << "the write was made";
    EXPECT_EQ(reg::copy_generation(stores + "/machine.sqlite"), committed);
  }
}

// Publishing on a stop signal can wait for another process's copy (here: the publishing lock held
// by the test); a second Ctrl+C meanwhile ends the run at once, by that signal.
TEST_F(ControlHostTest, ASecondStopSignalEndsARunThatIsStillPublishing) {
  if (geteuid() != 0)
    GTEST_SKIP() << "only root writes the machine store that others read a copy of";
  // Registering needs no large store here: the test holds the publishing lock itself instead of
  // relying on a slow copy.
  ASSERT_EQ(host("register '" + kHivelor + "'").exit_code, 0);
  const std::string stores = sandbox_.directory();
  LiveHost host = start_run_on_a_machine_key();
  ASSERT_GT(host.pid, 0);
  // flock needs only a read-only descriptor. O_CLOEXEC keeps the descriptor out of any program
  // executed later.
  const int lock = open((stores + "/private/machine.sqlite.lock").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(lock, 0);
  // While this exclusive lock is held, the host's publishing after the first signal has to wait.
  ASSERT_EQ(flock(lock, LOCK_EX), 0);
  const std::optional<reg::Generation> before = committed_in(stores);
  ASSERT_TRUE(host.send("set r Item \"Held\"\nset r HivelorDataType 1\ncall r PutString\n"));
  wait_for_a_commit_after(stores, before);
  kill(host.pid, SIGINT);
  usleep(100'000);  // the first is taken: publishing waits for the lock
  kill(host.pid, SIGINT);
  // Ended while the lock is still held, so not by the first signal's publishing giving up.
  int status = 0;
  pid_t ended = 0;
  // Polls without blocking, for up to 3000 ms in 10 ms steps, while the lock is still held; an
  // exit seen here cannot come from publishing that finished.
  for (int waited = 0; waited < 3000 && ended == 0; waited += 10) {
    ended = waitpid(host.pid, &status, WNOHANG);
    if (ended == 0) usleep(10'000);
  }
  // The lock is released before any blocking wait, so a host still waiting on it can finish and be
  // reaped instead of hanging the test.
  flock(lock, LOCK_UN);
  close(lock);
  if (ended == 0) waitpid(host.pid, &status, 0);
  close(host.input);
  close(host.output);
  EXPECT_EQ(ended, host.pid) << "still publishing after the second signal";
  // WIFSIGNALED with SIGINT means the second signal ended the process; an exit code after handling
  // it would fail this check.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
}

TEST_F(ControlHostTest, EventsListTheChangeNotificationsSinceTheLastAsk) {
  ASSERT_EQ(host("register '" + kHivelor + "'").exit_code, 0);
  // The first events reports what happened since the create; the second reports nothing, because
  // Read notifies nothing; the third lists the two sets made before Read.
  HostRun run = script(
      "create r Hivelor.HivelorCtrl.1\n"
      "events r\n"
      "set r Item \"x\"\n"
      "set r String \"y\"\n"
      "call r Read\n"
      "events r\n"
      "events r\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out,
            "changed RootKey\n"  // the new control's reset runs the root key's handler
            "false\n"            // Read changes the properties without notifying
            "changed Item\n"
            "changed String\n");
}

TEST_F(ControlHostTest, TheGeneralPageOpensInItsModeAndAppliesAChange) {
  ASSERT_EQ(host("register '" + kHivelor + "'").exit_code, 0);
  // Drives the first property page by field ids: 214, 204 and 203 are written back by the first
  // apply as Word 42, RootKey 4 (the combo entry HKEY_CURRENT_CONFIG) and Item. After field 210 is
  // set true, the second apply gives String the text of field 213 and Word reads 0.
  HostRun run = script(
      "create r Hivelor.HivelorCtrl.1\n"
      "set r Word 5\n"
      "page r 0\n"
      "field 214 42\n"
      "field 204 HKEY_CURRENT_CONFIG\n"
      "field 203 \"Typed Item\"\n"
      "apply\n"
      "get r Word\n"
      "get r RootKey\n"
      "get r Item\n"
      "field 210 true\n"
      "field 213 \"now text\"\n"
      "apply\n"
      "get r String\n"
      "get r Word\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "42\n4\nTyped Item\nnow text\n0\n");
}

TEST_F(ControlHostTest, ReleasingAnotherControlLeavesTheOpenPageOpen) {
  ASSERT_EQ(host("register '" + kHivelor + "'").exit_code, 0);
  // Two controls are created, the page of a is opened, and b is released: the page must still take
  // a field and an apply. After a is released, the last apply fails on the ninth script line.
  HostRun run = script(
      "create a Hivelor.HivelorCtrl.1\n"
      "create b Hivelor.HivelorCtrl.1\n"
      "page a 0\n"
      "release b\n"
      "field 203 \"Kept Open\"\n"
      "apply\n"
      "get a Item\n"
      "release a\n"
      "apply\n");
  // The failed apply makes the exit code 1, but the output printed before it is kept.
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "Kept Open\n");
  EXPECT_EQ(run.err, "control-host: line 9: no page is open\n")
      << "releasing the page's own control closes it";
}

TEST_F(ControlHostTest, AFailingCommandIsReportedAndTheRunGoesOnToExitWithOne) {
  ASSERT_EQ(host("register '" + kHivelor + "'").exit_code, 0);
  // The second line of this properties file gives Word the text "many" where an integer is
  // expected, so loading it fails on that line.
  std::ofstream(path("broken.properties")) << "callora-properties 1\n\"Word\" integer many\n";
  // Each failing line is reported with its script line number, and the run goes on. The tenth
  // line, page r 0, succeeds silently, and the last two lines still print 8, so the exit code 1
  // comes only from the failures before them.
  HostRun run = script(
      "create r Hivelor.HivelorCtrl.1\n"
      "set r Word many\n"
      "set r Word \"many\"\n"
      "get nobody Word\n"
      "frobnicate\n"
      "set r String \"unterminated\n"
      "page r 3\n"
      "field 214 1\n"
      "load other Hivelor.HivelorCtrl.1 \"" +
      path("broken.properties") +
      "\"\n"
      "page r 0\n"
      "field 214 7\n"
      "call r NoSuchMethod\n"
      "set r Word 8\n"
      "get r Word\n");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "8\n") << "the lines after the failures still ran";
  EXPECT_EQ(run.err,
            "control-host: line 2: \"many\" is no value (an integer, true, false or \"text\")\n"
            "control-host: line 3: cannot set Word: DISP_E_TYPEMISMATCH (0x80020005)\n"
            "control-host: line 4: no control named \"nobody\"\n"
            "control-host: line 5: unknown command \"frobnicate\"\n"
            "control-host: line 6: missing closing quote\n"
            "control-host: line 7: no page 3 (the control has 1, counted from 0)\n"
            "control-host: line 8: no page is open\n"
            "control-host: line 9: " +
                path("broken.properties") +
                ": line 2: expected a 32-bit decimal integer\n"
                "control-host: line 11: item 214 is disabled\n"
                "control-host: line 12: cannot call NoSuchMethod: DISP_E_UNKNOWNNAME "
                "(0x80020006)\n");
}

// An endless or huge property file and a huge script line each fail on their own line, and the
// script goes on.
TEST_F(ControlHostTest, PropertyFilesAndScriptLinesHaveASizeBound) {
  ASSERT_EQ(host("register '" + kHivelor + "'").exit_code, 0);
  const std::string too_large = path("too-large.properties");
  std::ofstream(too_large) << "callora-properties 1\n";
  // truncate extends the file to 256 MiB plus one byte without writing that data, one byte past
  // the property-file bound.
  ASSERT_EQ(truncate(too_large.c_str(), (off_t{256} << 20) + 1), 0);
  // 2 << 20 characters make a line of about 2 MiB, twice the script-line bound.
  const std::string long_line = "set r Item \"" + std::string(2 << 20, 'x') + "\"\n";
  // '#' plus (1 << 20) - 1 characters is exactly 1 << 20 = 1048576 bytes before the newline: a
  // line at the bound, which is not reported, while the longer line before it is.
  const std::string longest_comment = "#" + std::string((1 << 20) - 1, 'c') + "\n";
  // /dev/zero never ends, so its load is cut at the size bound too. A failed load leaves the name
  // r free for the later create.
  HostRun run = script(
      "load z Hivelor.HivelorCtrl.1 /dev/zero\n"
      "load r Hivelor.HivelorCtrl.1 \"" +
      too_large + "\"\n" + long_line + longest_comment +
      "create r Hivelor.HivelorCtrl.1\n"
      "set r Item \"after\"\n"
      "get r Item\n");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "after\n") << "the lines after the failures still ran";
  EXPECT_EQ(run.err,
            "control-host: line 1: /dev/zero: larger than 256 MiB, the most a property file may "
            "hold\n"
            "control-host: line 2: " +
                too_large +
                ": larger than 256 MiB, the most a property file may hold\n"
                "control-host: line 3: the line is longer than 1 MiB, the most a script line "
                "may hold; it is skipped\n");
}

// Another user's link in a shared directory such as /tmp, where a save is expected, is not
// followed, whether it names a file or nothing yet.
TEST_F(ControlHostTest, ASaveRefusesALinkAnotherUserPlantedInASharedDirectory) {
  // Needs root to give the planted links to uid 65534 with lchown.
  if (geteuid() != 0) GTEST_SKIP() << "needs root to plant links as another user";
  ASSERT_EQ(host("register '" + kHivelor + "'").exit_code, 0);
  const std::string shared = path("shared");
  const std::string closed = path("root-only");
  // mkdir's mode is masked by the umask, so chmod sets the exact 01777: sticky and world-writable,
  // like /tmp.
  ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  ASSERT_EQ(mkdir(closed.c_str(), 0700), 0);
  std::ofstream(closed + "/root.txt") << "root's\n";
  // One link points to root's existing file and one to a name that does not exist yet in root's
  // 0700 directory; each must be refused without writing or creating anything there.
  for (const auto& [name, to] :
       {std::pair{"reg.properties", "root.txt"}, {"new.properties", "made.txt"}}) {
    ASSERT_EQ(symlink((closed + "/" + to).c_str(), (shared + "/" + name).c_str()), 0);
    ASSERT_EQ(lchown((shared + "/" + name).c_str(), 65534, 65534), 0);
  }
  HostRun run = script(
      "create r Hivelor.HivelorCtrl.1\n"
      "save r \"" +
      shared +
      "/reg.properties\"\n"
      "save r \"" +
      shared +
      "/new.properties\"\n"
      "save r \"" +
      shared +
      "/own.properties\"\n"
      "get r Word\n");
  // Exit code 1 comes from the two refused saves; the third save and the get still run.
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "0\n");
  const std::string why =
      ": Permission denied (a link in a sticky, world-writable directory is followed only when "
      "it belongs to the saver or to the directory's owner)\n";
  EXPECT_EQ(run.err, "control-host: line 2: cannot write " + shared + "/reg.properties" + why +
                         "control-host: line 3: cannot write " + shared + "/new.properties" + why);
  EXPECT_EQ(read_file(closed + "/root.txt"), "root's\n");
  // The second link's target must not have been created in root's directory.
  EXPECT_FALSE(std::ifstream(closed + "/made.txt").good()) << "nothing made in root's directory";
  // The plain new name in the same directory is saved normally: its file starts with the
  // properties header.
  EXPECT_EQ(read_file(shared + "/own.properties").rfind("callora-properties 1\n", 0), 0u)
      << "a plain file there is saved";
}

// Runs `act` in a child process as the user 65534; the child's exit code is `act`'s answer.
template <typename Act>
pid_t start_as_nobody(Act act) {
  // The child drops to uid and gid 65534 before running act, and its exit status carries act's
  // result back to exit_code_of.
  const pid_t child = fork();
  if (child == 0) {
    // Supplementary groups and the group ids are dropped while the child is still root; once the
    // uid has changed, it could no longer change them. Exit 100 marks a failure to drop.
    if (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
        setresuid(65534, 65534, 65534) != 0) {
      _exit(100);
    }
    // _exit keeps the child from running the test process's exit handlers.
    _exit(act());
  }
  return child;
}

int exit_code_of(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  // -1 when the child ended by a signal rather than by exiting.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What another user plants in a shared directory is refused by root's save: a link as a middle
// part of the path, a pipe nobody reads, that user's own file, and a file of theirs swapped with
// their link to root's file while root saves to that name again and again.
TEST_F(ControlHostTest, ASaveRefusesWhatAnotherUserPlantsInASharedDirectory) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to plant things as another user";
  ASSERT_EQ(host("register '" + kHivelor + "'").exit_code, 0);
  const std::string shared = path("shared");
  const std::string closed = path("root-only");
  // The sandbox is opened to 0755 so that uid 65534 can pass through it to the shared directory.
  ASSERT_EQ(chmod(path("").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  ASSERT_EQ(mkdir(closed.c_str(), 0700), 0);
  std::ofstream(closed + "/root.txt") << "root's\n";
  const std::string in_shared = shared + "/";
  // Each call returns 0 or -1, so the OR is 0 only if all of them succeeded. The hard link
  // "second" shares the inode of saved.props, so it later shows whether a save wrote into the
  // neighbour's file.
  ASSERT_EQ(exit_code_of(start_as_nobody([&] {
              umask(022);
              std::ofstream(in_shared + "neighbour.props") << "neighbour's\n";
              std::ofstream(in_shared + "saved.props") << "neighbour's\n";
              return symlink(closed.c_str(), (in_shared + "dir").c_str()) |
                     mkfifo((in_shared + "unread.fifo").c_str(), 0666) |
                     link((in_shared + "saved.props").c_str(), (in_shared + "second").c_str()) |
                     symlink((closed + "/root.txt").c_str(), (in_shared + "swapped-in").c_str());
            })),
            0);
  // Swaps saved.props and swapped-in atomically, again and again, so the name saved.props is at
  // any moment either the neighbour's file or their link to root.txt. The loop only ends by the
  // SIGKILL below.
  const pid_t swapper = start_as_nobody([&] {
    for (;;) {
      renameat2(AT_FDCWD, (in_shared + "saved.props").c_str(), AT_FDCWD,
                (in_shared + "swapped-in").c_str(), RENAME_EXCHANGE);
    }
    return 0;
  });
  constexpr int kSwappedSaves = 200;
  // The first three saves go through the planted directory link, into the fifo nobody reads, and
  // onto the neighbour's own file; the 200 saves after them race the swapper.
  std::string text = "create r Hivelor.HivelorCtrl.1\n";
  for (const char* name : {"dir/d.props", "unread.fifo", "neighbour.props"}) {
    text += "save r \"" + in_shared + name + "\"\n";
  }
  for (int i = 0; i < kSwappedSaves; ++i) text += "save r \"" + in_shared + "saved.props\"\n";
  HostRun run = script(text);
  // The swapper is killed and reaped only after the whole script has ended, so every one of the
  // 200 saves raced it.
  kill(swapper, SIGKILL);
  exit_code_of(swapper);

  EXPECT_EQ(run.exit_code, 1);
  const std::string link_rule =
      "a link in a sticky, world-writable directory is followed only when it belongs to the "
      "saver or to the directory's owner";
  const std::string file_rule =
      "a file or a pipe in a sticky, world-writable directory is written only when it belongs to "
      "the saver or to the directory's owner";
  std::istringstream errors(run.err);
  std::string line;
  // The error lines are read in script order; the first three must name each planted thing with
  // its rule, and the directory case also names the link it met.
  std::getline(errors, line);
  EXPECT_EQ(line, "control-host: line 2: cannot write " + in_shared +
                      "dir/d.props: Permission denied (" + link_rule + ": " + in_shared + "dir)");
  std::getline(errors, line);
  EXPECT_EQ(line, "control-host: line 3: cannot write " + in_shared +
                      "unread.fifo: Permission denied (" + file_rule + ")");
  std::getline(errors, line);
  EXPECT_EQ(line, "control-host: line 4: cannot write " + in_shared +
                      "neighbour.props: Permission denied (" + file_rule + ")");
  int refused = 0;
  // Counts every further line that names saved.props; all 200 must be refusals, whichever of the
  // two files the name held at that moment.
  while (std::getline(errors, line)) {
    refused += line.find("cannot write " + in_shared + "saved.props: ") != std::string::npos;
  }
  EXPECT_EQ(refused, kSwappedSaves) << "every save to the swapped name is refused";
  EXPECT_EQ(read_file(closed + "/root.txt"), "root's\n");
  EXPECT_EQ(read_file(in_shared + "neighbour.props"), "neighbour's\n");
  // "second" is the neighbour's file under another name; unchanged content shows that no save
  // wrote into it during the swaps.
  EXPECT_EQ(read_file(in_shared + "second"), "neighbour's\n");
  EXPECT_FALSE(std::ifstream(closed + "/d.props").good()) << "nothing made in root's directory";
}

// Root's load trusts what a save trusts, in a directory shared by all (1777) or by a group
// (1775): a group member's file, pipe and link there are refused, and so is that member's
// directory (for a save too). The pipe nobody writes is refused at once, where it held the load
// for ever.
TEST_F(ControlHostTest, ALoadRefusesWhatAnotherUserPlantsInASharedDirectory) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to plant things as another user";
  // The shared group; the neighbour joins it, so that in the 01775 directory it can write as a
  // group member.
  constexpr gid_t kSharedGroup = 65532;
  ASSERT_EQ(host("register '" + kHivelor + "'").exit_code, 0);
  ASSERT_EQ(chmod(path("").c_str(), 0755), 0);
  const std::string closed = path("root-only");
  ASSERT_EQ(mkdir(closed.c_str(), 0700), 0);
  std::ofstream(closed + "/root.props") << "callora-properties 1\n";
  // The same checks run once in a directory writable by everyone (01777) and once in one writable
  // only by the group (01775).
  for (const auto& [sharing, kind] :
       {std::pair{mode_t{01777}, "world"}, {mode_t{01775}, "group"}}) {
    SCOPED_TRACE(kind);
    const std::string shared = path(std::string("shared-") + kind) + "/";
    // Made 0700 first, then given to root and the shared group, then chmod sets the exact sharing
    // mode, which mkdir's umask would have cut.
    ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(chown(shared.c_str(), 0, kSharedGroup), 0);
    ASSERT_EQ(chmod(shared.c_str(), sharing), 0);
    const pid_t neighbour = fork();
    if (neighbour == 0) {
      // setgroups with the shared group keeps the neighbour a member after it drops to uid and gid
      // 65534.
      const gid_t groups[] = {kSharedGroup};
      if (setgroups(1, groups) != 0 || setresgid(65534, 65534, 65534) != 0 ||
          setresuid(65534, 65534, 65534) != 0) {
        _exit(100);
      }
      umask(022);
      std::ofstream(shared + "neighbour.props") << "callora-properties 1\n";
      // Each call returns 0 or -1, so the exit code is 0 only if all four things were planted: a
      // fifo, a link to root's file, the neighbour's own directory, and inside it a link to root's
      // file.
      _exit(mkfifo((shared + "planted.fifo").c_str(), 0666) |
            symlink((closed + "/root.props").c_str(), (shared + "link.props").c_str()) |
            mkdir((shared + "theirs").c_str(), 0755) |
            symlink((closed + "/root.props").c_str(), (shared + "theirs/in.props").c_str()));
    }
    ASSERT_EQ(exit_code_of(neighbour), 0);
    const auto start = std::chrono::steady_clock::now();
    HostRun run = script(
        "create r Hivelor.HivelorCtrl.1\n"
        "load a Hivelor.HivelorCtrl.1 \"" +
        shared + "neighbour.props\"\n" + "load b Hivelor.HivelorCtrl.1 \"" + shared +
        "planted.fifo\"\n" + "load c Hivelor.HivelorCtrl.1 \"" + shared + "link.props\"\n" +
        "load d Hivelor.HivelorCtrl.1 \"" + shared + "theirs/in.props\"\n" + "save r \"" + shared +
        "theirs/in.props\"\n");
    // Opening the fifo for reading would block until someone writes; the four-second bound shows
    // that the load refused it without opening it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    EXPECT_EQ(run.exit_code, 1);
    // Gives "world-writable" or "group-writable", as the refusal lines name the kind of sharing.
    const std::string in = std::string(" in a sticky, ") + kind + "-writable directory";
    const std::string file_rule = "a file or a pipe" + in +
                                  " is read only when it belongs to the reader or to the "
                                  "directory's owner";
    const std::string directory_rule = "a directory" + in +
                                       " is entered only when it belongs to the %, to root or to "
                                       "the directory's owner: " +
                                       shared + "theirs";
    // Puts the actor's word in place of the %, so the same directory rule serves as "reader" for
    // the load and as "saver" for the save.
    auto as = [](std::string rule, const char* who) {
      return rule.replace(rule.find('%'), 1, who);
    };
    std::istringstream errors(run.err);
    const std::string expected[] = {
        "control-host: line 2: cannot read " + shared + "neighbour.props: Permission denied (" +
            file_rule + ")",
        "control-host: line 3: cannot read " + shared + "planted.fifo: Permission denied (" +
            file_rule + ")",
        "control-host: line 4: cannot read " + shared + "link.props: Permission denied (a link" +
            in + " is followed only when it belongs to the reader or to the directory's owner)",
        "control-host: line 5: cannot read " + shared + "theirs/in.props: Permission denied (" +
            as(directory_rule, "reader") + ")",
        "control-host: line 6: cannot write " + shared + "theirs/in.props: Permission denied (" +
            as(directory_rule, "saver") + ")",
    };
    // The five expected lines are compared in order with the first five lines of standard error.
    for (const std::string& line : expected) {
      std::string shown;
      std::getline(errors, shown);
      EXPECT_EQ(shown, line);
    }
    // Root's file is unchanged after each directory's round of loads and the save.
    EXPECT_EQ(read_file(closed + "/root.props"), "callora-properties 1\n");
  }
}

TEST_F(ControlHostTest, ErrorLinesShowHostileInputEscapedAndCut) {
  ASSERT_EQ(host("register '" + kHivelor + "'").exit_code, 0);
  std::ofstream(path("hostile.properties"))
      << "callora-properties 1\n\"Item\" \x1b]0;owned\x07 " << std::string(100000, 'y') << "\n";
  const std::string long_name(100000, 'n');
  // The script holds escape sequences, a two-byte control character (C2 9B), bytes that are not
  // UTF-8 and names of 100000 characters. The literal is split after \x9b because a hex escape
  // would otherwise take the following 3 and 1 as well.
  HostRun run = script(
      "\x1b[2J\x1b]0;title\x07\n"
      "create r Hivelor.HivelorCtrl.1\n"
      "get r\xc2\x9b"
      "31m Item\n"
      "set r \xff\xfe 1\n"
      "get " +
      long_name +
      " Item\n"
      "create x \x1b[5m" +
      long_name +
      "\n"
      "load h Hivelor.HivelorCtrl.1 \"" +
      path("hostile.properties") + "\"\n");
  EXPECT_EQ(run.exit_code, 1);
  std::istringstream lines(run.err);
  std::vector<std::string> shown;
  for (std::string line; std::getline(lines, line);) shown.push_back(line);
  // Six error lines: the second script line's create succeeds, and each of the other lines fails
  // once.
  ASSERT_EQ(shown.size(), 6u) << run.err;
  EXPECT_EQ(shown[0], "control-host: line 1: unknown command \"\\x1B[2J\\x1B]0;title\\x07\"");
  EXPECT_EQ(shown[1], "control-host: line 3: no control named \"r\\xC2\\x9B31m\"");
  EXPECT_EQ(shown[2],
            "control-host: line 4: cannot set \\xFF\\xFE: DISP_E_UNKNOWNNAME (0x80020006)");
  // A long name is cut to its first 200 characters followed by "...".
  EXPECT_EQ(shown[3],
            "control-host: line 5: no control named \"" + std::string(200, 'n') + "...\"");
  // Only the start is compared, because the rest of the name is cut.
  EXPECT_EQ(shown[4].substr(0, 60),
            "control-host: line 6: no class is registered as \\x1B[5mnnnnn");
  const std::string unknown_type = "control-host: line 7: " + path("hostile.properties") +
                                   ": line 2: unknown type '\\x1B]0;owned\\x07'";
  EXPECT_EQ(shown[5].substr(0, unknown_type.size()), unknown_type);
  for (const std::string& line : shown) {
    // Every line stays at most 1100 bytes and holds no byte below 0x20: each control character is
    // shown as a \xHH escape instead.
    EXPECT_LE(line.size(), 1100u) << "cut";
    EXPECT_TRUE(std::none_of(line.begin(), line.end(), [](char c) {
      return static_cast<unsigned char>(c) < 0x20;
    })) << line.substr(0, 80);
  }
}

TEST_F(ControlHostTest, HeadlessTheAboutBoxEndsAtOnceAndThePropertyFrameIsRefused) {
  ASSERT_EQ(host("register '" + kHivelor + "'").exit_code, 0);
  // AboutBox returns at once without printing, so the only output is the 0 of Word; show fails on
  // the third script line because there is no display.
  HostRun run = script(
      "create r Hivelor.HivelorCtrl.1\n"
      "call r AboutBox\n"
      "show r\n"
      "get r Word\n");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "0\n") << "AboutBox has no result to print";
  EXPECT_EQ(run.err,
            "control-host: line 3: no display to show the property pages on (drive them with "
            "page, field, apply)\n");
}

// A display named that is not there (an X server gone, a compositor's socket never made): the
// window system would abort the container, and the answers printed before would be lost. The
// commands that open a window fail with a line naming the display, and the script goes on.
TEST_F(ControlHostTest, OnADisplayThatIsNotThereWindowsFailWithALineAndTheScriptGoesOn) {
  ASSERT_EQ(host("register '" + kHivelor + "'").exit_code, 0);
  // Takes the first X display number from 700 upward whose socket is missing from /tmp/.X11-unix,
  // so nothing answers there.
  int free_display = 700;
  while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(free_display))) {
    ++free_display;
  }
  const std::string x = ":" + std::to_string(free_display);
  struct Display {
    std::string environment;
    std::string said;
  };
  // Each case names one display and clears the other. The Wayland case points XDG_RUNTIME_DIR at
  // the sandbox, where no wayland-none socket exists.
  const Display displays[] = {
      {"DISPLAY=" + x + " WAYLAND_DISPLAY=",
       "cannot reach a display to show its windows on: the X display \"" + x +
           "\" (DISPLAY): nothing answers at /tmp/.X11-unix/X" + std::to_string(free_display) +
           " (No such file or directory)"},
      {"DISPLAY= WAYLAND_DISPLAY=wayland-none XDG_RUNTIME_DIR='" + sandbox_.directory() + "'",
       "cannot reach a display to show its windows on: the Wayland display \"wayland-none\" "
       "(WAYLAND_DISPLAY): nothing answers at " +
           sandbox_.directory() + "/wayland-none (No such file or directory)"},
  };
  for (const Display& display : displays) {
    SCOPED_TRACE(display.environment);
    // The third argument is an environment prefix: the empty QT_QPA_PLATFORM lets the program pick
    // its window system from DISPLAY or WAYLAND_DISPLAY, and the session bus is disabled.
    const HostRun run =
        host("run",
             "create r Hivelor.HivelorCtrl.1\n"
             "get r RootKey\n"
             "show r\n"
             "call r AboutBox\n"
             "get r Word\n",
             "QT_QPA_PLATFORM= DBUS_SESSION_BUS_ADDRESS=disabled: " + display.environment);
    EXPECT_EQ(run.exit_code, 1);
    // The two answers are RootKey's and Word's 0; the show and AboutBox lines fail between them
    // without ending the run.
    EXPECT_EQ(run.out, "0\n0\n");
    EXPECT_EQ(run.err,
              "control-host: line 3: cannot show the property pages of r: " + display.said +
                  "\ncontrol-host: line 4: cannot show the dialog of AboutBox: " + display.said +
                  "\n");
  }
}

// Registering into a registry directory reached through another user's link in a sticky,
// world-writable directory: the module's registration fails, and the line says why as a save
// would (the directory, the link and the rule); so does a later create.
TEST_F(ControlHostTest, ARefusedRegistryDirectoryIsNamedWithItsRule) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
  const std::string shared = path("shared");
  const std::string closed = path("root-only");
  ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  ASSERT_EQ(mkdir(closed.c_str(), 0700), 0);
  // The link is given to uid 65534, so the registry directory is reached through another user's
  // link in a sticky, world-writable directory.
  ASSERT_EQ(symlink(closed.c_str(), (shared + "/planted").c_str()), 0);
  ASSERT_EQ(lchown((shared + "/planted").c_str(), 65534, 65534), 0);
  const std::string registry = "REGISTRY_DIR='" + shared + "/planted/registry'";
  const std::string why = "the registry refuses its directory " + shared +
                          "/planted/registry: Permission denied (a link in a sticky, "
                          "world-writable directory is followed only when it belongs to the user "
                          "or to the directory's owner: " +
                          shared + "/planted)\n";
  // Registration fails with SELFREG_E_TYPELIB, and the line adds why the registry refused its
  // directory.
  HostRun run = host("register '" + kHivelor + "'", "", registry);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "control-host: register " + kHivelor +
                         " failed: SELFREG_E_TYPELIB (0x80040200); " + why);
  // A later run against the same refused directory adds the same reason to its failed create.
  run = host("run", "create r Hivelor.HivelorCtrl.1\n", registry);
  EXPECT_EQ(run.err,
            "control-host: line 1: no class is registered as Hivelor.HivelorCtrl.1; " + why);
  // Neither the registration nor the create may make anything where the link points.
  EXPECT_TRUE(std::filesystem::is_empty(closed)) << "nothing made where the link points";
}

TEST_F(ControlHostTest, RegisteringSomethingThatIsNoControlModuleFails) {
  // A text file named like a module cannot be loaded, so its registration fails with "cannot
  // load".
  std::ofstream(path("not-a-module.so")) << "plain text";
  HostRun run = host("register '" + path("not-a-module.so") + "'");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("cannot load"), std::string::npos) << run.err;
  // In this test the module was never registered, so unregistering it fails. An empty command line
  // and "run" with two arguments both end with exit code 1.
  EXPECT_EQ(host("unregister '" + kHivelor + "'").exit_code, 1)
      << "nothing to unregister: its type library is not registered";
  EXPECT_EQ(host("").exit_code, 1);
  EXPECT_EQ(host("run a b").exit_code, 1);
}

TEST_F(ControlHostTest, AScriptFileRunsLikeStandardInput) {
  ASSERT_EQ(host("register '" + kHivelor + "'").exit_code, 0);
  // A comment line and an empty line are skipped, and the class is named by its CLSID in braces
  // instead of its ProgID.
  std::ofstream(path("script.txt"))
      << "# a comment\n\ncreate r {0BBA65CE-2DC3-4D1F-A582-0772287DC2E3}\nget r RootKey\n";
  HostRun run = host("run '" + path("script.txt") + "'");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "0\n");
  EXPECT_EQ(host("run '" + path("missing.txt") + "'").exit_code, 1);
  // The sandbox directory exists but cannot be read as a script, which gives its own message
  // rather than a missing-file error.
  HostRun unreadable = host("run '" + sandbox_.directory() + "'");
  EXPECT_EQ(unreadable.exit_code, 1) << "a directory is no script";
  EXPECT_EQ(unreadable.err, "control-host: the script could not be read to its end\n");
}

TEST_F(ControlHostTest, ADashNamesStandardInputAsTheScript) {
  ASSERT_EQ(host("register '" + kHivelor + "'").exit_code, 0);
  // "-" reads the script from standard input, giving the same result as the script file above.
  HostRun run = host("run -", "create r Hivelor.HivelorCtrl.1\nget r RootKey\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "0\n");
  EXPECT_EQ(run.err, "");
}

TEST_F(ControlHostTest, APageThatGivesNoDialogIsAClearError) {
  ASSERT_EQ(host("register '" + kSampleModule + "'").exit_code, 0);
  // Page 2 of the sample control gives no dialog, so a field on it fails; page 0 takes field 10,
  // whose value apply writes into Caption.
  HostRun run = host("run",
                     "create s Sample.SampleCtrl.2\n"
                     "page s 2\n"
                     "field 10 text\n"
                     "page s 0\n"
                     "field 10 typed\n"
                     "apply\n"
                     "get s Caption\n");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err,
            "control-host: line 3: the open page of s gives no dialog to enter values in\n");
  EXPECT_EQ(run.out, "typed\n") << "the run goes on";
  // Unregistering the sample module ends this test, as unregistering the Hivelor module ends the
  // first one.
  EXPECT_EQ(host("unregister '" + kSampleModule + "'").exit_code, 0);
}

}  // namespace
