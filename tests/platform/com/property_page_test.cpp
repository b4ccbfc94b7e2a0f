#include <gtest/gtest.h>

#include "platform/com/property_page.h"
#include "tests/support/com/test_control.h"

namespace platform::com {
namespace {

using test_support::TestControl;

constexpr int kTextBox = 10, kNumberBox = 11, kFlagBox = 12, kChoice = 13, kReset = 14;

DialogTemplate page_layout() {
  DialogTemplate layout;
  layout.place = {0, 0, 200, 100};
  auto item = [](int id, DialogItemKind kind, std::string caption) {
    DialogItemTemplate entry;
    entry.id = id;
    entry.kind = kind;
    entry.caption = std::move(caption);
    return entry;
  };
  DialogItemTemplate choice = item(kChoice, DialogItemKind::combo_box, "");
  choice.list_items = {"zero", "one", "two"};
  layout.items = {item(kNoItemId, DialogItemKind::static_text, "&Text:"),
                  item(kTextBox, DialogItemKind::edit, ""),
                  item(kNumberBox, DialogItemKind::edit, ""),
                  item(kFlagBox, DialogItemKind::check_box, "Flag"),
                  choice,
                  item(kReset, DialogItemKind::push_button, "Reset number")};
  return layout;
}

// Text, Number (as text) and Flag, plus the number again as a list choice; the Reset button's
// handler writes "0" into the number box.
class TestPage final : public PropertyPage {
 public:
  static TestPage* create() { return new TestPage(); }

 private:
  TestPage() : PropertyPage(Guid{1, 2, 3, {}}, page_layout(), "Test") {
    on_notification(kReset, Notification::clicked, [this] { number_box_.SetWindowText("0"); });
  }
  void DoDataExchange(DataExchange& dx) override {
    DDX_Control(dx, kNumberBox, number_box_);
    DDP_Text(dx, kTextBox, text_, "text");
    DDX_Text(dx, kTextBox, text_);
    DDP_Text(dx, kNumberBox, number_, "Number");
    DDX_Text(dx, kNumberBox, number_);
    DDP_Check(dx, kFlagBox, flag_, "Flag");
    DDX_Check(dx, kFlagBox, flag_);
    DDP_Text(dx, kChoice, choice_, "Number");
    DDX_CBIndex(dx, kChoice, choice_);
    DDP_PostProcessing(dx);
  }
  DialogItem number_box_;
  std::string text_;
  std::int32_t number_ = 0;
  bool flag_ = false;
  std::int32_t choice_ = -1;
};

class PropertyPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    control_ = ComPtr<TestControl>::attach(TestControl::create());
    control_->text = "hello";
    control_->number = 2;
    control_->flag = true;
    page_ = ComPtr<TestPage>::attach(TestPage::create());
    IDispatch* objects[] = {control_.get()};
    ASSERT_EQ(page_->SetObjects(objects), S_OK);
    std::string message;
    ASSERT_EQ(page_->Activate(&message), S_OK) << message;
    DialogModel* dialog = nullptr;
    ASSERT_EQ(page_->GetDialog(&dialog), S_OK);
    dialog_ = dialog;
  }

  ComPtr<TestControl> control_;
  ComPtr<TestPage> page_;
  DialogModel* dialog_ = nullptr;
};

TEST_F(PropertyPageTest, OpeningFillsEveryBoundItemAndCountsNothingAsChanged) {
  EXPECT_EQ(dialog_->text(kTextBox), "hello");
  EXPECT_EQ(dialog_->text(kNumberBox), "2");
  EXPECT_EQ(dialog_->check(kFlagBox), 1);
  EXPECT_EQ(dialog_->selection(kChoice), 2);
  EXPECT_EQ(page_->IsPageDirty(), S_FALSE);
  EXPECT_EQ(dialog_->focus(), kTextBox) << "the first enabled item gets the focus";
}

