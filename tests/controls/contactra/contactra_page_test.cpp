// The Options and Settings pages: their dialogs, the fill from the control, the Options page's
// two rules tying the list-state choices to "Allow &multiple select", and Apply through the
// control's dispatch interface with the control's own coupling.
#include "controls/contactra/contactra_prop_pages.h"
#include "tests/controls/contactra/contactra_fixture.h"
#include "tests/support/com/open_page.h"
#include "tests/support/com/page_container.h"

namespace controls::contactra {
namespace {

namespace com = platform::com;
namespace options = options_item;
namespace settings = settings_item;

// Adds to the control fixture one property page at a time, opened on control_. It also provides
// helpers that act through the page's dialog the way a user would.
class ContactraPageTest : public ContactraTest {
 protected:
  // The page is released first so that its reference to the control is gone before the base
  // fixture's teardown runs.
  void TearDown() override {
    page_.reset();  // the page holds a reference to the control
    ContactraTest::TearDown();
  }
  template <typename Page>
  void open() {
    // Assigning page_ again releases any page opened before. This lets a test open the Options
    // page and then the Settings page on the same control. open_page points dialog_ at the new
    // page's dialog.
    page_ = com::ComPtr<com::PropertyPage>::attach(Page::create());
    test_support::open_page(*page_, *control_, &dialog_);
  }
  void open_options() { open<CContactraPropPage>(); }
  void open_settings() { open<OvSettPpg>(); }
  void apply() {
    std::string message;
    // On failure, the message Apply filled in is printed with the assertion.
    ASSERT_EQ(page_->Apply(&message), com::S_OK) << message;
  }
  // A fatal gtest assertion only returns from the function it is in, so these ASSERTs end the
  // helper but not the calling test. The id printed shows which item failed.
  void click(int id) { ASSERT_EQ(dialog_->user_click(id), com::S_OK) << id; }
  void choose(int id, int index) { ASSERT_EQ(dialog_->user_select(id, index), com::S_OK) << id; }

  // The check state and whether each list option is enabled: {open, close}.
  void expect_list_options(int open_check, int close_check, bool enabled) {
    EXPECT_EQ(dialog_->check(options::EnableListOpen), open_check);
    EXPECT_EQ(dialog_->check(options::EnableListClose), close_check);
    EXPECT_EQ(dialog_->enabled(options::EnableListOpen), enabled);
    EXPECT_EQ(dialog_->enabled(options::EnableListClose), enabled);
  }

