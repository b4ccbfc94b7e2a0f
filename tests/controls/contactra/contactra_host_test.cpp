// The address book control driven end to end as a container's user drives it: control-host
// registers the module file, creates controls, reads address books, shows the stand-in's dialog,
// hears Dial and Mail, saves and loads the properties and drives both pages, all run with scripts
// in a temporary registry whose "File Location" names the stand-in engine, with the engine's
// switches in the host's environment and its call and request logs read back. The stand-in
// reports every misuse it sees on standard error, so a clean run writes nothing there.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "controls/contactra/engine/engine_api.h"
#include "controls/contactra/engine/field_tags.h"
#include "tests/controls/contactra/engine_location.h"
#include "tests/support/control_host_fixture.h"

namespace {

namespace reg = platform::registry;

const std::string kContactra = CONTACTRA_MODULE;
const std::string kHivelor = HIVELOR_MODULE;
const std::string kStandin = STANDIN_ENGINE;
const std::string kPartialStandin = STANDIN_PARTIAL_ENGINE;

using test_support::HostRun;
using test_support::read_file;
using test_support::read_lines;
using test_support::set_engine_location;

// The lines of a host's output that report events, without the change notifications.
std::string events_only(const std::string& out) {
  // Keeps each line that starts with "event " and drops the rest; rfind from position 0 is used as
  // a prefix test. For "changed DismissOnDial\nevent Dial\n" it returns "event Dial\n". Every kept
  // line ends in a newline, even when the last input line had none.
  std::istringstream lines(out);
  std::string kept;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("event ", 0) == 0) kept += line + "\n";
  }
  return kept;
}

class ContactraHostTest : public test_support::ControlHostFixture {
 protected:
  void SetUp() override { set_engine_location(kStandin); }

  void remove_engine_location() {
    // Deletes the whole key tree above the engine's key, so afterwards there is no key at all
    // rather than a key without its value. That is the state the first refusal case and the
    // default-name test need.
    reg::RegDeleteTree(reg::HKEY_LOCAL_MACHINE, "Software\\Sylvarin");
  }

  // Runs control-host with the arguments and a script on standard input; `switches` are the
  // stand-in engine's environment settings ("NAME=value ..."), the logs always go to the sandbox.
  HostRun host(const std::string& arguments, const std::string& input = "",
               const std::string& switches = "") {
    // Both log paths are single-quoted, so a sandbox path with spaces stays one setting. The
    // test's own switches follow after a space. Every run, registrations included, writes its
    // calls and requests to the same two files.
    return ControlHostFixture::host(arguments, input,
                                    "ADDRESSBOOK_STANDIN_LOG='" + path("calls") +
                                        "' ADDRESSBOOK_STANDIN_REQUEST_LOG='" + path("requests") +
                                        "' " + switches);
  }
  // Both logs are removed before each script, so calls(), requests() and dialogs() afterwards hold
  // only that script's lines. host() alone leaves them, so a registration run's lines stay until
  // the next script.
  HostRun script(const std::string& text, const std::string& switches = "") {
    std::remove(path("calls").c_str());
    std::remove(path("requests").c_str());
    return host("run", text, switches);
  }
  // Registration loads the module and with it the engine the registry names, so a refused engine
  // shows up first here.
  void register_contactra() {
    const HostRun registered = host("register '" + kContactra + "'");
    ASSERT_EQ(registered.exit_code, 0) << registered.err;
  }
  // Both read back the logs of the last host run that wrote them, one entry per line.
  std::vector<std::string> calls() const { return read_lines(path("calls")); }
  std::vector<std::string> requests() const { return read_lines(path("requests")); }
  // The request lines alone, one for each dialog shown.
  std::vector<std::string> dialogs() const {
    // Each shown dialog writes one request line starting with "version=", and every button press
    // adds its own "press ..." line after it. Dropping the press lines leaves one line per dialog,
    // in the order they were shown.
    std::vector<std::string> shown;
    for (const std::string& line : requests()) {
      if (line.rfind("version=", 0) == 0) shown.push_back(line);
    }
    return shown;
  }
};

