/*
 * Runs invoke_address_book on a request built as the control builds one.
 * ADDRESSBOOK_STANDIN_DIALOG scripts what the simulated user does: which positions of the shown
 * book are chosen, which buttons are pressed, what result is returned and whether a reply is left.
 * The button callbacks get the fixture as their context and record each press, so tests can check
 * the order of presses. TearDown frees the reply left on the request and then expects no reply to
 * be live, so a test that leaks one fails there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/contactra/engine/field_tags.h"
#include "tests/tools/contactra-standin-engine/standin_fixture.h"

namespace tools::addressbook_engine {
namespace {

constexpr std::uint32_t kDisplayName = contactra::engine::prop_tag_named("enum_Display_Name");

// The control side of a dialog: a request with both buttons, whose callbacks record the presses.
class StandinDialog : public StandinTest {
 protected:
  // SetUp runs before each test body, so a test may change the book, buttons or request before it
  // calls run_dialog. pBook points at book_, so assigning book_ changes the book that is shown.
  void SetUp() override {
    dial_ = ABButtonInfo{0, "Dial...", &StandinDialog::on_dial, this};
    mail_ = ABButtonInfo{0, "Mail...", &StandinDialog::on_mail, this};
    request_.dwVersion = contactra::engine::kABInterfaceVersion;
    request_.dwFlags = 0x0001B890;
    request_.dwTarget = 3;
    request_.pszCaption = "Orvanta Address Book";
    request_.pszCloseText = "Close";
    request_.pszExitText = "OK";
    request_.pBook = &book_;
    request_.pDialButton = &dial_;
    request_.pMailButton = &mail_;
  }
  void TearDown() override {
    // Only the reply still held by the request is freed here; any other reply a test obtained is
    // its own to free.
    if (request_.pReply != nullptr) engine_.free_full_reply(request_.pReply);
    EXPECT_EQ(engine_.counts().replies, 0);
  }

  // Runs the dialog with this script on a fresh initialisation.
  void run_dialog(const std::string& script) {
    set("ADDRESSBOOK_STANDIN_DIALOG", script);
    // The script is a switch, so it is stored before initialize() reads the switches.
    ASSERT_TRUE(initialize());
    engine_.invoke_address_book(&request_);
  }

  // Reads the entry without a bounds check, so callers assert dwCount first. An entry for a
  // position the book lacks has a null pRow.
  std::string chosen_name(std::uint32_t entry) const {
    const ABRow* row = request_.pReply->pEntries[entry].pRow;
    return row == nullptr ? "(no row)" : text_field(*row, kDisplayName);
  }

  // Each callback is a plain function that gets the context pointer from its ABButtonInfo, here
  // the fixture, and a value. In these tests the value matches the chosen position: 2 with
  // choose=2, and 1 by default.
  static void on_dial(void* context, std::uint32_t value) {
    static_cast<StandinDialog*>(context)->presses_.push_back("Dial " + std::to_string(value));
  }
  static void on_mail(void* context, std::uint32_t value) {
    static_cast<StandinDialog*>(context)->presses_.push_back("Mail " + std::to_string(value));
  }

  ABIdent book_{101, "Personal Address Book", 0x11, 0x21};
  ABButtonInfo dial_{};
  ABButtonInfo mail_{};
  ABRequest request_{};
  std::vector<std::string> presses_;
};

// An empty script keeps the defaults: result 1, and a reply with one entry, which is the book's
// first row.
TEST_F(StandinDialog, ByDefaultTheUserChoosesTheFirstAddressAndConfirms) {
  run_dialog("");
  EXPECT_EQ(request_.dwResult, 1u);
  ASSERT_NE(request_.pReply, nullptr);
  ASSERT_EQ(request_.pReply->dwCount, 1u);
  EXPECT_EQ(chosen_name(0), "Alma Brandt");
  EXPECT_TRUE(presses_.empty());
  EXPECT_EQ(engine_.counts().replies, 1);
}

// Book 102 under another name still shows the directory, because books are found by dwData1.
// Positions count from 1, so position 3 is the bare row with no values.
TEST_F(StandinDialog, ChosenPositionsComeFromTheShownBook) {
  book_ = ABIdent{102, "Renamed by the container", 0, 0};
  run_dialog("choose=1,2,3");
  ASSERT_EQ(request_.pReply->dwCount, 3u);
  EXPECT_EQ(chosen_name(0), "Front Desk");
  EXPECT_EQ(request_.pReply->pEntries[2].pRow->cValues, 0u);
}

// Positions are 1-based, so 3 is Clara Dunmore and 4 is Dario Ekwall. 0, 9 and -1 lie outside the
// four rows but still make an entry, only without a row, so dwCount equals the number of positions
// given.
TEST_F(StandinDialog, PositionsTheBookLacksGiveEntriesWithoutARow) {
  run_dialog("choose=3,0,9,-1,4");
  ASSERT_EQ(request_.pReply->dwCount, 5u);
  EXPECT_EQ(chosen_name(0), "Clara Dunmore");
  EXPECT_EQ(chosen_name(1), "(no row)");
  EXPECT_EQ(chosen_name(2), "(no row)");
  EXPECT_EQ(chosen_name(3), "(no row)");
  EXPECT_EQ(chosen_name(4), "Dario Ekwall");
}

// With a null pBook there is nothing to look positions up in, yet each position still makes an
// entry.
TEST_F(StandinDialog, WithoutABookEveryEntryLacksItsRow) {
  request_.pBook = nullptr;
  run_dialog("choose=1,2");
  ASSERT_EQ(request_.pReply->dwCount, 2u);
  EXPECT_EQ(chosen_name(0), "(no row)");
  EXPECT_EQ(chosen_name(1), "(no row)");
}

// An empty choose list gives a reply with zero entries, not a null reply.
TEST_F(StandinDialog, NothingChosenLeavesAnEmptyReply) {
  run_dialog("choose=");
  ASSERT_NE(request_.pReply, nullptr);
  EXPECT_EQ(request_.pReply->dwCount, 0u);
}

// reply=none leaves pReply null, so no reply is counted as live. result sets dwResult to the
// number given.
TEST_F(StandinDialog, NoReplyAndOtherResults) {
  run_dialog("reply=none;result=2");
  EXPECT_EQ(request_.pReply, nullptr);
  EXPECT_EQ(request_.dwResult, 2u);
  EXPECT_EQ(engine_.counts().replies, 0);
}

TEST_F(StandinDialog, PressesCallTheButtonsCallbacksWithTheirContextInOrder) {
  run_dialog("press=dial,mail,mail;choose=2");
  EXPECT_EQ(presses_, (std::vector<std::string>{"Dial 2", "Mail 2", "Mail 2"}));
}

// The press of the dismissing Dial button is the last one made: the Mail press scripted after it
// never happens, and the default result stands.
TEST_F(StandinDialog, APressOfADismissingButtonEndsTheDialog) {
  dial_.bDismiss = 1;
  run_dialog("press=mail,dial,mail");
  EXPECT_EQ(presses_, (std::vector<std::string>{"Mail 1", "Dial 1"}));
  EXPECT_EQ(request_.dwResult, 1u);
}

// A button with a null callback, and a button whose record pointer is null, are both skipped, and
// no press is recorded for either.
TEST_F(StandinDialog, ButtonsWithoutCallbackOrRecordArePressedHarmlessly) {
  dial_.pfnCallback = nullptr;
  request_.pMailButton = nullptr;
  run_dialog("press=dial,mail");
  EXPECT_TRUE(presses_.empty());
  EXPECT_EQ(request_.dwResult, 1u);
}

// With this entry point set to fail, the script is not played: dwResult keeps the 0 set here
// rather than the script's 1, and no callback runs.
TEST_F(StandinDialog, FailingDialogLeavesTheRequestUntouched) {
  set("ADDRESSBOOK_STANDIN_FAIL", "ABInvokeAddressBook");
  request_.dwResult = 0;
  run_dialog("press=dial;result=1");
  EXPECT_EQ(request_.dwResult, 0u);
  EXPECT_EQ(request_.pReply, nullptr);
  EXPECT_TRUE(presses_.empty());
}

// Invoking again puts a second reply in pReply, so two are live. The first can be freed once;
// after that, freeing it again or freeing null answers 0 and is counted as a bad free.
TEST_F(StandinDialog, EachReplyIsFreedOnceAndADoubleFreeIsCounted) {
  run_dialog("");
  ABFullReply* first = request_.pReply;
  engine_.invoke_address_book(&request_);  // a caller that forgot to free the first reply
  EXPECT_EQ(engine_.counts().replies, 2);
  EXPECT_EQ(engine_.free_full_reply(first), 1u);
  EXPECT_EQ(engine_.free_full_reply(first), 0u);
  EXPECT_EQ(engine_.counts().bad_frees, 1);
  EXPECT_EQ(engine_.free_full_reply(nullptr), 0u);
  EXPECT_EQ(engine_.counts().bad_frees, 2);
}

// describe_request renders the fields tab-separated in a fixed order. A null string shows as
// (null), a missing book or button record as (none), and each button as its text, its dismiss flag
// and whether it has a callback.
TEST_F(StandinDialog, RequestIsDescribedAsTheDialogReceivedIt) {
  mail_.bDismiss = 1;
  EXPECT_EQ(describe_request(request_),
            "version=0x0001000E\tflags=0x0001B890\ttarget=3\tcaption=Orvanta Address Book"
            "\tclose=Close\texit=OK\tbook=101:Personal Address Book\treserved3=0"
            "\tdial=Dial...|0|callback\tmail=Mail...|1|callback");
  ABRequest empty{};
  EXPECT_EQ(describe_request(empty),
            "version=0x00000000\tflags=0x00000000\ttarget=0\tcaption=(null)\tclose=(null)"
            "\texit=(null)\tbook=(none)\treserved3=0\tdial=(none)\tmail=(none)");
}

}  // namespace
}  // namespace tools::addressbook_engine