  // Holds the page opened last, and is empty before open.
  com::ComPtr<com::PropertyPage> page_;
  // Set by open_page, and null until a page is opened.
  com::DialogModel* dialog_ = nullptr;
};

TEST_F(ContactraPageTest, ThePagesHaveTheirCaptionsSizesAndLists) {
  open_options();
  com::PageInfo info;
  page_->GetPageInfo(&info);
  EXPECT_EQ(info.caption, "Options");
  EXPECT_EQ(info.size.width, 250);
  EXPECT_EQ(info.size.height, 110);
  EXPECT_EQ(dialog_->list(options::TargetType),
            (std::vector<std::string>{"None", "BC:", "CC:", "To"}));
  EXPECT_EQ(dialog_->list(options::DefaultListState),
            (std::vector<std::string>{"Closed", "Open", "Default"}));
  // Selection 3 is "To", the last of the four target names, which matches the control's default
  // target of 3.
  EXPECT_EQ(dialog_->selection(options::TargetType), 3) << "the control's TARGET_TO";
  EXPECT_EQ(dialog_->check(options::DrawBitmaps), 1);
  EXPECT_EQ(dialog_->check(options::UpdateFrequentlyUsedOnClose), 1)
      << "bound under another spelling of the name";

  open_settings();
  page_->GetPageInfo(&info);
  EXPECT_EQ(info.caption, "Settings");
  EXPECT_EQ(dialog_->text(settings::DialogCaption), "Orvanta Address Book");
  EXPECT_EQ(dialog_->text(settings::CloseButtonText), "Close");
  EXPECT_EQ(dialog_->text(settings::ExitButtonText), "OK");
  EXPECT_EQ(dialog_->text(settings::DialButtonText), "Dial...");
  EXPECT_EQ(dialog_->text(settings::MailButtonText), "Mail...");
  EXPECT_EQ(dialog_->text(settings::AddressBookName), "Personal Address Book");
  EXPECT_EQ(dialog_->check(settings::DismissOnDial), 1);
  EXPECT_EQ(dialog_->check(settings::ShowExitButton), 1);
  // The template keeps the item's own caption text, including the double space and the ampersand.
  EXPECT_EQ(dialog_->item_template(settings::DismissOnDial)->caption, "D&ismiss  on dial");
  // AddressBookName is the last item of the layout, so it comes last in tab order.
  EXPECT_EQ(dialog_->layout().items.back().id, settings::AddressBookName) << "last in tab order";
}

// DefaultListState 0 does not raise MultipleSelect, so the control still has it off. The page then
// shows both list options unchecked and disabled, and the list state as Default (index 2),
// whatever the control holds.
TEST_F(ContactraPageTest, WithoutMultipleSelectTheListOptionsOpenClearedDisabledAndDefault) {
  ASSERT_EQ(put("DefaultListState", com::Variant(std::int32_t{0})), com::S_OK);
  ASSERT_EQ(put("EnableListClose", com::Variant(true)), com::S_OK);
  open_options();
  expect_list_options(0, 0, false);
  EXPECT_EQ(dialog_->selection(options::DefaultListState), 2) << "\"Default\"";
  // Opening only fills the dialog; until Apply, the control keeps its EnableListClose of true.
  EXPECT_EQ(get("EnableListClose"), com::Variant(true)) << "nothing reaches the control";
}

// EnableListOpen raises MultipleSelect in the control, so here the page shows the stored values as
// they are: open checked, close unchecked, both enabled, and list state 0.
TEST_F(ContactraPageTest, WithMultipleSelectTheListOptionsShowTheProperties) {
  ASSERT_EQ(put("EnableListOpen", com::Variant(true)), com::S_OK);
  ASSERT_EQ(put("DefaultListState", com::Variant(std::int32_t{0})), com::S_OK);
  open_options();
  expect_list_options(1, 0, true);
  EXPECT_EQ(dialog_->selection(options::DefaultListState), 0);
}

// Choosing Open (index 1) checks MultipleSelect and enables the options without checking either
// one. Moving on to Closed or Default afterwards leaves MultipleSelect checked.
TEST_F(ContactraPageTest, ChoosingOpenChecksMultipleSelectAndEnablesTheOptionsOnly) {
  open_options();
  choose(options::DefaultListState, 1);
  EXPECT_EQ(dialog_->check(options::MultipleSelect), 1);
  expect_list_options(0, 0, true);
  for (int other : {0, 2}) {
    choose(options::DefaultListState, other);
    EXPECT_EQ(dialog_->check(options::MultipleSelect), 1) << other;
    expect_list_options(0, 0, true);
  }
}

// Starts with both options on and list state 0. Unchecking MultipleSelect clears and disables both
// options and moves the list state to Default. Checking it again enables the options, but it
// neither checks them nor undoes the Closed choice made in between.
TEST_F(ContactraPageTest, UncheckingMultipleSelectClearsTheOptionsAndCheckingAgainOnlyEnables) {
  ASSERT_EQ(put("EnableListOpen", com::Variant(true)), com::S_OK);
  ASSERT_EQ(put("EnableListClose", com::Variant(true)), com::S_OK);
  ASSERT_EQ(put("DefaultListState", com::Variant(std::int32_t{0})), com::S_OK);
  open_options();
  expect_list_options(1, 1, true);
  click(options::MultipleSelect);
  expect_list_options(0, 0, false);
  EXPECT_EQ(dialog_->selection(options::DefaultListState), 2);
  choose(options::DefaultListState, 0);
  click(options::MultipleSelect);
  expect_list_options(0, 0, true);
  EXPECT_EQ(dialog_->selection(options::DefaultListState), 0) << "left as it is";
}

TEST_F(ContactraPageTest, ApplyingWithoutMultipleSelectClearsTheListOptionsInTheControl) {
  ASSERT_EQ(put("EnableListOpen", com::Variant(true)), com::S_OK);
  ASSERT_EQ(put("EnableListClose", com::Variant(true)), com::S_OK);
  open_options();
  click(options::MultipleSelect);
  // The page applies the cleared values it shows, so the control ends with MultipleSelect off and
  // list state 2.
  apply();
  EXPECT_EQ(get("MultipleSelect"), com::Variant(false));
  EXPECT_EQ(get("EnableListOpen"), com::Variant(false));
  EXPECT_EQ(get("EnableListClose"), com::Variant(false));
  EXPECT_EQ(get("DefaultListState"), com::Variant(std::int32_t{2}));
  // 0x67 spans the bits the property tests tie to DefaultListState (0x1, 0x2), the 0x4 that comes
  // with MultipleSelect, EnableListClose (0x20) and EnableListOpen (0x40). All of them must be
  // clear.
  EXPECT_EQ(control_->request().dwFlags & 0x67, 0u);
}

TEST_F(ContactraPageTest, ApplyingTheOptionsWritesTheControlsProperties) {
  open_options();
  click(options::UpdateFrequentlyUsedOnClose);
  click(options::StartWithAddDialog);
  choose(options::TargetType, 2);
  choose(options::DefaultListState, 1);
  click(options::EnableListOpen);
  apply();
  EXPECT_EQ(get("UpdateFrequentlyUsedOnClose"), com::Variant(false));
  EXPECT_EQ(get("StartWithAddDialog"), com::Variant(true));
  EXPECT_EQ(get("TargetType"), com::Variant(std::int32_t{2}));
  EXPECT_EQ(get("DefaultListState"), com::Variant(std::int32_t{1}));
  EXPECT_EQ(get("MultipleSelect"), com::Variant(true));
  EXPECT_EQ(get("EnableListOpen"), com::Variant(true));
  // Target choice 2 reaches the request's target unchanged.
  EXPECT_EQ(control_->request().dwTarget, 2u);
  // Worked example: StartWithAddDialog on sets 0x4000, UpdateFrequentlyUsedOnClose off clears
  // 0x8000, EnableListOpen sets 0x40, and list state Open sets 0x2 and 0x4. Masking with 0xC046
  // therefore leaves 0x4046.
  EXPECT_EQ(control_->request().dwFlags & 0xC046, 0x4046u);
}

TEST_F(ContactraPageTest, ApplyingTheSettingsWritesTextsFlagsAndTheBookName) {
  open_settings();
  ASSERT_EQ(dialog_->user_type(settings::CloseButtonText, "Leave"), com::S_OK);
  ASSERT_EQ(dialog_->user_type(settings::DialButtonText, "Call..."), com::S_OK);
  ASSERT_EQ(dialog_->user_type(settings::AddressBookName, "Company Directory"), com::S_OK);
  // Both DismissOnMail and ShowCloseButton are on in a new control, so each click turns one off.
  click(settings::DismissOnMail);
  click(settings::ShowCloseButton);
  apply();
  EXPECT_EQ(get("CloseButtonText"), com::Variant("Leave"));
  EXPECT_STREQ(control_->request().pszCloseText, "Leave");
  EXPECT_STREQ(control_->dial_button().pszText, "Call...");
  EXPECT_EQ(control_->mail_button().bDismiss, 0);
  // ShowCloseButton keeps bit 0x1000, which is set in a new control; the click has cleared it.
  EXPECT_EQ(control_->request().dwFlags & 0x1000, 0u);
  EXPECT_EQ(get("AddressBookName"), com::Variant("Company Directory"));
  EXPECT_STREQ(control_->current_book().pszName, "Company Directory");
}

// Every write of Apply notifies the container, which may release the page there, deactivate it
// or give it other controls.
TEST_F(ContactraPageTest, ApplyOutlivesAContainerThatReleasesDeactivatesOrMovesThePage) {
  // Passed as a factory so the helper can make its own initialised controls instead of using
  // control_.
  const auto make_control = [] {
    CContactraCtrl* control = CContactraCtrl::create();
    EXPECT_EQ(control->InitNew(), com::S_OK);
    return control;
  };
  // Each lambda makes two edits on its page, so the Apply the helper runs has several writes, each
  // notifying the container.
  test_support::expect_page_survives_its_container(
      "the Options page", make_control, &CContactraPropPage::create, [](com::DialogModel& dialog) {
        ASSERT_EQ(dialog.user_click(options::DrawBitmaps), com::S_OK);
        ASSERT_EQ(dialog.user_click(options::GenericList), com::S_OK);
      });
  test_support::expect_page_survives_its_container(
      "the Settings page", make_control, &OvSettPpg::create, [](com::DialogModel& dialog) {
        ASSERT_EQ(dialog.user_type(settings::CloseButtonText, "Leave"), com::S_OK);
        ASSERT_EQ(dialog.user_type(settings::DialogCaption, "Pick a caller"), com::S_OK);
      });
}

}  // namespace
}  // namespace controls::contactra