// In every case registration must fail with exit code 1. The message must name where the engine's
// name came from and the loader's own reason, and must not be a bare E_FAIL.
TEST_F(ContactraHostTest, TheModuleRefusesToLoadWithoutALoadableEngineAndSaysWhy) {
  // A plain text file that exists and opens but is no shared library, used by the third case.
  std::ofstream(path("not-a-library.so")) << "plain text";
  const std::string value =
      "\"File Location\" in HKEY_LOCAL_MACHINE\\Software\\Sylvarin\\Address Book\\7";
  const std::string by_default =
      "\"QUORLIN70.DLL\" (the default name, found through the library "
      "search path, as ";
  // Each case starts from no key. An empty location leaves it that way; any other location is
  // written with the case's value type.
  struct Case {
    const char* what;
    std::string location;  // empty: no registry key at all
    reg::DWORD type;
    std::string expected;  // what the refusal says, from the engine's name on
  };
  for (const Case& c : {
           Case{"no key: the default name, which nothing provides", "", reg::REG_SZ,
                by_default + "there is no " + value +
                    "): QUORLIN70.DLL: cannot open shared object file: No such file or directory"},
           Case{"a missing file", path("missing.so"), reg::REG_SZ,
                "\"" + path("missing.so") + "\" (named by " + value + "): " + path("missing.so") +
                    ": cannot open shared object file: No such file or directory"},
           Case{"a file that is no library", path("not-a-library.so"), reg::REG_SZ,
                "\"" + path("not-a-library.so") + "\" (named by " + value +
                    "): " + path("not-a-library.so") + ": "},
           // What the registry control stores while its data type is still the default, none.
           Case{"the stand-in's path stored with no type", kStandin, reg::REG_NONE,
                by_default + value +
                    " is of type none (REG_NONE), not text (REG_SZ)): QUORLIN70.DLL: cannot open"},
       }) {
    // Clearing first keeps one case's value from leaking into the next.
    remove_engine_location();
    if (!c.location.empty()) {
      set_engine_location(c.location);
      reg::HKEY key = nullptr;
      ASSERT_EQ(reg::RegOpenKeyEx(reg::HKEY_LOCAL_MACHINE, "Software\\Sylvarin\\Address Book\\7", 0,
                                  reg::KEY_ALL_ACCESS, &key),
                reg::ERROR_SUCCESS);
      // The size counts the terminating zero byte, so the stored data is the path plus its
      // terminator.
      reg::RegSetValueEx(key, "File Location", 0, c.type,
                         reinterpret_cast<const reg::BYTE*>(c.location.c_str()),
                         static_cast<reg::DWORD>(c.location.size() + 1));
      reg::RegCloseKey(key);
    }
    const HostRun run = host("register '" + kContactra + "'");
    EXPECT_EQ(run.exit_code, 1) << c.what;
    EXPECT_NE(run.err.find(" refused to load: cannot load the address book engine " + c.expected),
              std::string::npos)
        << c.what << ": " << run.err;
    // A refusal that reduces to the generic failure code fails this check, even when the exit code
    // is right.
    EXPECT_EQ(run.err.find("E_FAIL"), std::string::npos) << c.what << ": " << run.err;
  }
  // No control of the module can be created either.
  const HostRun run = script("create a Contactra.ContactraCtrl.1\n");
  // The loop leaves the last case's untyped value in place, so creating a control from a script
  // fails just as registration did.
  EXPECT_EQ(run.exit_code, 1);
}

TEST_F(ContactraHostTest, WithoutTheRegistryValueTheEngineIsFoundByItsDefaultName) {
  remove_engine_location();
  std::filesystem::create_directories(path("lib"));
  std::filesystem::create_symlink(kStandin,
                                  path("lib") + "/" + contactra::engine::kEngineDefaultFileName);
  const std::string search = "LD_LIBRARY_PATH='" + path("lib") + "'";
  const HostRun registered = host("register '" + kContactra + "'", "", search);
  ASSERT_EQ(registered.exit_code, 0) << registered.err;
  const HostRun run = script(
      "create a Contactra.ContactraCtrl.1\n"
      "get a AddressBookName\n",
      search);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "Personal Address Book\n");
}

