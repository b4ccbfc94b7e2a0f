// Address book access: the dialog's reply and an opened book as row sources, the position over
// the rows, the field getters with their tags, and the book list with the current book. The
// stand-in's books: 1 "Personal Address Book" (Alma Brandt, Bruno Castell, Clara Dunmore, Dario
// Ekwall), 2 "Company Directory" (three rows that try a reader's edges), 3 "Empty List".
#include "controls/contactra/contactra_dispids.h"
#include "controls/contactra/engine/field_tags.h"
#include "controls/contactra/row_count.h"
#include "tests/controls/contactra/contactra_fixture.h"

namespace controls::contactra {
namespace {

namespace com = platform::com;
using Lines = std::vector<std::string>;

// Field enumeration values as the getters take them; the tag test below shows that values up to 65
// are looked up in a table and larger ones are passed through as raw tags.
constexpr std::int32_t kDisplayName = 51;
constexpr std::int32_t kEmail = 53;
constexpr std::int32_t kDepth = 55;
constexpr std::int32_t kConversionProhibited = 3;
constexpr std::int32_t kDiscloseRecipients = 4;
constexpr std::int32_t kMailPermission = 14;
constexpr std::int32_t kOfficeTelephone = 8;

// Adds helpers that steer the engine's dialog and move the two positions, each asserting that the
// put succeeded so that a failed put stops the test there.
class ContactraAccessTest : public ContactraTest {
 protected:
  // A control whose engine's dialog does what `script` says.
  void with_dialog(const char* script) {
    // The engine reads these switches when it initialises, so the control is recreated after
    // setting one; the following engine_calls() drains the call log so a test sees only its own
    // calls.
    setenv("ADDRESSBOOK_STANDIN_DIALOG", script, 1);
    recreate();
    engine_calls();
  }
  // The control clamps the written book index to the listed books; the put still returns S_OK for
  // an out-of-range value.
  void select_book(std::int32_t index) {
    ASSERT_EQ(put("CurrentAddressBookIndex", com::Variant(index)), com::S_OK);
  }
  void go_to(std::int32_t index) {
    ASSERT_EQ(put("CurrentAddressIndex", com::Variant(index)), com::S_OK);
  }
};

// Addresses 1 to 3 of book 1 become three rows with the position on the first; row 2 is Bruno
// Castell, whose stored flag and depth of 1 are checked through the bool and long getters.
TEST_F(ContactraAccessTest, ExecuteMakesTheChosenAddressesTheRows) {
  with_dialog("choose=1,2,3");
  EXPECT_EQ(call("Execute"), com::Variant(true));
  EXPECT_EQ(get_long("AddressCount"), 3);
  EXPECT_EQ(get_long("CurrentAddressIndex"), 1);
  EXPECT_EQ(text_field(kDisplayName), "Alma Brandt");
  go_to(3);
  EXPECT_EQ(text_field(kDisplayName), "Clara Dunmore");
  EXPECT_EQ(text_field(kEmail), "clara.dunmore@example.org");
  go_to(2);
  EXPECT_TRUE(bool_field(kConversionProhibited));
  EXPECT_EQ(long_field(kDepth), 1);
  EXPECT_EQ(control_->access_mode(), engine::ACCESS_REPLY);
}

// A position as written and as read back after the control has clamped it.
struct ClampCase {
  std::int32_t written;
  std::int32_t read;
};

// With three rows: 7 is brought down to 3, 0 and -5 are raised to 1, and 2 stays; the flag and
// sink are reset before each case so each write's effects are checked on their own.
TEST_F(ContactraAccessTest, ThePositionIsClampedToTheRows) {
  with_dialog("choose=1,2,3");
  ASSERT_EQ(call("Execute"), com::Variant(true));
  for (ClampCase c : {ClampCase{7, 3}, ClampCase{0, 1}, ClampCase{-5, 1}, ClampCase{2, 2}}) {
    control_->SetModifiedFlag(false);
    sink_.received.clear();
    go_to(c.written);
    EXPECT_EQ(get_long("CurrentAddressIndex"), c.read) << c.written;
    // Every write marks the control modified, even one that leaves the position where it was.
    EXPECT_EQ(control_->IsDirty(), com::S_OK) << "marked modified";
    EXPECT_TRUE(sink_.received.empty()) << "without a change notification";
  }
}

// With no rows open a position of 0 or below reads 1, one above reads 0: the first check is the
// one past the end, and a position brought down to the count is not raised again.
TEST_F(ContactraAccessTest, WithNoRowsOpenThePositionIsClampedAsEver) {
  // The fixture's control has opened neither a reply nor a book, so the count is 0.
  ASSERT_EQ(get_long("AddressCount"), 0);
  // Worked through the clamp: 3 is above a count of 0 and becomes 0; 1 also becomes 0; 0 and -5
  // are below 1 and become 1. The repeated 0 shows that the result does not depend on the position
  // left by the case before.
  for (ClampCase c :
       {ClampCase{0, 1}, ClampCase{-5, 1}, ClampCase{3, 0}, ClampCase{1, 0}, ClampCase{0, 1}}) {
    go_to(c.written);
    EXPECT_EQ(get_long("CurrentAddressIndex"), c.read) << c.written;
  }
}

TEST_F(ContactraAccessTest, AnEmptyReplyLeavesNoRowAndPositionZero) {
  // A reply with no chosen address.
  with_dialog("choose=");
  EXPECT_EQ(call("Execute"), com::Variant(true));
  EXPECT_EQ(get_long("AddressCount"), 0);
  EXPECT_EQ(get_long("CurrentAddressIndex"), 0);
  // Without a row, each getter returns its empty value: an empty text, false and 0.
  EXPECT_EQ(text_field(kDisplayName), "");
  EXPECT_FALSE(bool_field(kMailPermission));
  EXPECT_EQ(long_field(kDepth), 0);
}

// The reply's entry for address 9 still counts, so the count is 2, but reading it gives empty
// values; the second entry is address 1.
TEST_F(ContactraAccessTest, AReplyEntryWithoutARowCountsButReadsEmpty) {
  with_dialog("choose=9,1");  // the book has no ninth address: the engine leaves no row for it
  EXPECT_EQ(call("Execute"), com::Variant(true));
  EXPECT_EQ(get_long("AddressCount"), 2);
  EXPECT_EQ(text_field(kDisplayName), "");
  EXPECT_FALSE(bool_field(kMailPermission));
  EXPECT_EQ(long_field(kDepth), 0);
  go_to(2);
  EXPECT_EQ(text_field(kDisplayName), "Alma Brandt");
}

TEST_F(ContactraAccessTest, ExecuteClosesAnOpenBookBeforeTheDialog) {
  // reply=none makes the dialog run without leaving a reply, so a count after Execute can only
  // come from the book that was open before.
  with_dialog("choose=1;reply=none");
  ASSERT_EQ(call("OpenDatabase"), com::Variant(true));
  ASSERT_EQ(get_long("AddressCount"), 4);
  // Discards the calls made while opening so that the slice below begins with Execute's own calls.
  engine_calls();
  EXPECT_EQ(call("Execute"), com::Variant(true));
  const Lines calls = engine_calls();
  // Guards the three-element slice below against a shorter log.
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(Lines(calls.begin(), calls.begin() + 3),
            (Lines{"ABGetRowClose", "ABFreeABAccess", "ABInvokeAddressBook"}));
  EXPECT_FALSE(control_->book_open());
  EXPECT_EQ(control_->access_mode(), engine::ACCESS_REPLY);
  EXPECT_EQ(get_long("AddressCount"), 0) << "the closed book's count is gone, no reply set one";
  EXPECT_EQ(text_field(kDisplayName), "");
}

// Execute returns true only when the dialog reports a result of 1; the reply it leaves is kept
// whatever the result.
TEST_F(ContactraAccessTest, OnlyADialogResultOfOneIsSuccess) {
  with_dialog("choose=2;result=2");
  EXPECT_EQ(call("Execute"), com::Variant(false));
  EXPECT_EQ(text_field(kDisplayName), "Bruno Castell") << "the reply's rows are still readable";

  with_dialog("choose=1;result=1;reply=none");
  EXPECT_EQ(call("Execute"), com::Variant(true));
  EXPECT_EQ(get_long("AddressCount"), 0) << "not set without a reply";
  EXPECT_EQ(text_field(kDisplayName), "");

  with_dialog("choose=1");
  // The failure switch takes effect at the recreate that follows, because the engine reads it when
  // it initialises.
  setenv("ADDRESSBOOK_STANDIN_FAIL", "ABInvokeAddressBook", 1);
  recreate();
  EXPECT_EQ(call("Execute"), com::Variant(false)) << "a dialog that never ran";
  // A dialog that never ran leaves the request's result at 0.
  EXPECT_EQ(control_->request().dwResult, 0u);
}

TEST_F(ContactraAccessTest, ExecuteShowsTheCurrentBookAndSelectsBookOneAgainAfterwards) {
  with_dialog("choose=1");
  // Book 2 is the one the dialog shows, so address 1 is book 2's first entry.
  select_book(2);
  EXPECT_EQ(get("AddressBookName"), com::Variant("Company Directory"));
  EXPECT_EQ(call("Execute"), com::Variant(true));
  EXPECT_EQ(text_field(kDisplayName), "Front Desk") << "the dialog showed book 2";
  // After the dialog the book list is fetched again and book 1 becomes current, as the call list
  // on the next lines shows.
  EXPECT_EQ(get_long("CurrentAddressBookIndex"), 1);
  EXPECT_EQ(get("AddressBookName"), com::Variant("Personal Address Book"));
  EXPECT_EQ(engine_calls(), (Lines{"ABInvokeAddressBook", "ABFreeABIdentArray", "ABGetAddrBooks"}));
  EXPECT_EQ(call("Execute"), com::Variant(true));
  // A second Execute gives back the first reply before it invokes the dialog, so the engine holds
  // one reply at a time.
  EXPECT_EQ(engine_calls(), (Lines{"ABFreeFullReply", "ABInvokeAddressBook", "ABFreeABIdentArray",
                                   "ABGetAddrBooks"}))
      << "the last reply is given back first";
}

// The request as the engine's dialog received it, one line per dialog.
std::string last_request(const std::string& log_path) {
  // Each dialog writes one line beginning with "version="; the last such line is kept, or an empty
  // string if the log has none.
  std::ifstream log(log_path);
  std::string line, last;
  while (std::getline(log, line)) {
    if (line.rfind("version=", 0) == 0) last = line;
  }
  return last;
}

TEST_F(ContactraAccessTest, TheDialogReceivesTheRequestTheHandlersKept) {
  const std::string log = sandbox_.directory() + "/requests.log";
  setenv("ADDRESSBOOK_STANDIN_REQUEST_LOG", log.c_str(), 1);
  recreate();
  ASSERT_EQ(call("Execute"), com::Variant(true));
  // The request built from the control's default properties and book 1, whose data is 101.
  EXPECT_EQ(last_request(log),
            "version=0x0001000E\tflags=0x0001B890\ttarget=3\tcaption=Orvanta Address Book"
            "\tclose=Close\texit=OK\tbook=101:Personal Address Book\treserved3=0"
            "\tdial=Dial...|1|callback\tmail=Mail...|1|callback");

  // A second control's handlers keep its own button records: the first's dialog shows its own.
  auto second = create_control();
  // These writes go to the second control; the first control's caption, target, mail text and book
  // come after, so each dialog must take its button records from its own control.
  ASSERT_EQ(put_on(*second, "DialButtonText", com::Variant("B dials")), com::S_OK);
  ASSERT_EQ(put_on(*second, "DismissOnMail", com::Variant(false)), com::S_OK);
  ASSERT_EQ(put("DialogCaption", com::Variant("A's caption")), com::S_OK);
  ASSERT_EQ(put("TargetType", com::Variant(std::int32_t{1})), com::S_OK);
  ASSERT_EQ(put("MailButtonText", com::Variant("A mails")), com::S_OK);
  select_book(2);
  ASSERT_EQ(call("Execute"), com::Variant(true));
  // The first control's dialog carries its own caption, target, mail text and book 2 (data 102),
  // while its dial button keeps its default.
  EXPECT_EQ(last_request(log),
            "version=0x0001000E\tflags=0x0001B890\ttarget=1\tcaption=A's caption"
            "\tclose=Close\texit=OK\tbook=102:Company Directory\treserved3=0"
            "\tdial=Dial...|1|callback\tmail=A mails|1|callback");
  ASSERT_EQ(call_on(*second, "Execute"), com::Variant(true));
  // The second control's request shows its own dial text and a dismiss flag of 0 from
  // DismissOnMail false; everything else is left at its default.
  EXPECT_EQ(last_request(log),
            "version=0x0001000E\tflags=0x0001B890\ttarget=3\tcaption=Orvanta Address Book"
            "\tclose=Close\texit=OK\tbook=101:Personal Address Book\treserved3=0"
            "\tdial=B dials|1|callback\tmail=Mail...|0|callback");
}

TEST_F(ContactraAccessTest, OpenDatabaseCountsTheRowsAndEachReadWalksFromTheFirst) {
  // Opening book 1 counts its four rows and puts the position on the first.
  EXPECT_EQ(call("OpenDatabase"), com::Variant(true));
  EXPECT_EQ(get_long("AddressCount"), 4);
  EXPECT_EQ(get_long("CurrentAddressIndex"), 1);
  EXPECT_EQ(control_->access_mode(), engine::ACCESS_BOOK);
  // Drains the log so the walk for the next read is compared alone.
  engine_calls();
  go_to(4);
  EXPECT_EQ(text_field(kDisplayName), "Dario Ekwall");
  // A read closes the cursor left by the last read, starts at the first row and steps forward
  // until it reaches the position, here three steps to row 4.
  EXPECT_EQ(engine_calls(), (Lines{"ABGetRowClose", "ABGetRowFirst", "ABGetRowNext", "ABGetRowNext",
                                   "ABGetRowNext"}));
  EXPECT_EQ(long_field(kDepth), 3);
  go_to(1);
  EXPECT_EQ(text_field(kEmail), "alma.brandt@example.org");
}

// Opening a second book closes the first one before asking for the new access; closing leaves no
// rows but keeps the position.
TEST_F(ContactraAccessTest, OpeningAgainClosesTheFirstBookAndClosingEmptiesTheSource) {
  ASSERT_EQ(call("OpenDatabase"), com::Variant(true));
  go_to(3);
  engine_calls();
  select_book(2);
  EXPECT_EQ(call("OpenDatabase"), com::Variant(true));
  const Lines calls = engine_calls();
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(Lines(calls.begin(), calls.begin() + 3),
            (Lines{"ABGetRowClose", "ABFreeABAccess", "ABGetABAccess"}));
  EXPECT_EQ(get_long("AddressCount"), 3);
  EXPECT_EQ(text_field(kDisplayName), "Front Desk");

  go_to(2);
  call("CloseDatabase");
  EXPECT_FALSE(control_->book_open());
  EXPECT_EQ(get_long("AddressCount"), 0);
  // The position is not clamped when the source empties; it stays at 2 over zero rows.
  EXPECT_EQ(get_long("CurrentAddressIndex"), 2) << "the position stays";
  EXPECT_EQ(text_field(kDisplayName), "");
  EXPECT_EQ(long_field(kDepth), 0);
  EXPECT_EQ(control_->access_mode(), engine::ACCESS_NONE);
}

// Book 3 is open after the call, but OpenDatabase returns false because the book has no first row.
TEST_F(ContactraAccessTest, ABookWithoutRowsOpensButReportsFalse) {
  ASSERT_EQ(call("OpenDatabase"), com::Variant(true));
  select_book(3);
  EXPECT_EQ(get("AddressBookName"), com::Variant("Empty List"));
  EXPECT_EQ(call("OpenDatabase"), com::Variant(false));
  EXPECT_TRUE(control_->book_open());
  EXPECT_EQ(get_long("AddressCount"), 0) << "closing the first book emptied the count";
  // A book with no rows puts the position at 0, as an empty reply does.
  EXPECT_EQ(get_long("CurrentAddressIndex"), 0);
  EXPECT_EQ(text_field(kDisplayName), "");
}

TEST_F(ContactraAccessTest, ABookTheEngineRefusesLeavesNoRowAndThePositionAlone) {
  with_dialog("choose=1,2");
  ASSERT_EQ(call("Execute"), com::Variant(true));
  go_to(2);
  setenv("ADDRESSBOOK_STANDIN_FAIL", "ABGetABAccess", 1);
  // The failure switch is only set while the second control initialises, yet it also changes what
  // OpenDatabase does for control_.
  auto refusing = create_control();
  unsetenv("ADDRESSBOOK_STANDIN_FAIL");
  // The switches are the engine's, shared by every control of the process.
  EXPECT_EQ(call("OpenDatabase"), com::Variant(false));
  // OpenDatabase gives back the reply before it asks for the book, so its rows are gone even
  // though the book was refused.
  EXPECT_EQ(get_long("AddressCount"), 0) << "the reply's rows are gone with it";
  // A refused book keeps the earlier position, 2, unlike the empty book above, which sets it to 0.
  EXPECT_EQ(get_long("CurrentAddressIndex"), 2);
  EXPECT_EQ(control_->access_mode(), engine::ACCESS_BOOK);
  EXPECT_EQ(text_field(kDisplayName), "") << "the reply was given back";
}

// A row and field of book 2, the value the bool getter should return, and a text describing the
// stored value for failure messages.
struct BooleanCase {
  std::int32_t row;
  std::int32_t field_tag;
  bool read;
  const char* stored;
};

// Book 2's row 1 has bit 8 or bit 15 set in two fields, which read true; row 2 has only bit 16
// set, which reads false, and a tag that is absent also reads false.
TEST_F(ContactraAccessTest, ABooleanFieldIsTrueWhenAnyOfItsLowSixteenBitsIsSet) {
  const BooleanCase cases[] = {
      {1, kDiscloseRecipients, true, "0x00000100, bit 8 alone"},
      {1, kMailPermission, true, "0x00008000, bit 15 alone"},
      {1, kConversionProhibited, true, "1 (the second of two values)"},
      {2, kMailPermission, false, "0x00010000, bit 16 alone"},
      {2, kDiscloseRecipients, false, "no value with the tag"},
  };
  select_book(2);
  ASSERT_EQ(call("OpenDatabase"), com::Variant(true));
  for (const BooleanCase& c : cases) {
    go_to(c.row);
    EXPECT_EQ(bool_field(c.field_tag), c.read) << "row " << c.row << ": " << c.stored;
  }
  // The same rows as a dialog's reply.
  with_dialog("choose=1,2");
  select_book(2);
  ASSERT_EQ(call("Execute"), com::Variant(true));
  for (const BooleanCase& c : cases) {
    go_to(c.row);
    EXPECT_EQ(bool_field(c.field_tag), c.read) << "reply row " << c.row << ": " << c.stored;
  }
}

// Book 2's row 1 holds two values for some tags, and each getter returns the later value.
TEST_F(ContactraAccessTest, TheLastOfTwoValuesWithOneTagWinsInEveryGetter) {
  select_book(2);
  ASSERT_EQ(call("OpenDatabase"), com::Variant(true));
  EXPECT_EQ(text_field(kOfficeTelephone), "555-0199");
  EXPECT_TRUE(bool_field(kConversionProhibited));
  EXPECT_EQ(long_field(kDepth), 7);
  // The text getter finds no text under a tag whose value is a long, so it returns empty.
  EXPECT_EQ(text_field(kDepth), "") << "a long's tag carries no text";
  go_to(2);
  EXPECT_EQ(text_field(kDisplayName), "") << "a null text reads empty";
  EXPECT_EQ(long_field(kDepth), -3);
  // The stored value has only bit 16 set, which is outside the bits tested.
  EXPECT_FALSE(bool_field(kMailPermission)) << "only the low 16 bits count";
  go_to(3);
  EXPECT_EQ(text_field(kDisplayName), "") << "a row without values";
  EXPECT_EQ(long_field(kDepth), 0);
}

// The switches of a later initialisation hold for the whole engine, so a second control made
// with them changes what the engine does for the first (the next case's control resets them).
struct LostRowsCase {
  // Used in failure messages to name the case.
  const char* what;
  const char* switch_name;  // set for a second control's initialisation; null: none
  const char* switch_value;
  std::int32_t book;  // selected before the method
  const char* method;
  bool result;
};

// Each case starts from a three-row reply; whatever way the following method fails to bring rows,
// the count drops to 0 and the display name reads empty.
TEST_F(ContactraAccessTest, AddressCountIsZeroWheneverTheSourceHasNoRows) {
  const LostRowsCase cases[] = {
      {"a second dialog that leaves no reply", "ADDRESSBOOK_STANDIN_DIALOG", "reply=none", 1,
       "Execute", true},
      {"a dialog that never ran", "ADDRESSBOOK_STANDIN_FAIL", "ABInvokeAddressBook", 1, "Execute",
       false},
      {"a book the engine refuses", "ADDRESSBOOK_STANDIN_FAIL", "ABGetABAccess", 1, "OpenDatabase",
       false},
      {"a book without a first row", nullptr, nullptr, 3, "OpenDatabase", false},
      {"a first row the engine answers without designating one",
       "ADDRESSBOOK_STANDIN_ROWS_NEVER_END", "1", 3, "OpenDatabase", false},
  };
  for (const LostRowsCase& c : cases) {
    with_dialog("choose=1,2,3");
    ASSERT_EQ(call("Execute"), com::Variant(true));
    ASSERT_EQ(get_long("AddressCount"), 3);
    // A second control is created only for cases that set a switch; the switch is cleared again
    // right after, but the engine keeps it.
    platform::com::ComPtr<CContactraCtrl> second;
    if (c.switch_name) {
      setenv(c.switch_name, c.switch_value, 1);
      // The last case pairs the never-ending switch with empty book 3, so the engine answers the
      // first-row request without putting a row under the cursor.
      second = create_control();
      unsetenv(c.switch_name);
    }
    select_book(c.book);
    EXPECT_EQ(call(c.method), com::Variant(c.result)) << c.what;
    EXPECT_EQ(get_long("AddressCount"), 0) << c.what;
    EXPECT_EQ(text_field(kDisplayName), "") << c.what;
  }
}

TEST_F(ContactraAccessTest, AWalkEndsWhenTheEngineAnswersButLeavesTheCursorEmpty) {
  // With this switch the engine keeps answering row steps; the walk stops at the first step that
  // leaves the cursor empty.
  setenv("ADDRESSBOOK_STANDIN_ROWS_NEVER_END", "1", 1);
  recreate();
  engine_calls();
  EXPECT_EQ(call("OpenDatabase"), com::Variant(true));
  EXPECT_EQ(get_long("AddressCount"), 4);
  // Four rows take a first step and four next steps; the fourth next step is the one that finds
  // the cursor empty.
  EXPECT_EQ(engine_calls(), (Lines{"ABGetABAccess", "ABGetRowFirst", "ABGetRowNext", "ABGetRowNext",
                                   "ABGetRowNext", "ABGetRowNext"}))
      << "one step past the last row, and no further";
  go_to(4);
  EXPECT_EQ(text_field(kDisplayName), "Dario Ekwall");
  // Reading row 4 steps only as far as that row and never past the end.
  EXPECT_EQ(engine_watch_.counts().calls_past_the_end, engine_watch_.at_start().calls_past_the_end);

  select_book(2);
  EXPECT_EQ(call("OpenDatabase"), com::Variant(true));
  EXPECT_EQ(get_long("AddressCount"), 3);
  go_to(3);
  // Book 2's third row has no values, so the long getter returns 0.
  EXPECT_EQ(long_field(kDepth), 0) << "the row without values";
}

struct NestedCallCase {
  const char* event;   // the handler that calls in: an event, or the notification of a property
  const char* method;  // what it calls
};

// The container's handlers run inside Execute: those of the dialog's events, and that of the
// notification of CurrentAddressBookIndex, which the book list's refresh sends after the dialog.
TEST_F(ContactraAccessTest, CallsThatWouldChangeTheRowSourceDuringTheDialogChangeNothing) {
  // Each method is called once from a handler while Execute runs: Execute and OpenDatabase return
  // false, CloseDatabase returns nothing, and the count reads 0 meanwhile, yet after the dialog
  // the outer reply's two rows are intact.
  const NestedCallCase cases[] = {{"Dial", "Execute"},
                                  {"Dial", "OpenDatabase"},
                                  {"Dial", "CloseDatabase"},
                                  {"Mail", "Execute"},
                                  {"Mail", "OpenDatabase"},
                                  {"Mail", "CloseDatabase"},
                                  {"CurrentAddressBookIndex", "Execute"},
                                  {"CurrentAddressBookIndex", "OpenDatabase"},
                                  {"CurrentAddressBookIndex", "CloseDatabase"}};
  for (const NestedCallCase& c : cases) {
    const std::string what = std::string(c.method) + " from " + c.event;
    with_dialog("press=dial,mail;choose=2,3");
    // Without this the Dial press would end the dialog before the Mail press, and the Mail cases
    // would never call in.
    ASSERT_EQ(put("DismissOnDial", com::Variant(false)), com::S_OK);
    std::vector<com::Variant> nested;
    bool called_in = false;
    const auto call_in = [&](std::string_view handler) {
      // The nested Execute runs a dialog of its own that presses too, so only the first call from
      // the chosen handler is made.
      if (handler != c.event || called_in) return;  // once: a nested dialog presses too
      called_in = true;
      nested.push_back(call(c.method));
      // Properties work as usual meanwhile.
      EXPECT_EQ(put("DialogCaption", com::Variant("Changed in the dialog")), com::S_OK);
      nested.push_back(get("AddressCount"));
    };
    EventHandler handler(call_in);
    listen(*control_, handler);
    // Property change notifications reach the sink, not the event handler, so this hook passes the
    // book index's notification to the same call_in.
    sink_.on_changed = [&](com::DispId id) {
      if (id == dispid::CurrentAddressBookIndex) call_in("CurrentAddressBookIndex");
    };
    EXPECT_EQ(call("Execute"), com::Variant(true)) << what;
    sink_.on_changed = nullptr;
    EXPECT_TRUE(called_in) << what;
    // CloseDatabase returns no value, so its refused call reads as an empty variant.
    const com::Variant refused =
        std::string(c.method) == "CloseDatabase" ? com::Variant() : com::Variant(false);
    EXPECT_EQ(nested, (std::vector<com::Variant>{refused, com::Variant(std::int32_t{0})})) << what;
    EXPECT_EQ(get("DialogCaption"), com::Variant("Changed in the dialog")) << what;
    EXPECT_EQ(control_->access_mode(), engine::ACCESS_REPLY) << what;
    EXPECT_FALSE(control_->book_open()) << what;
    EXPECT_EQ(get_long("AddressCount"), 2) << what;
    EXPECT_EQ(text_field(kDisplayName), "Bruno Castell") << what;
    go_to(2);
    EXPECT_EQ(text_field(kDisplayName), "Clara Dunmore") << what;
    // The engine has exactly one reply out, the outer dialog's: the control gives it back.
    EXPECT_EQ(engine_watch_.counts().replies, 1) << what;
    // The control holds the event handler, which lives only in this loop iteration, so the control
    // is released first.
    control_.reset();  // before the handler it holds goes
  }
}

// An engine that keeps answering with its cursor on a row never ends its walk: the count stops at
// the largest AddressCount, with no step taken after it. Two thousand million steps take minutes
// under the sanitizers, so the walk's counting is tried from just below the limit.
TEST(ContactraRowCount, TheCountStopsAtTheLargestAddressCountAndTheWalkWithIt) {
  // count_further_rows takes the rows counted so far and a step that reports whether the cursor
  // found another row; it returns the new count.
  std::int64_t steps = 0;
  const auto cursor_never_moves = [&steps] {
    ++steps;
    return true;
  };
  // From the limit minus 3, three steps reach the limit and the count stops there, even though the
  // step would keep reporting a row.
  EXPECT_EQ(count_further_rows(kLargestRowCount - 3, cursor_never_moves), kLargestRowCount);
  EXPECT_EQ(steps, 3);
  steps = 0;
  EXPECT_EQ(count_further_rows(kLargestRowCount, cursor_never_moves), kLargestRowCount);
  EXPECT_EQ(steps, 0) << "a full count takes no step";
  EXPECT_EQ(kLargestRowCount, std::numeric_limits<std::int32_t>::max());

  int rows_left = 3;
  steps = 0;
  // Starting at 1 with three rows left: the first three steps find rows (1+3=4) and the fourth
  // finds none and ends the walk, so four steps are taken.
  EXPECT_EQ(count_further_rows(1,
                               [&] {
                                 ++steps;
                                 return rows_left-- > 0;
                               }),
            4);
  EXPECT_EQ(steps, 4) << "the walk ends at the first step that finds no row";
}

struct TagCase {
  std::int32_t field_tag;
  std::uint32_t prop_tag;
};

TEST(ContactraFieldTags, EnumerationValuesReadTheirTagsAndLargerValuesAreTags) {
  // 27 and 28 give the same tag; 63 to 65 and negative values give 0; values above 65, such as 66
  // (0x42) and 0x3001001E, are returned unchanged.
  for (TagCase c :
       {TagCase{0, 0x3A00001E}, TagCase{27, 0x3A1B001E}, TagCase{28, 0x3A1B001E},
        TagCase{51, 0x3001001E}, TagCase{62, 0x300C0102}, TagCase{63, 0}, TagCase{64, 0},
        TagCase{65, 0}, TagCase{-1, 0}, TagCase{66, 0x42}, TagCase{0x3001001E, 0x3001001E}}) {
    EXPECT_EQ(engine::field_tag_to_prop_tag(c.field_tag), c.prop_tag) << c.field_tag;
  }
}

TEST_F(ContactraAccessTest, ARawTagReadsTheSameFieldAsItsEnumerationValue) {
  ASSERT_EQ(call("OpenDatabase"), com::Variant(true));
  const auto display_name_tag =
      static_cast<std::int32_t>(engine::prop_tag_named("enum_Display_Name"));
  EXPECT_EQ(text_field(display_name_tag), "Alma Brandt");
  // 65 is inside the enumeration range and gives tag 0, which no field of the row carries.
  EXPECT_EQ(text_field(65), "") << "tag 0 matches nothing here";
}

TEST_F(ContactraAccessTest, SelectingABookClampsTheIndexAndNotifiesOnlyItsOwnProperty) {
  struct {
    std::int32_t written;
    std::int32_t index;
    const char* name;
  } cases[] = {{0, 1, "Personal Address Book"},
               {2, 2, "Company Directory"},
               {99, 3, "Empty List"},
               {-7, 1, "Personal Address Book"}};
  for (const auto& c : cases) {
    sink_.received.clear();
    select_book(c.written);
    EXPECT_EQ(get_long("CurrentAddressBookIndex"), c.index) << c.written;
    EXPECT_EQ(get("AddressBookName"), com::Variant(c.name)) << c.written;
    EXPECT_STREQ(control_->current_book().pszName, c.name);
    // The only notification for each write is the one for the property written.
    EXPECT_EQ(sink_.received, Lines{"changed 24"}) << c.written;
  }
}

TEST_F(ContactraAccessTest, ANameSetFromOutsideChangesOnlyTheNameHandedToTheEngine) {
  select_book(2);
  sink_.received.clear();
  // The new name is kept as the current book's name, and only the name property's change is
  // notified.
  ASSERT_EQ(put("AddressBookName", com::Variant("Renamed")), com::S_OK);
  EXPECT_EQ(sink_.received, Lines{"changed 22"});
  EXPECT_STREQ(control_->current_book().pszName, "Renamed");
  // The book's data is unchanged, and OpenDatabase still opens book 2 under its new name.
  EXPECT_EQ(control_->current_book().dwData1, 102u) << "still book 2's data";
  ASSERT_EQ(call("OpenDatabase"), com::Variant(true)) << "the engine finds the book by its data";
  EXPECT_EQ(text_field(kDisplayName), "Front Desk");
}

TEST_F(ContactraAccessTest, AWrittenBookCountBoundsTheIndexButNeverTheList) {
  sink_.received.clear();
  // The written count raises the bound for the index to 10 but leaves the engine's list at three
  // books.
  ASSERT_EQ(put("AddressBookCount", com::Variant(std::int32_t{10})), com::S_OK);
  EXPECT_EQ(sink_.received, Lines{"changed 23"});
  select_book(8);
  EXPECT_EQ(get_long("CurrentAddressBookIndex"), 8);
  // Index 8 has no book in the engine's list, and the name still reads the first book's.
  EXPECT_EQ(get("AddressBookName"), com::Variant("Personal Address Book"))
      << "no book beyond the engine's list is read";
  engine_calls();
  control_.reset();
  // Destruction frees the book list and then deinitialises the engine.
  EXPECT_EQ(engine_calls(), (Lines{"ABFreeABIdentArray", "ABDeinitialize"}));
  EXPECT_EQ(engine_watch_.counts().book_lists, 0);
  // The list is freed with the count the engine gave, not the 10 written, as the unchanged number
  // of bad frees shows.
  EXPECT_EQ(engine_watch_.counts().bad_frees, engine_watch_.at_start().bad_frees)
      << "given back with the count the engine wrote";
}

TEST_F(ContactraAccessTest, NoListedBookSelectsNothing) {
  // The engine lists no books.
  setenv("ADDRESSBOOK_STANDIN_BOOKS", "0", 1);
  recreate();
  EXPECT_EQ(get_long("AddressBookCount"), 0);
  EXPECT_EQ(get_long("CurrentAddressBookIndex"), 0);
  // With no books the clamp runs the same as for positions: -3 is raised to 1, and 1 is then above
  // a count of 0 and becomes 0.
  select_book(-3);
  EXPECT_EQ(get_long("CurrentAddressBookIndex"), 1);
  select_book(1);
  EXPECT_EQ(get_long("CurrentAddressBookIndex"), 0);
  EXPECT_EQ(control_->current_book().dwData1, 0u);

  setenv("ADDRESSBOOK_STANDIN_BOOKS", "3", 1);
  // Three books would be listed, but the call that fetches the list fails.
  setenv("ADDRESSBOOK_STANDIN_FAIL", "ABGetAddrBooks", 1);
  recreate();
  // A failed list does not stop the engine from being ready; there is just no book to open.
  EXPECT_TRUE(control_->engine_ready());
  EXPECT_EQ(get_long("AddressBookCount"), 0) << "a list that never came";
  EXPECT_EQ(call("OpenDatabase"), com::Variant(false));
}

}  // namespace
}  // namespace controls::contactra
