// The address book control's Options and Settings pages as a user sees them in a container's
// property frame: two tabs in the control's page order, every caption whole, and clicks in the
// Qt view running the Options page's rules before Apply reaches the control.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include "controls/contactra/contactra_ctrl.h"
#include "controls/contactra/contactra_prop_pages.h"
#include "platform/com_qt/dialog_view.h"
#include "platform/com_qt/property_frame.h"
#include "tests/controls/contactra/engine_location.h"
#include "tests/controls/contactra/engine_watch.h"
#include "tests/support/com/dispatch_calls.h"
#include "tests/support/com/registry_sandbox.h"
#include "tests/support/com/whole_captions.h"

namespace controls::contactra {
namespace {

namespace com = platform::com;
namespace com_qt = platform::com_qt;
namespace options = options_item;
namespace settings = settings_item;

class ContactraPageViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::set_engine_location(STANDIN_ENGINE);
    // The watch loads the library itself and takes its starting counts before any control touches
    // it, so expect_clean later measures misuse from this point.
    engine_watch_ = std::make_unique<test_support::EngineWatch>(STANDIN_ENGINE);
    control_ = com::ComPtr<CContactraCtrl>::attach(CContactraCtrl::create());
    // InitNew gives the default values that the first test reads back through the pages, such as
    // the list state at index 2 and the book name.
    ASSERT_EQ(control_->InitNew(), com::S_OK);
    // Both pages are opened only after InitNew, so what they show on activation is the initialised
    // state.
    options_ = open(com::ComPtr<com::PropertyPage>::attach(CContactraPropPage::create()));
    settings_ = open(com::ComPtr<com::PropertyPage>::attach(OvSettPpg::create()));
    frame_ = std::make_unique<com_qt::PropertyFrame>(
        "Orvanta Address Book Properties",
        std::vector<com::IPropertyPage*>{options_.get(), settings_.get()});
  }

  // The frame goes first, then the pages, then the control, and the engine is checked only after
  // all of them are gone; expect_clean requires every control of the test to be released, or its
  // work would count as left behind.
  void TearDown() override {
    frame_.reset();
    options_.reset();
    settings_.reset();
    control_.reset();
    engine_watch_->expect_clean();
  }

  // Hands the control to the page as its single object, then activates the page with no parent
  // window and expects S_OK; the page is returned so SetUp can keep it.
  com::ComPtr<com::PropertyPage> open(com::ComPtr<com::PropertyPage> page) {
    com::IDispatch* objects[] = {static_cast<com::IDispatch*>(control_.get())};
    page->SetObjects(objects);
    EXPECT_EQ(page->Activate(nullptr), com::S_OK);
    return page;
  }
  // Gives null when the tab is not a DialogView; widget() dereferences the result unchecked, so
  // the first test asserts non-null before it uses it.
  com_qt::DialogView* view(int tab) {
    return dynamic_cast<com_qt::DialogView*>(frame_->tabs()->widget(tab));
  }
  // Finds the dialog item by its id; qobject_cast gives null when the item is some other kind of
  // widget.
  template <typename Widget>
  Widget* widget(int tab, int id) {
    return qobject_cast<Widget*>(view(tab)->item_widget(id));
  }
  com::Variant get(std::string_view name) { return test_support::get_property(*control_, name); }

  test_support::RegistrySandbox sandbox_;
  // Created in SetUp after the engine location is set; members are destroyed in reverse order, so
  // the library handle outlives the control.
  std::unique_ptr<test_support::EngineWatch> engine_watch_;
  com::ComPtr<CContactraCtrl> control_;
  com::ComPtr<com::PropertyPage> options_;
  com::ComPtr<com::PropertyPage> settings_;
  std::unique_ptr<com_qt::PropertyFrame> frame_;
};

TEST_F(ContactraPageViewTest, TheFrameShowsOptionsThenSettingsWithEveryCaptionWhole) {
  ASSERT_EQ(frame_->tabs()->count(), 2);
  EXPECT_EQ(frame_->tabs()->tabText(0), "Options");
  EXPECT_EQ(frame_->tabs()->tabText(1), "Settings");
  int labels = 0;
  for (int tab : {0, 1}) {
    ASSERT_NE(view(tab), nullptr);
    // The size in pixels stands for the pages' 250 x 110 dialog units, so a change to the dialog
    // template or to the unit conversion shows here.
    EXPECT_EQ(view(tab)->size(), QSize(375, 178)) << "250 x 110 dialog units";
    // The helper returns how many labels it checked, and that count is summed across both tabs.
    labels += test_support::expect_whole_label_captions(*view(tab));
  }
  EXPECT_EQ(labels, 6) << "two on Options, four on Settings";
  int check_boxes = 0;
  for (int tab : {0, 1}) {
    for (QObject* child : view(tab)->children()) {
      auto* box = qobject_cast<QCheckBox*>(child);
      if (!box) continue;
      ++check_boxes;
      // A check box narrower than its size hint would cut off its caption.
      EXPECT_GE(box->width(), box->sizeHint().width()) << box->text().toStdString();
    }
  }
  EXPECT_EQ(check_boxes, 13) << "nine on Options, four on Settings";
  // These are the starting states that the second test changes and then expects to return to.
  EXPECT_FALSE(widget<QCheckBox>(0, options::EnableListOpen)->isEnabled());
  EXPECT_EQ(widget<QComboBox>(0, options::DefaultListState)->currentIndex(), 2);
  EXPECT_EQ(widget<QLineEdit>(1, settings::AddressBookName)->text(), "Personal Address Book");
}

TEST_F(ContactraPageViewTest, ClicksRunTheRulesAndApplyReachesTheControl) {
  QComboBox* list_state = widget<QComboBox>(0, options::DefaultListState);
  // setCurrentIndex does not emit activated, which is the signal for a user's choice, so the test
  // emits it to make the page run its rule as a click would.
  list_state->setCurrentIndex(1);
  emit list_state->activated(1);
  // Choosing index 1 turns MultipleSelect on and enables EnableListOpen, and the click below needs
  // that.
  EXPECT_TRUE(widget<QCheckBox>(0, options::MultipleSelect)->isChecked());
  QCheckBox* list_open = widget<QCheckBox>(0, options::EnableListOpen);
  ASSERT_TRUE(list_open->isEnabled());
  list_open->click();
  QLineEdit* caption = widget<QLineEdit>(1, settings::DialogCaption);
  // Selecting everything first makes the typed text replace the existing caption instead of adding
  // to it.
  caption->selectAll();
  QTest::keyClicks(caption, "Choose");
  // Nothing reaches the control until Apply; the values below are read from the control, not from
  // the widgets.
  EXPECT_TRUE(frame_->apply_all());
  EXPECT_EQ(get("DefaultListState"), com::Variant(std::int32_t{1}));
  EXPECT_EQ(get("EnableListOpen"), com::Variant(true));
  EXPECT_EQ(get("MultipleSelect"), com::Variant(true));
  EXPECT_EQ(get("DialogCaption"), com::Variant("Choose"));

  // Unchecking MultipleSelect undoes the coupling: EnableListOpen is cleared and disabled and the
  // list state goes back to index 2, so applying now stores EnableListOpen as false.
  widget<QCheckBox>(0, options::MultipleSelect)->click();
  EXPECT_FALSE(list_open->isChecked());
  EXPECT_FALSE(list_open->isEnabled());
  EXPECT_EQ(list_state->currentIndex(), 2);
  EXPECT_TRUE(frame_->apply_all());
  EXPECT_EQ(get("EnableListOpen"), com::Variant(false));
}

}  // namespace
}  // namespace controls::contactra