// Traced against the output: 3 books with the first current, then OpenDatabase is true with 4 rows
// and row 1 current. Setting the index to 3 reads row 3's name, address, depth 2 and a false flag.
// Setting 7 on 4 rows reads back 4, so the index is clamped to the row count. After CloseDatabase
// the count is 0, the index stays 4 and a field reads empty.
TEST_F(ContactraHostTest, OpensTheFirstBookAndReadsItsEntriesByPosition) {
  register_contactra();
  const HostRun run = script(
      "create a Contactra.ContactraCtrl.1\n"
      "get a AddressBookCount\n"
      "get a CurrentAddressBookIndex\n"
      "get a AddressBookName\n"
      "call a OpenDatabase\n"
      "get a AddressCount\n"
      "get a CurrentAddressIndex\n"
      "call a GetStringFieldData 51\n"  // enum_Display_Name
      "set a CurrentAddressIndex 3\n"
      "call a GetStringFieldData 51\n"
      "call a GetStringFieldData 53\n"  // enum_EMail_Address
      "call a GetLongFieldData 55\n"    // enum_Depth
      "call a GetBoolFieldData 3\n"     // enum_Conversion_Prohibited
      "set a CurrentAddressIndex 7\n"
      "get a CurrentAddressIndex\n"
      // The surname read by its property tag rather than by its enumeration value.
      "call a GetStringFieldData " +
      std::to_string(contactra::engine::prop_tag_named("enum_Surname")) +
      "\n"
      "call a CloseDatabase\n"
      "get a AddressCount\n"
      "get a CurrentAddressIndex\n"
      "call a GetStringFieldData 51\n"
      "release a\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out,
            "3\n1\nPersonal Address Book\n"
            "true\n4\n1\nAlma Brandt\n"
            "Clara Dunmore\nclara.dunmore@example.org\n2\nfalse\n"
            "4\nEkwall\n"
            "0\n4\n\n");
}

TEST_F(ContactraHostTest, RegistersResetsReadsShowsTheDialogAndUnregisters) {
  register_contactra();
  const HostRun run = script(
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
      "release a\n",
      "ADDRESSBOOK_STANDIN_DIALOG='press=dial,mail;choose=2,4'");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // Everything before the first book count is the burst of change notifications a new control
  // sends on reset, so its lines are counted rather than spelled out.
  const std::string reset_notifications = run.out.substr(0, run.out.find("3\n"));
  EXPECT_EQ(std::count(reset_notifications.begin(), reset_notifications.end(), '\n'), 23)
      << "a new control's reset runs every handler";
  // Closing the book gives a count of 0. The dialog with choose=2,4 then makes the book's second
  // and fourth addresses the rows, so the count is 2 and row 2 holds the fourth address. The
  // control also reports the book index changing as the dialog ends.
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

  // Unregistering must succeed after a control was created and released in an earlier host run.
  const HostRun unregistered = host("unregister '" + kContactra + "'");
  EXPECT_EQ(unregistered.exit_code, 0) << unregistered.err;
}

