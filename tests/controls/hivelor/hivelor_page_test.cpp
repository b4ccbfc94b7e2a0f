/*
 * Drives the control's General property page through a dialog model. open creates a page, opens it
 * on the fixture's control and records the dialog the page fills in. The tests check how the page
 * picks one of three value modes from the control's String, Word and Boolean, and what the radio
 * buttons and the check box do to the other items. They also check what Apply writes back, in
 * which order and with which notifications. The last test hands a shared helper the job of
 * checking that Apply outlives a container that releases, deactivates or moves the page while it
 * writes.
 */
#include "controls/hivelor/hivelor_prop_page.h"
#include "tests/controls/hivelor/hivelor_fixture.h"
#include "tests/support/com/open_page.h"
#include "tests/support/com/page_container.h"

namespace controls::hivelor {
namespace {

namespace com = platform::com;
namespace item = page_item;

// The three value modes, one per radio button and value item.
enum class Mode { string, boolean, word };

class HivelorPageTest : public HivelorTest {
 protected:
  // Opens the General page on the control as it is now.
  void open() {
    // A new page each time, so opening again shows the control's current properties.
    page_ = com::ComPtr<CHivelorPropPage>::attach(CHivelorPropPage::create());
    test_support::open_page(*page_, *control_, &dialog_);
  }

  // Exactly one radio button is checked and only its value item is enabled.
  void expect_mode(Mode mode) {
    EXPECT_EQ(dialog_->check(item::StringMode), mode == Mode::string ? 1 : 0);
    EXPECT_EQ(dialog_->check(item::BooleanMode), mode == Mode::boolean ? 1 : 0);
    EXPECT_EQ(dialog_->check(item::WordMode), mode == Mode::word ? 1 : 0);
    EXPECT_EQ(dialog_->enabled(item::String), mode == Mode::string);
    EXPECT_EQ(dialog_->enabled(item::Boolean), mode == Mode::boolean);
    EXPECT_EQ(dialog_->enabled(item::Word), mode == Mode::word);
    // Focus goes to the value item of the checked mode.
    int focused = mode == Mode::string ? item::String
                  : mode == Mode::word ? item::Word
                                       : item::Boolean;
    EXPECT_EQ(dialog_->focus(), focused);
  }