TEST_F(PropertyPageTest, ApplyWritesOnlyTheChangedItemsInBindingOrder) {
  ASSERT_EQ(dialog_->user_click(kFlagBox), S_OK);
  ASSERT_EQ(dialog_->user_type(kTextBox, "typed"), S_OK);
  EXPECT_EQ(page_->IsPageDirty(), S_OK);
  std::string message;
  ASSERT_EQ(page_->Apply(&message), S_OK) << message;
  EXPECT_EQ(control_->text, "typed");
  EXPECT_FALSE(control_->flag);
  EXPECT_EQ(control_->handled, (std::vector<DispId>{1, 3})) << "Number was not touched";
  EXPECT_EQ(page_->IsPageDirty(), S_FALSE);
  ASSERT_EQ(page_->Apply(&message), S_OK);
  EXPECT_EQ(control_->handled.size(), 2u) << "nothing changed since the last Apply";
}

TEST_F(PropertyPageTest, AChangeMadeByThePagesOwnHandlerCountsAsChanged) {
  ASSERT_EQ(dialog_->user_click(kReset), S_OK);
  EXPECT_EQ(dialog_->text(kNumberBox), "0");
  ASSERT_EQ(page_->Apply(nullptr), S_OK);
  EXPECT_EQ(control_->number, 0);
}

TEST_F(PropertyPageTest, ASelectionIsWrittenAsTheIndex) {
  ASSERT_EQ(dialog_->user_select(kChoice, 1), S_OK);
  ASSERT_EQ(page_->Apply(nullptr), S_OK);
  EXPECT_EQ(control_->number, 1);
}

TEST_F(PropertyPageTest, TextThatIsNoIntegerRefusesTheWholeApply) {
  dialog_->user_type(kTextBox, "changed too");
  dialog_->user_type(kNumberBox, "12x");
  std::string message;
  EXPECT_EQ(page_->Apply(&message), E_FAIL);
  EXPECT_EQ(message, "item 11: enter an integer (\"12x\" is not one)");
  EXPECT_EQ(control_->text, "hello") << "nothing is written when a value does not convert";
  EXPECT_TRUE(control_->handled.empty());
  EXPECT_EQ(dialog_->focus(), kNumberBox);
}

TEST_F(PropertyPageTest, UserActionsOnUnusableItemsAreRefusedWithAReason) {
  std::string message;
  dialog_->enable(kTextBox, false);
  EXPECT_EQ(dialog_->user_type(kTextBox, "x", &message), E_ACCESSDENIED);
  EXPECT_EQ(message, "item 10 is disabled");
  EXPECT_EQ(dialog_->user_type(kFlagBox, "x", &message), E_INVALIDARG);
  EXPECT_EQ(message, "item 12 is a check box, which cannot be typed into");
  EXPECT_EQ(dialog_->user_select(kChoice, 3, &message), E_INVALIDARG);
  EXPECT_EQ(message, "combo box 13 has no entry 3");
  EXPECT_EQ(dialog_->user_click(99, &message), E_INVALIDARG);
  EXPECT_EQ(message, "the dialog has no item 99");
  EXPECT_EQ(page_->IsPageDirty(), S_FALSE);
}

TEST(PropertyPage, APropertyThatCannotBeReadKeepsThePageClosed) {
  class BadPage final : public PropertyPage {
   public:
    BadPage() : PropertyPage(Guid{}, page_layout(), "Bad") {}
    void DoDataExchange(DataExchange& dx) override {
      DDP_Text(dx, kTextBox, text_, "NoSuchProperty");
      DDX_Text(dx, kTextBox, text_);
      DDP_PostProcessing(dx);
    }
    std::string text_;
  };
  auto control = ComPtr<TestControl>::attach(TestControl::create());
  auto page = ComPtr<BadPage>::attach(new BadPage());
  IDispatch* objects[] = {control.get()};
  page->SetObjects(objects);
  std::string message;
  EXPECT_EQ(page->Activate(&message), E_FAIL);
  EXPECT_EQ(message.rfind("item 10: cannot read the property \"NoSuchProperty\"", 0), 0u)
      << message;
  DialogModel* dialog = nullptr;
  EXPECT_EQ(page->GetDialog(&dialog), E_UNEXPECTED);
}

}  // namespace
}  // namespace platform::com