// Counting the 4 rows takes ABGetRowFirst and four ABGetRowNext, the last of which finds the end.
// Reaching row 4 for one field takes ABGetRowFirst and three ABGetRowNext, so each field read
// walks again from the first row instead of keeping a position. The registration run's calls are
// absent because script() cleared the log.
TEST_F(ContactraHostTest, ReadingAFieldOfAnOpenBookWalksItFromTheFirstRow) {
  register_contactra();
  const HostRun run = script(
      "create a Contactra.ContactraCtrl.1\n"
      "call a OpenDatabase\n"
      "set a CurrentAddressIndex 4\n"
      "call a GetStringFieldData 17\n"  // enum_Surname
      "release a\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "true\nEkwall\n");
  // clang-format off
  const std::vector<std::string> expected = {
      "ABInitialize", "ABGetAddrBooks",                                    // the constructor
      "ABGetABAccess", "ABGetRowFirst", "ABGetRowNext", "ABGetRowNext",    // OpenDatabase
      "ABGetRowNext", "ABGetRowNext",                                      //   counts 4 rows
      "ABGetRowClose", "ABGetRowFirst", "ABGetRowNext", "ABGetRowNext",    // one field of row 4
      "ABGetRowNext",
      "ABGetRowClose", "ABFreeABAccess",           // the destructor closes the book still open,
      "ABFreeABIdentArray", "ABDeinitialize"};     // frees the list, then deinitialises
  // clang-format on
  EXPECT_EQ(calls(), expected);
}

// The second book is made current before Execute. choose=3,1 then makes that book's third address
// row 1, whose display name is null, and its first address row 2. DismissOnDial false keeps the
// dialog open through both Dial presses until Mail ends it.
TEST_F(ContactraHostTest, TheDialogsAddressesBecomeTheRowsAndItsButtonsRaiseDialAndMail) {
  register_contactra();
  const HostRun run = script(
      "create a Contactra.ContactraCtrl.1\n"
      "set a DismissOnDial false\n"
      "set a DialogCaption \"Pick a caller\"\n"
      "set a CurrentAddressBookIndex 2\n"
      "events a\n"
      "call a Execute\n"
      "events a\n"
      "get a CurrentAddressBookIndex\n"
      "get a AddressCount\n"
      "get a CurrentAddressIndex\n"
      "call a GetStringFieldData 51\n"
      "set a CurrentAddressIndex 2\n"
      "call a GetStringFieldData 53\n"
      "release a\n",
      "ADDRESSBOOK_STANDIN_DIALOG='press=dial,dial,mail;choose=3,1'");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string out = run.out;
  // After the settings' notifications: Execute's result, the three presses (the Mail button
  // dismisses the dialog by default, so it is pressed last), and the dialog's
  // rows: the addresses chosen in the shown book, the Company Directory.
  const std::size_t result = out.find("true\n");
  ASSERT_NE(result, std::string::npos) << out;
  EXPECT_EQ(events_only(out.substr(result)), "event Dial\nevent Dial\nevent Mail\n");
  EXPECT_NE(out.find("\nchanged CurrentAddressBookIndex\n1\n2\n1\n\n"), std::string::npos)
      << "after the dialog book 1 is current again; row 1 (a null display name) reads empty: "
      << out;
  EXPECT_TRUE(out.ends_with("frontdesk@example.net\n")) << out;
  // The dialog was shown the Company Directory with the control's texts and buttons.
  ASSERT_EQ(requests().size(), 4u);
  // Four request lines in all: the dialog's own, then one for each of the three presses in order.
  // book=102 with its name shows the dialog was handed the book made current before Execute.
  EXPECT_EQ(requests()[0],
            "version=0x0001000E\tflags=0x0001B890\ttarget=3\tcaption=Pick a caller\tclose=Close"
            "\texit=OK\tbook=102:Company Directory\treserved3=0\tdial=Dial...|0|callback"
            "\tmail=Mail...|1|callback");
  EXPECT_EQ(requests()[1], "press Dial");
}

// The press list names two buttons but only one event follows, because the first press ends the
// dialog before the second is made.
TEST_F(ContactraHostTest, ADismissingButtonEndsTheDialog) {
  register_contactra();
  const HostRun run = script(
      "create a Contactra.ContactraCtrl.1\n"
      "events a\n"
      "call a Execute\n"
      "events a\n",
      "ADDRESSBOOK_STANDIN_DIALOG='press=mail,dial'");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(events_only(run.out), "event Mail\n") << "Mail dismisses by default";
}

// Two controls, each with its own Dial caption; both dialogs press Dial and Mail.
const std::string kTwoControls =
    "create a Contactra.ContactraCtrl.1\n"
    "create b Contactra.ContactraCtrl.1\n"
    "set a DismissOnDial false\n"
    "set a DialButtonText \"Ring A\"\n"
    "set b DialButtonText \"Ring B\"\n"
    "events a\n"
    "events b\n";

// a is set not to dismiss on Dial while b keeps the default, so a's dialog hears Dial then Mail
// and b's ends at Dial. The dial button's middle field reads 0 for a and 1 for b. Whichever
// control is released first, the third Execute must reach the survivor and show its own texts.
TEST_F(ContactraHostTest, EachControlHearsThePressesOfItsOwnDialogInEitherReleaseOrder) {
  register_contactra();
  for (const char* released_first : {"a", "b"}) {
    // The control left alive for the third Execute.
    const std::string other = released_first == std::string("a") ? "b" : "a";
    const HostRun run = script(kTwoControls +
                                   "call a Execute\n"
                                   "events a\n"
                                   "events b\n"
                                   "call b Execute\n"
                                   "events a\n"
                                   "events b\n"
                                   "release " +
                                   released_first +
                                   "\n"
                                   "call " +
                                   other +
                                   " Execute\n"
                                   "events " +
                                   other +
                                   "\n"
                                   "release " +
                                   other + "\n",
                               "ADDRESSBOOK_STANDIN_DIALOG='press=dial,mail'");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "") << released_first;
    // a's Dial leaves its dialog open for the Mail press; b's dismisses it.
    const std::string a_heard = "event Dial\nevent Mail\nchanged CurrentAddressBookIndex\n";
    const std::string b_heard = "event Dial\nchanged CurrentAddressBookIndex\n";
    // From the first Execute result on, each block holds that call's true, its events and the book
    // index change as its dialog ends.
    const std::size_t result = run.out.find("true\n");
    ASSERT_NE(result, std::string::npos) << run.out;
    EXPECT_EQ(run.out.substr(result), "true\n" + a_heard + "true\n" + b_heard + "true\n" +
                                          (other == "a" ? a_heard : b_heard))
        << released_first << " released first";
    // Three dialog lines in order: a's, b's, then the survivor's.
    const std::vector<std::string> shown = dialogs();
    ASSERT_EQ(shown.size(), 3u) << released_first;
    EXPECT_NE(shown[0].find("\tdial=Ring A|0|callback\t"), std::string::npos) << shown[0];
    EXPECT_NE(shown[1].find("\tdial=Ring B|1|callback\t"), std::string::npos) << shown[1];
    EXPECT_NE(shown[2].find("\tdial=Ring " + std::string(other == "a" ? "A|0" : "B|1")),
              std::string::npos)
        << "the survivor's own texts: " << shown[2];
  }
}

