/*
 * Tests PropertyPage with TestPage, which binds dialog items to a TestControl's properties through
 * DDP_ and DDX_ calls in DoDataExchange. The fixture gives the page one object, activates it,
 * which fills the items from the object, and fetches its DialogModel so user actions can be
 * simulated. The tests cover the fill on opening, dirty tracking, Apply writing only changed
 * properties in binding order, a failed conversion refusing the whole Apply, refused user actions,
 * and a page that must survive a container re-entering it during Apply, Activate's fill and
 * SetObjects.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "platform/com/property_page.h"
#include "tests/support/com/page_container.h"
#include "tests/support/com/test_control.h"

namespace platform::com {
namespace {

using test_support::TestControl;

// These ids appear in the page's messages, as in "item 11".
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
  // The static label comes first, so the focus test shows it is passed over in favour of the first
  // enabled item, kTextBox.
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
    // The handler changes the number box from code; a later test shows such a change still counts
    // as dirty and is applied.
    on_notification(kReset, Notification::clicked, [this] { number_box_.SetWindowText("0"); });
  }
  // Each item has its DDP_ binding before its DDX_ transfer, and DDP_PostProcessing closes the
  // list; Apply writes changed properties in this order.
  void DoDataExchange(DataExchange& dx) override {
    // Binding number_box_ to kNumberBox is what lets the Reset handler write into that box.
    DDX_Control(dx, kNumberBox, number_box_);
    DDP_Text(dx, kTextBox, text_, "text");
    DDX_Text(dx, kTextBox, text_);
    DDP_Text(dx, kNumberBox, number_, "Number");
    DDX_Text(dx, kNumberBox, number_);
    DDP_Check(dx, kFlagBox, flag_, "Flag");
    DDX_Check(dx, kFlagBox, flag_);
    // The combo box is bound to the same "Number" property, so a Number of 2 opens with entry 2
    // selected.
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
    // attach adopts the reference that create returns, so the ComPtr holds the only count the test
    // owns.
    control_ = ComPtr<TestControl>::attach(TestControl::create());
    control_->text = "hello";
    control_->number = 2;
    control_->flag = true;
    page_ = ComPtr<TestPage>::attach(TestPage::create());
    IDispatch* objects[] = {control_.get()};
    // SetObjects must precede Activate, because the fill reads through these objects; GetDialog
    // succeeds only after a successful Activate.
    ASSERT_EQ(page_->SetObjects(objects), S_OK);
    std::string message;
    ASSERT_EQ(page_->Activate(&message), S_OK) << message;
    DialogModel* dialog = nullptr;
    ASSERT_EQ(page_->GetDialog(&dialog), S_OK);
    dialog_ = dialog;
  }

  ComPtr<TestControl> control_;
  ComPtr<TestPage> page_;
  // Kept as a plain pointer and used only while page_ is held.
  DialogModel* dialog_ = nullptr;
};

TEST_F(PropertyPageTest, OpeningFillsEveryBoundItemAndCountsNothingAsChanged) {
  EXPECT_EQ(dialog_->text(kTextBox), "hello");
  EXPECT_EQ(dialog_->text(kNumberBox), "2");
  EXPECT_EQ(dialog_->check(kFlagBox), 1);
  EXPECT_EQ(dialog_->selection(kChoice), 2);
  // Filling the items on opening does not make the page dirty.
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
  // handled records the DispIds the page invoked; text comes before flag as in DoDataExchange, and
  // Number is absent because it was unchanged.
  EXPECT_EQ(control_->handled, (std::vector<DispId>{1, 3})) << "Number was not touched";
  EXPECT_EQ(page_->IsPageDirty(), S_FALSE);
  ASSERT_EQ(page_->Apply(&message), S_OK);
  // After a successful Apply the page is clean again, so a second Apply invokes nothing more.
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
  // The Number box fails to convert, so the text change made first is not written either; the
  // message names the item id and the focus moves to the failing box.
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
  // None of the refused actions changed anything, so the page stays clean.
  EXPECT_EQ(page_->IsPageDirty(), S_FALSE);
}

TEST(PropertyPage, APropertyThatCannotBeReadKeepsThePageClosed) {
  class BadPage final : public PropertyPage {
   public:
    BadPage() : PropertyPage(Guid{}, page_layout(), "Bad") {}
    void DoDataExchange(DataExchange& dx) override {
      // The control has no property of this name, so the fill on Activate cannot read it.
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
  // rfind from position 0 returning 0 checks only that the message starts with this text.
  EXPECT_EQ(message.rfind("item 10: cannot read the property \"NoSuchProperty\"", 0), 0u)
      << message;
  DialogModel* dialog = nullptr;
  EXPECT_EQ(page->GetDialog(&dialog), E_UNEXPECTED);
}

}  // namespace
}  // namespace platform::com

namespace platform::com {
namespace {

// A container that re-enters the page in Apply's change notifications: it releases the page,
// deactivates it, or gives it other objects.
TEST(PropertyPageContainer, ApplyOutlivesAContainerThatReleasesDeactivatesOrMovesThePage) {
  // The lambda changes two items so that Apply has properties to write and notifications to send.
  test_support::expect_page_survives_its_container(
      "the test page", [] { return TestControl::create(); }, &TestPage::create,
      [](DialogModel& dialog) {
        ASSERT_EQ(dialog.user_type(kTextBox, "typed"), S_OK);
        ASSERT_EQ(dialog.user_click(kFlagBox), S_OK);
      });
}

// An object of the container's own (a control it wraps) that runs the container's code when the
// page looks a property up, and when its last reference goes.
class ContainerObject final : public ComObject<ContainerObject, IDispatch> {
 public:
  static ComPtr<ContainerObject> create() {
    return ComPtr<ContainerObject>::attach(new ContainerObject());
  }

  std::function<void()> on_lookup;        // run once, at the next look-up
  std::function<void()> on_last_release;  // run as the object goes
  // Counts every GetIDsOfNames call, including the one that ran on_lookup.
  int lookups = 0;

  // Each IDispatch method except the look-up counter just forwards to the wrapped TestControl.
  HRESULT GetTypeInfoCount(unsigned* count) noexcept override {
    return control_->GetTypeInfoCount(count);
  }
  HRESULT GetTypeInfo(unsigned index, std::uint32_t locale, ITypeInfo** info) noexcept override {
    return control_->GetTypeInfo(index, locale, info);
  }
  HRESULT GetIDsOfNames(std::string_view name, DispId* id) noexcept override {
    ++lookups;
    // std::exchange clears on_lookup before it runs, so it runs once even if the callback itself
    // causes another look-up.
    if (on_lookup) std::exchange(on_lookup, nullptr)();
    return control_->GetIDsOfNames(name, id);
  }
  HRESULT GetNameOfID(DispId id, std::string* name) noexcept override {
    return control_->GetNameOfID(id, name);
  }
  HRESULT Invoke(DispId id, InvokeKind kind, std::span<const Variant> arguments,
                 Variant* result) noexcept override {
    return control_->Invoke(id, kind, arguments, result);
  }

 private:
  ContainerObject() : control_(ComPtr<TestControl>::attach(TestControl::create())) {}
  // The destructor runs on the last release, so on_last_release fires exactly when the page lets
  // go of its final reference.
  ~ContainerObject() {
    if (on_last_release) on_last_release();
  }
  // ComObject needs access to the private constructor and destructor.
  friend ComObject;

  ComPtr<TestControl> control_;
};

enum class FillReaction { release_page, deactivate, no_objects };

// The fill reads through the objects: a container that releases the page there leaves it to
// finish opening; one that deactivates it stops the fill (E_UNEXPECTED); one that takes the
// objects away fails the next read.
TEST(PropertyPageContainer, OpeningOutlivesAContainerThatReentersInTheFill) {
  struct Case {
    FillReaction reaction;
    HRESULT status;
    std::string message;
    int lookups;  // the fill's look-ups through the container's object
  };
  // When the page is released the fill completes all four DDP_ look-ups; the other reactions stop
  // it after the first.
  const Case cases[] = {
      {FillReaction::release_page, S_OK, "", 4},
      {FillReaction::deactivate, E_UNEXPECTED, "the page was deactivated while it opened", 1},
      {FillReaction::no_objects, E_FAIL, "item 11: the page edits no control", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.reaction));
    // Baseline for checking that every object created in the case is gone by its end.
    const std::int32_t before = this_module().object_count();
    auto object = ContainerObject::create();
    auto page = ComPtr<TestPage>::attach(TestPage::create());
    // Activate is called through this pointer because the callback may reset page while the call
    // is still running.
    TestPage* const raw_page = page.get();
    IDispatch* objects[] = {object.get()};
    ASSERT_EQ(page->SetObjects(objects), S_OK);
    // Captured by reference so page.reset() drops the test's own reference to the page.
    object->on_lookup = [&] {
      switch (c.reaction) {
        case FillReaction::release_page:
          page.reset();
          break;
        case FillReaction::deactivate:
          page->Deactivate();
          break;
        case FillReaction::no_objects:
          page->SetObjects({});
          break;
      }
    };
    std::string message;
    EXPECT_EQ(raw_page->Activate(&message), c.status);
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(object->lookups, c.lookups);
    DialogModel* dialog = nullptr;
    // In the release_page case page is already empty here.
    if (page) {
      EXPECT_EQ(page->GetDialog(&dialog) == S_OK, c.status == S_OK);
    }
    page.reset();
    object.reset();
    EXPECT_EQ(this_module().object_count(), before) << "the page went, and the objects with it";
  }
}

// The last release of an object the page lets go runs the container's code, which may give the
// page other objects or release it: the new objects are in place first, and the page goes when
// SetObjects has returned.
TEST(PropertyPageContainer, SetObjectsOutlivesAContainerThatReentersInALastRelease) {
  for (const bool release_page : {false, true}) {
    SCOPED_TRACE(release_page ? "releases the page" : "gives other objects");
    const std::int32_t before = this_module().object_count();
    auto page = ComPtr<TestPage>::attach(TestPage::create());
    TestPage* const raw_page = page.get();
    auto leaving = ContainerObject::create();
    auto next = ContainerObject::create();
    auto last = ContainerObject::create();
    IDispatch* first_objects[] = {leaving.get()};
    ASSERT_EQ(page->SetObjects(first_objects), S_OK);
    leaving->on_last_release = [&] {
      if (release_page) {
        page.reset();
        return;
      }
      IDispatch* objects[] = {last.get()};
      page->SetObjects(objects);
    };
    // The page now holds the last reference, so replacing its objects destroys leaving and runs
    // on_last_release from inside SetObjects.
    leaving.reset();  // the page holds the only reference now
    // The same object twice still leaves no reference behind at the end.
    IDispatch* next_objects[] = {next.get(), next.get()};
    EXPECT_EQ(raw_page->SetObjects(next_objects), S_OK);
    if (page) {
      // The container's SetObjects inside the callback wins, leaving only last in place.
      ASSERT_EQ(page->objects().size(), 1u);
      EXPECT_EQ(page->objects().front().get(), last.get()) << "the container's choice stands";
    }
    page.reset();
    next.reset();
    last.reset();
    EXPECT_EQ(this_module().object_count(), before) << "every reference was given back";
  }
}

}  // namespace
}  // namespace platform::com