  com::ComPtr<CHivelorPropPage> page_;
  // Set by open_page to the dialog the page filled; null until open runs.
  com::DialogModel* dialog_ = nullptr;
};

TEST_F(HivelorPageTest, TheGeneralPageShowsItsCaptionItemsAndRootKeys) {
  open();
  com::PageInfo info;
  page_->GetPageInfo(&info);
  EXPECT_EQ(info.caption, "General");
  EXPECT_EQ(info.size.width, 250);
  EXPECT_EQ(info.size.height, 110);
  // The list's order gives the index RootKey takes, so index 4 is HKEY_CURRENT_CONFIG.
  EXPECT_EQ(
      dialog_->list(item::RootKey),
      (std::vector<std::string>{"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
                                "HKEY_USERS", "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA"}));
  // A fresh control's RootKey of 0 selects the first entry.
  EXPECT_EQ(dialog_->selection(item::RootKey), 0);
}

TEST_F(HivelorPageTest, AControlWithTextOpensInStringMode) {
  put("String", com::Variant("abc"));
  put("Word", com::Variant(std::int32_t{5}));
  open();
  expect_mode(Mode::string);
  EXPECT_EQ(dialog_->text(item::String), "abc");
  // String mode clears the other two items whatever the control holds.
  EXPECT_EQ(dialog_->text(item::Word), "0") << "set back even though Word is 5";
  EXPECT_EQ(dialog_->text(item::Boolean), "FALSE");
  EXPECT_EQ(dialog_->check(item::Boolean), 0);
}

TEST_F(HivelorPageTest, AControlWithoutTextButANumberOpensInWordMode) {
  // String is empty, so a nonzero Word chooses Word mode.
  put("Word", com::Variant(std::int32_t{5}));
  open();
  expect_mode(Mode::word);
  EXPECT_EQ(dialog_->text(item::Word), "5");
  EXPECT_EQ(dialog_->text(item::String), "");
}

TEST_F(HivelorPageTest, OtherwiseItOpensInBooleanModeShowingTheFlag) {
  // With String empty and Word 0, the page falls back to Boolean mode and the check box caption
  // spells out the flag.
  put("Boolean", com::Variant(true));
  open();
  expect_mode(Mode::boolean);
  EXPECT_EQ(dialog_->check(item::Boolean), 1);
  EXPECT_EQ(dialog_->text(item::Boolean), "TRUE");

  put("Boolean", com::Variant(false));
  open();
  EXPECT_EQ(dialog_->text(item::Boolean), "FALSE");
}

TEST_F(HivelorPageTest, ChoosingWordInBooleanModeClearsTheOthers) {
  put("Boolean", com::Variant(true));
  put("Word", com::Variant(std::int32_t{0}));
  open();
  dialog_->set_text(item::Word, "17");  // what the Word box held before
  // Switching to Word clears the flag and the String text but keeps the Word box's contents.
  ASSERT_EQ(dialog_->user_click(item::WordMode), com::S_OK);
  expect_mode(Mode::word);
  EXPECT_EQ(dialog_->check(item::Boolean), 0);
  EXPECT_EQ(dialog_->text(item::Boolean), "FALSE");
  EXPECT_EQ(dialog_->text(item::String), "");
  EXPECT_EQ(dialog_->text(item::Word), "17") << "the Word box keeps its text";
}

TEST_F(HivelorPageTest, TheCheckBoxCaptionNamesItsState) {
  open();
  ASSERT_EQ(dialog_->check(item::Boolean), 0);
  // Each click toggles the check and renames the caption to match.
  dialog_->user_click(item::Boolean);
  EXPECT_EQ(dialog_->text(item::Boolean), "TRUE");
  dialog_->user_click(item::Boolean);
  EXPECT_EQ(dialog_->text(item::Boolean), "FALSE");
}

TEST_F(HivelorPageTest, ApplyingWritesTheChosenRootKeyAndTheEditedValues) {
  put("String", com::Variant("abc"));
  put("Word", com::Variant(std::int32_t{5}));
  open();
  ASSERT_EQ(dialog_->user_select(item::RootKey, 4), com::S_OK);  // HKEY_CURRENT_CONFIG
  ASSERT_EQ(dialog_->user_type(item::SubKey, "Software\\Edited"), com::S_OK);
  ASSERT_EQ(dialog_->user_type(item::String, "typed"), com::S_OK);
  // Drops the notifications from the earlier puts so only Apply's remain.
  forget_notifications();
  std::string message;
  ASSERT_EQ(page_->Apply(&message), com::S_OK) << message;
  EXPECT_EQ(get("RootKey"), com::Variant(std::int32_t{4}));
  // Apply also updates the handle the control uses, not just the property.
  EXPECT_EQ(platform::registry::HandleValue(control_->root_key_in_use()), 0x80000005u);
  EXPECT_EQ(get("SubKey"), com::Variant("Software\\Edited"));
  EXPECT_EQ(get("String"), com::Variant("typed"));
  // The String mode's handler set Word back to 0 and unchecked the flag: they count as changed.
  EXPECT_EQ(get("Word"), com::Variant(std::int32_t{0}));
  EXPECT_EQ(get("Boolean"), com::Variant(false));
  EXPECT_EQ(get("Item"), com::Variant("")) << "an item nobody changed is not written";
  // The numbers are dispatch ids: SubKey 5, RootKey 7, Boolean 3, String 1, Word 2; Item (4) is
  // absent because nobody edited it.
  EXPECT_EQ(sink_.received, (std::vector<std::string>{"changed 5", "changed 7", "changed 3",
                                                      "changed 1", "changed 2"}))
      << "written in binding order";
}

TEST_F(HivelorPageTest, AWordThatIsNoIntegerIsRefusedOnApply) {
  put("Word", com::Variant(std::int32_t{5}));
  open();
  dialog_->user_type(item::Word, "five");
  std::string message;
  // The page refuses the whole apply, puts the reason in message and leaves Word at 5.
  EXPECT_EQ(page_->Apply(&message), com::E_FAIL);
  EXPECT_NE(message.find("enter an integer"), std::string::npos) << message;
  EXPECT_EQ(get("Word"), com::Variant(std::int32_t{5}));
}

TEST_F(HivelorPageTest, ARootKeyOutOfRangeShowsNoSelection) {
  put("RootKey", com::Variant(std::int32_t{9}));
  open();
  // 9 is past the list's six entries, so nothing is selected.
  EXPECT_EQ(dialog_->selection(item::RootKey), -1);
}

// Every write of Apply notifies the container, which may release the page there, deactivate it
// or give it other controls.
TEST_F(HivelorPageTest, ApplyOutlivesAContainerThatReleasesDeactivatesOrMovesThePage) {
  // The control starts from InitNew, and the edits touch SubKey and Item so that Apply has writes
  // whose notifications the container can react to.
  test_support::expect_page_survives_its_container(
      "the General page",
      [] {
        CHivelorCtrl* control = CHivelorCtrl::create();
        EXPECT_EQ(control->InitNew(), com::S_OK);
        return control;
      },
      &CHivelorPropPage::create,
      [](com::DialogModel& dialog) {
        ASSERT_EQ(dialog.user_type(item::SubKey, "Software\\Edited"), com::S_OK);
        ASSERT_EQ(dialog.user_type(item::Item, "Value"), com::S_OK);
      });
}

}  // namespace
}  // namespace controls::hivelor