// b was created after a but is gone before a shows its dialog, and the Dial press must still reach
// a. a keeps the default dismissal, so only Dial is heard, and both buttons carry 1 in their
// middle field.
TEST_F(ContactraHostTest, APressAfterTheControlCreatedLastIsGoneReachesTheControlShowingTheDialog) {
  register_contactra();
  const HostRun run = script(
      "create a Contactra.ContactraCtrl.1\n"
      "create b Contactra.ContactraCtrl.1\n"
      "release b\n"
      "events a\n"
      "call a Execute\n"
      "events a\n"
      "release a\n",
      "ADDRESSBOOK_STANDIN_DIALOG='press=dial,mail'");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::size_t result = run.out.find("true\n");
  ASSERT_NE(result, std::string::npos) << run.out;
  EXPECT_EQ(run.out.substr(result), "true\nevent Dial\nchanged CurrentAddressBookIndex\n");
  ASSERT_FALSE(requests().empty());
  EXPECT_NE(requests()[0].find("\tdial=Dial...|1|callback\tmail=Mail...|1|callback"),
            std::string::npos)
      << requests()[0];
}

// result=2 makes Execute report false, yet choose=2 still leaves one row, the book's second
// address, which reads as usual.
TEST_F(ContactraHostTest, ADialogResultOtherThanOneFailsButItsRowsAreRead) {
  register_contactra();
  const HostRun run = script(
      "create a Contactra.ContactraCtrl.1\n"
      "call a Execute\n"
      "get a AddressCount\n"
      "call a GetStringFieldData 51\n",
      "ADDRESSBOOK_STANDIN_DIALOG='result=2;choose=2'");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "false\n1\nBruno Castell\n");
}

// Each expected output lists, in order: book count, current book index, OpenDatabase, Execute, row
// count, row 1's display name and row 1's depth. Releasing prints nothing.
TEST_F(ContactraHostTest, FailuresOfTheEngineShowAsFalseAndEmptyValues) {
  register_contactra();
  struct Case {
    const char* switches;
    const char* out;
  };
  // A failing ABInitialize leaves every value empty or false. A failing ABGetABAccess stops only
  // OpenDatabase, and the dialog still returns one row, the first address. reply=none gives a
  // successful Execute with no rows.
  const Case cases[] = {
      {"ADDRESSBOOK_STANDIN_FAIL=ABInitialize", "0\n0\nfalse\nfalse\n0\n\n0\n"},
      {"ADDRESSBOOK_STANDIN_FAIL=ABGetABAccess", "3\n1\nfalse\ntrue\n1\nAlma Brandt\n0\n"},
      // No book listed: the book index clamps to 0 and the dialog is shown an ident the engine
      // does not know, so the address chosen comes back without a row.
      {"ADDRESSBOOK_STANDIN_FAIL=ABGetAddrBooks", "0\n0\nfalse\ntrue\n1\n\n0\n"},
      {"ADDRESSBOOK_STANDIN_DIALOG='reply=none'", "3\n1\ntrue\ntrue\n0\n\n0\n"},
      {"ADDRESSBOOK_STANDIN_BOOKS=0", "0\n0\nfalse\ntrue\n1\n\n0\n"},
  };
  for (const Case& c : cases) {
    const HostRun run = script(
        "create a Contactra.ContactraCtrl.1\n"
        "get a AddressBookCount\n"
        "get a CurrentAddressBookIndex\n"
        "call a OpenDatabase\n"
        "call a Execute\n"
        "get a AddressCount\n"
        "call a GetStringFieldData 51\n"
        "call a GetLongFieldData 55\n"
        "release a\n",
        c.switches);
    EXPECT_EQ(run.exit_code, 0) << c.switches << ": " << run.err;
    EXPECT_EQ(run.out, c.out) << c.switches;
  }
}

