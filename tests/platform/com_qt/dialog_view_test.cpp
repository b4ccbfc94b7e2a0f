/*
 * Drives a DialogView built on a property page's dialog model. SetUp creates a control, sets its
 * Word property to 5, gives the control to the page, activates the page and wraps the page's
 * dialog in a view. Tests then fetch widgets by item id through item_widget and check their
 * places, text and enabled state against the model. Other tests send clicks and key presses into
 * the model, apply through a PropertyFrame back to the control, and inspect the About dialog
 * (resource 1) for whole captions and its icon's picture.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "controls/hivelor/hivelor_ctrl.h"
#include "controls/hivelor/hivelor_prop_page.h"
#include "controls/template/module_definition.h"
#include "platform/com_qt/dialog_view.h"
#include "platform/com_qt/property_frame.h"
#include "tests/support/com/dispatch_calls.h"
#include "tests/support/com/whole_captions.h"

namespace platform::com_qt {
namespace {

namespace com = platform::com;
namespace hivelor = controls::hivelor;
namespace item = hivelor::page_item;

// The General page of a registry control, open, with its Qt view.
class DialogViewTest : public ::testing::Test {
 protected:
  // The order matters here: set runs before SetObjects, Activate and GetDialog, so the model that
  // the view wraps already shows Word as 5.
  void SetUp() override {
    control_ = com::ComPtr<hivelor::CHivelorCtrl>::attach(hivelor::CHivelorCtrl::create());
    control_->InitNew();
    set("Word", com::Variant(std::int32_t{5}));
    page_ = com::ComPtr<hivelor::CHivelorPropPage>::attach(hivelor::CHivelorPropPage::create());
    com::IDispatch* objects[] = {static_cast<com::IDispatch*>(control_.get())};
    page_->SetObjects(objects);
    ASSERT_EQ(page_->Activate(nullptr), com::S_OK);
    page_->GetDialog(&dialog_);
    view_ = std::make_unique<DialogView>(*dialog_);
  }

  void set(std::string_view name, com::Variant value) {
    test_support::put_property(*control_, name, std::move(value));
  }
  com::Variant get(std::string_view name) { return test_support::get_property(*control_, name); }
  template <typename Widget>
  Widget* widget(int id) {
    // qobject_cast returns null when the widget at that id is of another kind, so asking for the
    // wrong type gives nullptr.
    return qobject_cast<Widget*>(view_->item_widget(id));
  }

  com::ComPtr<hivelor::CHivelorCtrl> control_;
  com::ComPtr<hivelor::CHivelorPropPage> page_;
  com::DialogModel* dialog_ = nullptr;
  std::unique_ptr<DialogView> view_;
};

TEST_F(DialogViewTest, WidgetsSitAtTheirScaledPlacesAndMirrorTheModel) {
  EXPECT_EQ(view_->size(), QSize(375, 178)) << "250 x 110 dialog units";
  EXPECT_EQ(widget<QLineEdit>(item::SubKey)->geometry(), QRect(10, 82, 196, 22));
  EXPECT_EQ(widget<QLineEdit>(item::Word)->text(), "5");
  EXPECT_TRUE(widget<QLineEdit>(item::Word)->isEnabled());
  EXPECT_FALSE(widget<QLineEdit>(item::String)->isEnabled());
  EXPECT_TRUE(widget<QRadioButton>(item::WordMode)->isChecked());
  EXPECT_EQ(widget<QRadioButton>(item::StringMode)->text(), "S&tring");
  // Six root keys are offered, with the first one selected.
  EXPECT_EQ(widget<QComboBox>(item::RootKey)->count(), 6);
  EXPECT_EQ(widget<QComboBox>(item::RootKey)->currentIndex(), 0);
  QPixmap picture = view_->grab();
  EXPECT_EQ(picture.size(), view_->size());
}

TEST_F(DialogViewTest, ClicksAndTypingGoToTheModelAndItsHandlersShowAtOnce) {
  // The click goes through the model's handlers: Boolean is enabled, Word is disabled, and Word's
  // text changes to "0".
  widget<QRadioButton>(item::BooleanMode)->click();
  EXPECT_EQ(dialog_->check(item::BooleanMode), 1);
  EXPECT_FALSE(widget<QRadioButton>(item::WordMode)->isChecked());
  EXPECT_TRUE(widget<QCheckBox>(item::Boolean)->isEnabled());
  EXPECT_FALSE(widget<QLineEdit>(item::Word)->isEnabled());
  EXPECT_EQ(widget<QLineEdit>(item::Word)->text(), "0");

  widget<QCheckBox>(item::Boolean)->click();
  EXPECT_EQ(dialog_->check(item::Boolean), 1);
  // Checking the box also changes its caption to "TRUE".
  EXPECT_EQ(widget<QCheckBox>(item::Boolean)->text(), "TRUE");

  widget<QRadioButton>(item::StringMode)->click();
  // StringMode enables the String edit first, so the typed keys reach it and then the model.
  QTest::keyClicks(widget<QLineEdit>(item::String), "typed");
  EXPECT_EQ(dialog_->text(item::String), "typed");

  QComboBox* roots = widget<QComboBox>(item::RootKey);
  // setCurrentIndex alone does not emit activated, which Qt sends only on user interaction, so the
  // test emits it to reach the model.
  roots->setCurrentIndex(4);
  emit roots->activated(4);
  EXPECT_EQ(dialog_->selection(item::RootKey), 4);
}

TEST_F(DialogViewTest, ThePropertyFrameShowsThePageAsATabAndApplies) {
  PropertyFrame frame("Registry Control Properties", {page_.get()});
  ASSERT_EQ(frame.tabs()->count(), 1);
  EXPECT_EQ(frame.tabs()->tabText(0), "General");
  auto* view = dynamic_cast<DialogView*>(frame.tabs()->widget(0));
  ASSERT_NE(view, nullptr);
  auto* word = qobject_cast<QLineEdit*>(view->item_widget(item::Word));
  // Without selecting first, typing would append and give "577" rather than replace "5" with "77".
  word->selectAll();
  QTest::keyClicks(word, "77");
  // Applying writes the edit back to the control, where Word reads as the 32-bit integer 77.
  EXPECT_TRUE(frame.apply_all());
  EXPECT_EQ(get("Word"), com::Variant(std::int32_t{77}));
}

TEST_F(DialogViewTest, EveryStaticTextShowsItsWholeCaption) {
  // Resource 1 is the About dialog, whose first item is the icon that the next test checks.
  auto about = controls::control_template::LoadDialog(1);
  ASSERT_TRUE(about);
  com::DialogModel about_dialog(*about);
  DialogView about_view(about_dialog);
  int texts = 0;
  for (DialogView* view : {view_.get(), &about_view}) {
    texts += test_support::expect_whole_label_captions(*view);
  }
  EXPECT_EQ(texts, 5) << "Root Key, SubKey, Item and the About box's two lines";
}

TEST(AboutDialogView, ShowsTheIconItemsPicture) {
  auto about = controls::control_template::LoadDialog(1);
  ASSERT_TRUE(about);
  const com::DialogItemTemplate& icon = about->items.front();
  ASSERT_EQ(icon.kind, com::DialogItemKind::icon);
  ASSERT_TRUE(icon.picture);
  com::DialogModel dialog(*about);
  DialogView view(dialog);
  QWidget* shown = nullptr;
  for (QObject* child : view.children()) {
    auto* label = qobject_cast<QLabel*>(child);
    // The label is found by comparing its geometry with the icon's place converted through
    // to_pixels.
    if (label && label->geometry() == to_pixels(icon.place)) shown = label;
  }
  ASSERT_NE(shown, nullptr) << "a label at the icon's place";
  const QPixmap picture = qobject_cast<QLabel*>(shown)->pixmap();
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.size(), shown->size()) << "scaled to the item";
  const QImage image = picture.toImage();
  const QPoint corner(0, 0);
  // The mask drops the alpha byte of the ARGB pixel, so that only red, green and blue are compared
  // with colour_at.
  EXPECT_EQ(image.pixel(corner) & 0xFFFFFF, icon.picture->colour_at(0, 0));
}

}  // namespace
}  // namespace platform::com_qt
