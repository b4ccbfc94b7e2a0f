// The address book control end to end: control-host registers the module file, creates the
// control, reads an address book, shows the stand-in's dialog, hears Dial and Mail, saves and
// loads the properties and drives both pages, all in a temporary registry.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tests/com/registry_sandbox.h"

namespace {

namespace reg = platform::registry;

const std::string kHost = CONTROL_HOST_PROGRAM;
const std::string kContactra = CONTACTRA_MODULE;
const std::string kStandinEngine = STANDIN_ENGINE;

struct HostRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

std::string read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

class ContactraHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("ADDRESSBOOK_STANDIN_FAIL");
    unsetenv("ADDRESSBOOK_STANDIN_BOOKS");
    setenv("ADDRESSBOOK_STANDIN_DIALOG", "press=dial,mail;choose=2,4", 1);
    set_engine_location(kStandinEngine);
  }
  void TearDown() override { unsetenv("ADDRESSBOOK_STANDIN_DIALOG"); }

  void set_engine_location(const std::string& path) {
    reg::HKEY key = nullptr;
    ASSERT_EQ(reg::RegCreateKeyEx(reg::HKEY_LOCAL_MACHINE, "Software\\Sylvarin\\Address Book\\7", 0,
                                  nullptr, 0, reg::KEY_ALL_ACCESS, nullptr, &key, nullptr),
              reg::ERROR_SUCCESS);
    ASSERT_EQ(reg::RegSetValueEx(key, "File Location", 0, reg::REG_SZ,
                                 reinterpret_cast<const reg::BYTE*>(path.c_str()),
                                 static_cast<reg::DWORD>(path.size() + 1)),
              reg::ERROR_SUCCESS);
    reg::RegCloseKey(key);
  }

  HostRun host(const std::string& arguments, const std::string& input = "") {
    const std::string dir = sandbox_.directory();
    std::ofstream(dir + "/stdin.txt", std::ios::binary) << input;
    const std::string command = "QT_QPA_PLATFORM=offscreen '" + kHost + "' " + arguments + " < '" +
                                dir + "/stdin.txt' > '" + dir + "/stdout.txt' 2> '" + dir +
                                "/stderr.txt'";
    int status = std::system(command.c_str());
    HostRun run;
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = read_file(dir + "/stdout.txt");
    run.err = read_file(dir + "/stderr.txt");
    reg::ReopenProcessRegistry();
    return run;
  }
  HostRun script(const std::string& text) { return host("run", text); }
  std::string path(const std::string& name) const { return sandbox_.directory() + "/" + name; }

  test_support::RegistrySandbox sandbox_;
};

TEST_F(ContactraHostTest, ReadsABookShowsTheDialogAndHearsDialAndMail) {
  HostRun registered = host("register '" + kContactra + "'");
  ASSERT_EQ(registered.exit_code, 0) << registered.err;

  HostRun run = script(
      "create a Contactra.ContactraCtrl.1\n"
      "events a\n"
      "get a AddressBookCount\n"
      "get a AddressBookName\n"
      "call a OpenDatabase\n"
      "get a AddressCount\n"
      "set a CurrentAddressIndex 2\n"
      "call a GetStringFieldData 51\n"
      "call a GetBoolFieldData 3\n"
      "call a GetLongFieldData 55\n"
      "call a CloseDatabase\n"
      "get a AddressCount\n"
      "set a DismissOnDial false\n"
      "events a\n"
      "call a Execute\n"
      "events a\n"
      "get a AddressCount\n"
      "set a CurrentAddressIndex 2\n"
      "call a GetStringFieldData 53\n"
      "release a\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::string reset_notifications = run.out.substr(0, run.out.find("3\n"));
  EXPECT_EQ(std::count(reset_notifications.begin(), reset_notifications.end(), '\n'), 23)
      << "a new control's reset runs every handler";
  EXPECT_EQ(run.out.substr(run.out.find("3\n")),
            "3\n"
            "Personal Address Book\n"
            "true\n"
            "4\n"
            "Bruno Castell\n"
            "true\n"
            "1\n"
            "0\n"
            "changed DismissOnDial\n"
            "true\n"
            "event Dial\n"
            "event Mail\n"
            "changed CurrentAddressBookIndex\n"
            "2\n"
            "dario.ekwall@example.org\n");

  HostRun unregistered = host("unregister '" + kContactra + "'");
  EXPECT_EQ(unregistered.exit_code, 0) << unregistered.err;
}

TEST_F(ContactraHostTest, SavesLoadsAndDrivesBothPages) {
  ASSERT_EQ(host("register '" + kContactra + "'").exit_code, 0);
  HostRun run = script(
      "create a Contactra.ContactraCtrl.1\n"
      "page a 0\n"
      "field 212 Open\n"
      "field 203 true\n"
      "field 215 CC:\n"
      "apply\n"
      "page a 1\n"
      "field 218 \"Pick someone\"\n"
      "field 223 \"Company Directory\"\n"
      "apply\n"
      "save a \"" +
      path("a.properties") +
      "\"\n"
      "load b Contactra.ContactraCtrl.1 \"" +
      path("a.properties") +
      "\"\n"
      "get b DefaultListState\n"
      "get b MultipleSelect\n"
      "get b EnableListOpen\n"
      "get b TargetType\n"
      "get b DialogCaption\n"
      "get b AddressBookName\n"
      "page b 0\n"
      "field 210 false\n"
      "apply\n"
      "get b EnableListOpen\n"
      "get b DefaultListState\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "1\ntrue\ntrue\n2\nPick someone\nCompany Directory\nfalse\n2\n");
  const std::string saved = read_file(path("a.properties"));
  EXPECT_NE(saved.find("\"DialogCaption\" text \"Pick someone\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"AddressBookName\" text \"Company Directory\""), std::string::npos);
}

TEST_F(ContactraHostTest, WithoutALoadableEngineTheModuleDoesNotLoad) {
  set_engine_location(path("no-such-engine.so"));
  HostRun run = host("register '" + kContactra + "'");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("refused to load"), std::string::npos) << run.err;
}

}  // namespace