TEST_F(ContactraHostTest, AnEngineLackingAnEntryPointIsNeverInitialisedNorCalled) {
  set_engine_location(kPartialStandin);
  register_contactra();
  const HostRun run = script(
      "create a Contactra.ContactraCtrl.1\n"
      "get a AddressBookCount\n"
      "call a Execute\n"
      "call a OpenDatabase\n"
      "release a\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "0\nfalse\nfalse\n");
  EXPECT_TRUE(calls().empty()) << "not even ABInitialize";
}

// After Execute, the last three calls free the dialog's reply, then the book list, and then
// deinitialise, in that order.
TEST_F(ContactraHostTest, ReleasingAReadyControlDeinitialisesAndFreesWhatItHolds) {
  register_contactra();
  const HostRun run = script(
      "create a Contactra.ContactraCtrl.1\n"
      "call a Execute\n"
      "release a\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<std::string> log = calls();
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()),
            (std::vector<std::string>{"ABFreeFullReply", "ABFreeABIdentArray", "ABDeinitialize"}));
  EXPECT_EQ(run.err, "") << "the stand-in saw no call after its deinitialisation";
}

// With ABInitialize failing the control is not ready, so Execute returns false. Releasing adds
// nothing to the log, leaving the failed initialisation as its only entry.
TEST_F(ContactraHostTest, ANotReadyControlCallsNothingWhenReleased) {
  register_contactra();
  const HostRun run = script(
      "create a Contactra.ContactraCtrl.1\n"
      "call a Execute\n"
      "release a\n",
      "ADDRESSBOOK_STANDIN_FAIL=ABInitialize");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "false\n");
  EXPECT_EQ(calls(), std::vector<std::string>{"ABInitialize"});
}

