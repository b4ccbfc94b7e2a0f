// The address book control end to end: control-host registers the module file, creates the
// control, reads an address book, shows the stand-in's dialog, hears Dial and Mail, saves and
// loads the properties and drives both pages, all in a temporary registry.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tests/contactra/engine_location.h"
#include "tests/control_host_support/control_host_fixture.h"

namespace {

namespace reg = platform::registry;

const std::string kContactra = CONTACTRA_MODULE;
const std::string kStandinEngine = STANDIN_ENGINE;

using test_support::HostRun;
using test_support::read_file;
using test_support::set_engine_location;

class ContactraHostTest : public test_support::ControlHostFixture {
 protected:
  void SetUp() override {
    // Failure and book switches are cleared so that one test's environment cannot leak into the
    // next. Every test gets a dialog script that presses Dial and then Mail.
    unsetenv("ADDRESSBOOK_STANDIN_FAIL");
    unsetenv("ADDRESSBOOK_STANDIN_BOOKS");
    setenv("ADDRESSBOOK_STANDIN_DIALOG", "press=dial,mail;choose=2,4", 1);
    set_engine_location(kStandinEngine);
  }
  void TearDown() override { unsetenv("ADDRESSBOOK_STANDIN_DIALOG"); }
};

TEST_F(ContactraHostTest, ReadsABookShowsTheDialogAndHearsDialAndMail) {
  // The module is registered first, so that create can find the class by its ProgID.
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
  // Everything before the first "3\n" (the book count) is the new control's reset notifications.
  // Counting 23 lines checks that every handler reported.
  const std::string reset_notifications = run.out.substr(0, run.out.find("3\n"));
  EXPECT_EQ(std::count(reset_notifications.begin(), reset_notifications.end(), '\n'), 23)
      << "a new control's reset runs every handler";
  // After CloseDatabase the count reads 0. Execute, with DismissOnDial off, fires Dial and then
  // Mail and changes the book index, after which the count reads 2 without another OpenDatabase.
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

// Values set on both pages survive a save and a load into a second control. Then setting field 210
// to false on page 0 turns EnableListOpen off and moves DefaultListState from 1 to 2.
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
  // The saved file writes a text property as its quoted name, the word text and its quoted value.
  EXPECT_NE(saved.find("\"DialogCaption\" text \"Pick someone\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"AddressBookName\" text \"Company Directory\""), std::string::npos);
}

TEST_F(ContactraHostTest, WithoutALoadableEngineTheModuleDoesNotLoad) {
  // The key names a file in the test directory that the test never creates. The engine load fails,
  // so register exits 1 with the module's refusal in its error output.
  set_engine_location(path("no-such-engine.so"));
  HostRun run = host("register '" + kContactra + "'");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("refused to load"), std::string::npos) << run.err;
}

}  // namespace