// After a is released, b still opens the first book and reads the second address's display name,
// so a's release leaves the engine usable for b.
TEST_F(ContactraHostTest, ReleasingOneControlLeavesTheEngineToTheOthers) {
  register_contactra();
  const HostRun run = script(
      "create a Contactra.ContactraCtrl.1\n"
      "create b Contactra.ContactraCtrl.1\n"
      "release a\n"
      "call b OpenDatabase\n"
      "set b CurrentAddressIndex 2\n"
      "call b GetStringFieldData 51\n"
      "release b\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "true\nBruno Castell\n");
}

// The doubled backslashes reach the script as single escaped ones. HivelorDataType 1 makes the
// registry control store the path as text, unlike the untyped value of the earlier refusal case.
// The output is PutString's true, then b's OpenDatabase and the display name of row 3.
TEST_F(ContactraHostTest, AControlKeepsItsEngineWhenTheRegistryNamedAnotherForALaterControl) {
  set_engine_location(kPartialStandin);
  register_contactra();
  ASSERT_EQ(host("register '" + kHivelor + "'").exit_code, 0);
  // a loads the partial engine (not ready); the registry control then points the value at the
  // full engine, which b loads; releasing a must leave b's engine loaded.
  const HostRun run = script(
      "create a Contactra.ContactraCtrl.1\n"
      "create r Hivelor.HivelorCtrl.1\n"
      "set r RootKey 2\n"  // HKEY_LOCAL_MACHINE
      "set r SubKey \"Software\\\\Sylvarin\\\\Address Book\\\\7\"\n"
      "set r Item \"File Location\"\n"
      "set r HivelorDataType 1\n"
      "set r String \"" +
      kStandin +
      "\"\n"
      "call r PutString\n"
      "release r\n"
      "create b Contactra.ContactraCtrl.1\n"
      "release a\n"
      "call b OpenDatabase\n"
      "set b CurrentAddressIndex 3\n"
      "call b GetStringFieldData 51\n"
      "release b\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "true\ntrue\nClara Dunmore\n");
}

// The three options set on a are saved and loaded into b, and b's dialog request shows them:
// target=2, close=Done and a flags value that differs from the default request's.
TEST_F(ContactraHostTest, SavedOptionsReachTheDialogOfALoadedControl) {
  register_contactra();
  const HostRun run = script(
      "create a Contactra.ContactraCtrl.1\n"
      "set a DefaultListState 1\n"
      "set a TargetType 2\n"
      "set a CloseButtonText \"Done\"\n"
      "save a \"" +
      path("a.properties") +
      "\"\n"
      "release a\n"
      "load b Contactra.ContactraCtrl.1 \"" +
      path("a.properties") +
      "\"\n"
      "call b Execute\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  ASSERT_FALSE(requests().empty());
  // 0x0001B890 with DEFAULT_OPEN (0x2) and the multiple select it raises (0x4).
  EXPECT_EQ(requests()[0],
            "version=0x0001000E\tflags=0x0001B896\ttarget=2\tcaption=Orvanta Address Book"
            "\tclose=Done\texit=OK\tbook=101:Personal Address Book\treserved3=0"
            "\tdial=Dial...|1|callback\tmail=Mail...|1|callback");
}

// b reads back everything the pages applied on a: list state 1, multiple select and list opening
// on, target 2, the caption and the book name. Applying field 210 false on b's first page then
// turns list opening off, and the list state reads 2.
TEST_F(ContactraHostTest, SavesLoadsAndDrivesBothPages) {
  register_contactra();
  const HostRun run = script(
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

TEST_F(ContactraHostTest, ATextHoldingAZeroByteIsRefusedWhenSetAndWhenLoaded) {
  register_contactra();
  const HostRun set = script(
      "create a Contactra.ContactraCtrl.1\n"
      "set a DialogCaption \"Pick\\x00someone\"\n"
      "get a DialogCaption\n");
  EXPECT_EQ(set.exit_code, 1);
  EXPECT_EQ(set.out, "Orvanta Address Book\n");
  EXPECT_NE(set.err.find("line 2: cannot set DialogCaption: E_INVALIDARG"), std::string::npos)
      << set.err;

  // On load only the text holding it is refused: it keeps what a file without it gives, and the
  // file's other properties load.
  for (const char* refused : {"DialogCaption", "AddressBookName"}) {
    // The file sets TargetType 1, the refused text and a MailButtonText. Per the expected output,
    // TargetType and the mail text load, both texts keep their defaults, and nothing is written to
    // standard error.
    std::ofstream(path("zero.properties")) << "callora-properties 1\n"
                                              "\"TargetType\" integer 1\n\"" +
                                                  std::string(refused) +
                                                  "\" text \"Pick\\x00someone\"\n"
                                                  "\"MailButtonText\" text \"Send...\"\n";
    const HostRun run = script("load b Contactra.ContactraCtrl.1 \"" + path("zero.properties") +
                               "\"\n"
                               "get b TargetType\n"
                               "get b DialogCaption\n"
                               "get b AddressBookName\n"
                               "get b MailButtonText\n"
                               "release b\n");
    EXPECT_EQ(run.exit_code, 0) << refused << ": " << run.err;
    EXPECT_EQ(run.err, "") << refused;
    EXPECT_EQ(run.out, "1\nOrvanta Address Book\nPersonal Address Book\nSend...\n") << refused;
  }
}

TEST_F(ContactraHostTest, AnEngineWhoseRowsNeverEndStillGivesItsRowCount) {
  register_contactra();
  const HostRun run = script(
      "create a Contactra.ContactraCtrl.1\n"
      "call a OpenDatabase\n"
      "get a AddressCount\n"
      "set a CurrentAddressIndex 4\n"
      "call a GetStringFieldData 51\n"
      "set a CurrentAddressBookIndex 3\n"
      "call a OpenDatabase\n"
      "get a AddressCount\n"
      "release a\n",
      "ADDRESSBOOK_STANDIN_ROWS_NEVER_END=1");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "true\n4\nDario Ekwall\nfalse\n0\n");
  EXPECT_EQ(run.err, "") << "no walk went on past its end";
}

}  // namespace
