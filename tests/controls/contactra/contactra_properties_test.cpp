// The option properties of the address book control: the request's flag word and texts and the
// button records they keep, the coupling of the list-state properties, the change notifications
// in their order, and persistence with its defaults and exchange order.
#include <cstring>

#include "controls/contactra/contactra_dispids.h"
#include "platform/com/property_bag_file.h"
#include "tests/controls/contactra/contactra_fixture.h"
#include "tests/support/com/released_in_notification.h"

namespace controls::contactra {
namespace {

namespace com = platform::com;
using Lines = std::vector<std::string>;

// The flag word of a new control. Among the bits the flag table below names, it has DrawBitmaps
// (0x10), GenericList (0x80), 0x1000, 0x2000, 0x8000 and 0x10000 set. The inverted bit 0x8 and the
// list-state bits 0x1 to 0x4 are clear.
constexpr std::uint32_t kResetFlags = 0x0001B890;

// Reads the request's flag word, where the option properties keep their bits.
std::uint32_t flags(const CContactraCtrl& control) {
  return control.request().dwFlags;
}

// Maps a null pointer to "(null)", because building a std::string from nullptr is undefined, and
// this also makes a missing text readable in the failure output.
std::string text_of(const char* text) {
  return text ? std::string(text) : std::string("(null)");
}

// Each button record points back at its own control through pContext, and the request points at
// that control's own two records.
TEST_F(ContactraTest, ANewControlHasTheDefaultsInItsPropertiesRequestAndButtons) {
  EXPECT_EQ(flags(*control_), kResetFlags);
  const ABRequest& request = control_->request();
  EXPECT_EQ(request.dwVersion, 0x0001000Eu);
  EXPECT_EQ(request.dwTarget, 3u);
  EXPECT_EQ(text_of(request.pszCaption), "Orvanta Address Book");
  EXPECT_EQ(text_of(request.pszCloseText), "Close");
  EXPECT_EQ(text_of(request.pszExitText), "OK");
  EXPECT_EQ(request.pDialButton, &control_->dial_button());
  EXPECT_EQ(request.pMailButton, &control_->mail_button());
  EXPECT_EQ(text_of(control_->dial_button().pszText), "Dial...");
  EXPECT_EQ(text_of(control_->mail_button().pszText), "Mail...");
  EXPECT_EQ(control_->dial_button().bDismiss, 1);
  EXPECT_EQ(control_->mail_button().bDismiss, 1);
  EXPECT_EQ(control_->dial_button().pContext, control_.get());
  EXPECT_EQ(control_->mail_button().pContext, control_.get());

  EXPECT_EQ(get("DrawBitmaps"), com::Variant(true));
  EXPECT_EQ(get("MultipleSelect"), com::Variant(false));
  EXPECT_EQ(get("DefaultListState"), com::Variant(std::int32_t{2}));
  EXPECT_EQ(get("TargetType"), com::Variant(std::int32_t{3}));
  EXPECT_EQ(get("DialButtonText"), com::Variant("Dial..."));
  EXPECT_EQ(get("CurrentAddressIndex"), com::Variant(std::int32_t{1}));
  // A new control starts clean.
  EXPECT_EQ(control_->IsDirty(), com::S_FALSE);
}

// Ids, as the other tests show: 1 is DefaultListState, 2 MultipleSelect, 3 to 11 the flag
// properties, 12 EnableListOpen, and 13 to 20 TargetType plus the texts and dismiss flags.
// EnableListClose (4) and EnableListOpen (12) are each notified twice, so 23 notifications cover
// the 21 persisted properties.
TEST_F(ContactraTest, AResetNotifiesEveryHandlerInTheExchangeOrder) {
  ASSERT_EQ(control_->InitNew(), com::S_OK);
  Lines expected;
  for (int id :
       {3, 12, 4, 2, 10, 11, 4, 12, 5, 6, 7, 8, 9, 17, 16, 1, 13, 14, 15, 20, 19, 18, 22}) {
    expected.push_back("changed " + std::to_string(id));
  }
  EXPECT_EQ(sink_.received, expected);
}

// One row of the flag table: the property, the dispatch id it notifies, its bit in the flag word,
// and whether true sets or clears that bit.
struct FlagCase {
  const char* property;
  com::DispId id;
  std::uint32_t bit;
  bool set_when_true;  // false for the one inverted bit
};

TEST_F(ContactraTest, EachSimpleFlagPropertyKeepsItsBitAndNotifiesItself) {
  // UpdateFrequentlyUsedOnExit is the inverted one: true clears 0x8.
  const FlagCase cases[] = {
      {"DrawBitmaps", 3, 0x10, true},
      {"EnableListClose", 4, 0x20, true},
      {"GenericList", 5, 0x80, true},
      {"ShowCloseButton", 6, 0x1000, true},
      {"ShowExitButton", 7, 0x2000, true},
      {"StartWithAddDialog", 8, 0x4000, true},
      {"UseSavedPosition", 9, 0x10000, true},
      {"UpdateFrequentlyUsedOnClose", 10, 0x8000, true},
      {"UpdateFrequentlyUsedOnExit", 11, 0x8, false},
  };
  for (const FlagCase& c : cases) {
    // The sequence true, false, true drives each bit both ways, starting from whatever the
    // previous row left.
    for (bool value : {true, false, true}) {
      const std::uint32_t before = flags(*control_);
      // Clearing the modified flag and the sink before each put makes the dirty state and the
      // notification checked below belong to this put alone.
      control_->SetModifiedFlag(false);
      sink_.received.clear();
      ASSERT_EQ(put(c.property, com::Variant(value)), com::S_OK) << c.property;
      const bool bit_set = (flags(*control_) & c.bit) != 0;
      EXPECT_EQ(bit_set, value == c.set_when_true) << c.property << " " << value;
      // Every other bit must keep the value it had before the put.
      EXPECT_EQ(flags(*control_) & ~c.bit, before & ~c.bit) << "only its own bit: " << c.property;
      EXPECT_EQ(sink_.received, Lines{"changed " + std::to_string(c.id)}) << c.property;
      EXPECT_EQ(control_->IsDirty(), com::S_OK) << c.property;
    }
  }
}

// Worked example: 0 (Closed) sets 0x1. 1 (Open) clears 0x1, sets 0x2 and 0x4, and raises
// MultipleSelect, which is notified before DefaultListState itself. 2 (Default) leaves both 0x1
// and 0x2 clear.
TEST_F(ContactraTest, DefaultListStateKeepsTheListBitsAndOpenRaisesMultipleSelect) {
  ASSERT_EQ(put("DefaultListState", com::Variant(std::int32_t{0})), com::S_OK);
  EXPECT_EQ(flags(*control_) & 0x3, 0x1u);
  sink_.received.clear();

  ASSERT_EQ(put("DefaultListState", com::Variant(std::int32_t{1})), com::S_OK);
  EXPECT_EQ(flags(*control_) & 0x7, 0x6u) << "gains 0x2 and 0x4, loses 0x1";
  EXPECT_EQ(get("MultipleSelect"), com::Variant(true));
  EXPECT_EQ(sink_.received, (Lines{"changed 2", "changed 1"}));

  const std::uint32_t before = flags(*control_);
  control_->SetModifiedFlag(false);
  sink_.received.clear();
  // 7 is outside 0 to 2, so the word stays as it was. The put still marks the control dirty and
  // notifies DefaultListState, and only that property.
  ASSERT_EQ(put("DefaultListState", com::Variant(std::int32_t{7})), com::S_OK);
  EXPECT_EQ(flags(*control_), before) << "a value outside 0 to 2 leaves the word alone";
  EXPECT_EQ(control_->IsDirty(), com::S_OK);
  EXPECT_EQ(sink_.received, Lines{"changed 1"});

  ASSERT_EQ(put("DefaultListState", com::Variant(std::int32_t{2})), com::S_OK);
  EXPECT_EQ(flags(*control_) & 0x3, 0u);
}

// Clearing MultipleSelect first clears EnableListOpen (12) and EnableListClose (4), notifying
// each, and only then notifies itself (2).
TEST_F(ContactraTest, ClearingMultipleSelectClearsBothListOptionsFirst) {
  ASSERT_EQ(put("EnableListOpen", com::Variant(true)), com::S_OK);
  ASSERT_EQ(put("EnableListClose", com::Variant(true)), com::S_OK);
  EXPECT_EQ(flags(*control_) & 0x64, 0x64u);
  sink_.received.clear();
  ASSERT_EQ(put("MultipleSelect", com::Variant(false)), com::S_OK);
  EXPECT_EQ(get("EnableListOpen"), com::Variant(false));
  EXPECT_EQ(get("EnableListClose"), com::Variant(false));
  EXPECT_EQ(flags(*control_) & 0x64, 0u);
  EXPECT_EQ(sink_.received, (Lines{"changed 12", "changed 4", "changed 2"}));
}

// EnableListClose sets only 0x20. EnableListOpen sets 0x40 and raises MultipleSelect along with
// its 0x4, notifying MultipleSelect before itself.
TEST_F(ContactraTest, EnableListOpenRaisesMultipleSelectButEnableListCloseDoesNot) {
  ASSERT_EQ(put("EnableListClose", com::Variant(true)), com::S_OK);
  EXPECT_EQ(flags(*control_) & 0x64, 0x20u);
  EXPECT_EQ(get("MultipleSelect"), com::Variant(false));
  sink_.received.clear();

  ASSERT_EQ(put("EnableListOpen", com::Variant(true)), com::S_OK);
  EXPECT_EQ(get("MultipleSelect"), com::Variant(true));
  EXPECT_EQ(flags(*control_) & 0x44, 0x44u);
  EXPECT_EQ(sink_.received, (Lines{"changed 2", "changed 12"}));
}

TEST_F(ContactraTest, TextPropertiesPointTheRequestAndButtonsAtTheirNewTexts) {
  // A 300-character caption comes back whole in the request.
  const std::string long_caption(300, 'c');
  ASSERT_EQ(put("DialogCaption", com::Variant(long_caption)), com::S_OK);
  EXPECT_EQ(text_of(control_->request().pszCaption), long_caption);
  ASSERT_EQ(put("CloseButtonText", com::Variant("Shut")), com::S_OK);
  EXPECT_EQ(text_of(control_->request().pszCloseText), "Shut");
  ASSERT_EQ(put("ExitButtonText", com::Variant("Done")), com::S_OK);
  EXPECT_EQ(text_of(control_->request().pszExitText), "Done");
  ASSERT_EQ(put("DialButtonText", com::Variant("Ring")), com::S_OK);
  EXPECT_EQ(text_of(control_->dial_button().pszText), "Ring");
  ASSERT_EQ(put("MailButtonText", com::Variant("Post")), com::S_OK);
  EXPECT_EQ(text_of(control_->mail_button().pszText), "Post");
  ASSERT_EQ(put("DismissOnDial", com::Variant(false)), com::S_OK);
  EXPECT_EQ(control_->dial_button().bDismiss, 0);
  ASSERT_EQ(put("DismissOnMail", com::Variant(false)), com::S_OK);
  EXPECT_EQ(control_->mail_button().bDismiss, 0);
  // TargetType has no range check: 9 reaches dwTarget unchanged.
  ASSERT_EQ(put("TargetType", com::Variant(std::int32_t{9})), com::S_OK);
  EXPECT_EQ(control_->request().dwTarget, 9u) << "unchecked";
  // One notification per put, in put order, which gives each property's id, from 14 for
  // DialogCaption through 13 for TargetType.
  EXPECT_EQ(sink_.received, (Lines{"changed 14", "changed 15", "changed 20", "changed 18",
                                   "changed 19", "changed 17", "changed 16", "changed 13"}));
}

// A string that does not convert to an integer is refused, with nothing changed and nothing
// notified. An integer 0 does convert to a boolean, as false.
TEST_F(ContactraTest, AValueThatDoesNotConvertChangesNothing) {
  EXPECT_EQ(put("DefaultListState", com::Variant("open")), com::DISP_E_TYPEMISMATCH);
  EXPECT_EQ(get("DefaultListState"), com::Variant(std::int32_t{2}));
  EXPECT_TRUE(sink_.received.empty());
  EXPECT_EQ(put("DrawBitmaps", com::Variant(std::int32_t{0})), com::S_OK);
  EXPECT_EQ(get("DrawBitmaps"), com::Variant(false));
}

// AddressCount accepts writes and ignores them: the value stays 0, the control stays clean, and
// nothing is notified.
TEST_F(ContactraTest, WritingAddressCountIsAcceptedAndChangesNothing) {
  control_->SetModifiedFlag(false);
  EXPECT_EQ(put("AddressCount", com::Variant(std::int32_t{12})), com::S_OK);
  EXPECT_EQ(get("AddressCount"), com::Variant(std::int32_t{0}));
  EXPECT_EQ(control_->IsDirty(), com::S_FALSE);
  EXPECT_TRUE(sink_.received.empty());
}

// ---- Persistence -------------------------------------------------------------------------------

com::PropertyBagData save(CContactraCtrl& control) {
  // Returns the data of a fresh memory bag after Save has written to it.
  auto bag = com::MemoryPropertyBag::create();
  EXPECT_EQ(control.Save(bag.get(), true), com::S_OK);
  return bag->data();
}

void load(CContactraCtrl& control, com::PropertyBagData data) {
  // Wraps the data in a new bag and expects Load to succeed on it.
  auto bag = com::MemoryPropertyBag::create(std::move(data));
  EXPECT_EQ(control.Load(bag.get()), com::S_OK);
}

// There are 24 names: _Version, the two extents, then the 21 properties in this fixed order, which
// differs from the notification order. Saving runs the same 23 handlers as a reset and leaves the
// control clean.
TEST_F(ContactraTest, SavingWritesTheVersionAndTheTwentyOnePropertiesInOrder) {
  ASSERT_EQ(put("AddressBookName", com::Variant("Friends")), com::S_OK);
  sink_.received.clear();
  com::PropertyBagData saved = save(*control_);
  Lines names;
  for (const auto& [name, value] : saved.entries()) names.emplace_back(name);
  EXPECT_EQ(names, (Lines{"_Version",
                          "_ExtentX",
                          "_ExtentY",
                          "DrawBitmaps",
                          "MultipleSelect",
                          "UpdateFrequentlyUsedOnClose",
                          "UpdateFrequentlyUsedOnExit",
                          "EnableListClose",
                          "EnableListOpen",
                          "GenericList",
                          "ShowCloseButton",
                          "ShowExitButton",
                          "StartWithAddDialog",
                          "UseSavedPosition",
                          "DismissOnDial",
                          "DismissOnMail",
                          "DefaultListState",
                          "TargetType",
                          "DialogCaption",
                          "CloseButtonText",
                          "ExitButtonText",
                          "MailButtonText",
                          "DialButtonText",
                          "AddressBookName"}));
  EXPECT_EQ(*saved.find("_Version"), com::Variant(std::int32_t{0x00010000}));
  EXPECT_EQ(*saved.find("AddressBookName"), com::Variant("Friends"));
  EXPECT_EQ(sink_.received.size(), 23u) << "a save runs every handler";
  EXPECT_EQ(control_->IsDirty(), com::S_FALSE) << "and the saved control is clean";
}

// With MultipleSelect off, saving clears EnableListClose both in the stored bag and in the control
// itself, bit 0x20 included.
TEST_F(ContactraTest, SavingWithoutMultipleSelectStoresAndKeepsTheListOptionsCleared) {
  ASSERT_EQ(put("EnableListClose", com::Variant(true)), com::S_OK);
  com::PropertyBagData saved = save(*control_);
  EXPECT_EQ(*saved.find("EnableListClose"), com::Variant(false));
  EXPECT_EQ(get("EnableListClose"), com::Variant(false));
  EXPECT_EQ(flags(*control_) & 0x20, 0u);
}

// The bag keeps MultipleSelect false as it was set, but DefaultListState 1, handled after it,
// raises it again in the control. A copy loaded from that bag ends with the same flag word.
TEST_F(ContactraTest, OpenDefaultListStateWinsOverAStoredMultipleSelect) {
  ASSERT_EQ(put("DefaultListState", com::Variant(std::int32_t{1})), com::S_OK);
  ASSERT_EQ(put("MultipleSelect", com::Variant(false)), com::S_OK);
  com::PropertyBagData saved = save(*control_);
  EXPECT_EQ(*saved.find("MultipleSelect"), com::Variant(false));
  EXPECT_EQ(get("MultipleSelect"), com::Variant(true)) << "DefaultListState 1 raised it again";

  auto copy = create_control();
  load(*copy, saved);
  com::Variant value;
  com::DispId id = 0;
  // The fixture's get helper works on control_, so the copy is read through GetIDsOfNames and
  // Invoke directly.
  copy->GetIDsOfNames("MultipleSelect", &id);
  copy->Invoke(id, com::InvokeKind::property_get, {}, &value);
  EXPECT_EQ(value, com::Variant(true));
  EXPECT_EQ(copy->request().dwFlags, control_->request().dwFlags);
}

// Properties missing from the bag take their defaults, except AddressBookName, which has no
// default and keeps "Kept". A stored EnableListOpen raises MultipleSelect, and the load leaves the
// control clean.
TEST_F(ContactraTest, LoadingTakesStoredValuesAndDefaultsForWhatIsMissing) {
  ASSERT_EQ(put("AddressBookName", com::Variant("Kept")), com::S_OK);
  ASSERT_EQ(put("DrawBitmaps", com::Variant(false)), com::S_OK);
  com::PropertyBagData data;
  data.set("EnableListOpen", com::Variant(true));
  data.set("TargetType", com::Variant(std::int32_t{1}));
  data.set("MailButtonText", com::Variant("Send..."));
  load(*control_, data);
  EXPECT_EQ(get("EnableListOpen"), com::Variant(true));
  EXPECT_EQ(get("MultipleSelect"), com::Variant(true)) << "a stored EnableListOpen raises it";
  EXPECT_EQ(get("TargetType"), com::Variant(std::int32_t{1}));
  EXPECT_EQ(get("DrawBitmaps"), com::Variant(true)) << "missing: its default";
  EXPECT_EQ(get("AddressBookName"), com::Variant("Kept")) << "missing and without default";
  EXPECT_EQ(text_of(control_->mail_button().pszText), "Send...");
  EXPECT_EQ(text_of(control_->current_book().pszName), "Kept");
  EXPECT_EQ(control_->IsDirty(), com::S_FALSE);

  auto copy = create_control();
  // A round trip through save and load yields the same flag word and target 1.
  load(*copy, save(*control_));
  EXPECT_EQ(copy->request().dwFlags, control_->request().dwFlags);
  EXPECT_EQ(copy->request().dwTarget, 1u);
}

// Two controls side by side: edits on one never reach the other's button records. Destroying the
// second leaves the first's records and texts as they were.
TEST_F(ContactraTest, EachControlKeepsItsOwnButtonRecordsWhateverOtherControlsDo) {
  auto second = create_control();
  EXPECT_EQ(control_->dial_button().pContext, control_.get()) << "a new control takes nothing over";
  EXPECT_EQ(second->dial_button().pContext, second.get());
  EXPECT_EQ(second->mail_button().pContext, second.get());
  EXPECT_EQ(second->request().pDialButton, &second->dial_button());
  EXPECT_NE(control_->request().pDialButton, second->request().pDialButton);

  ASSERT_EQ(put_on(*second, "DialButtonText", com::Variant("B dials")), com::S_OK);
  ASSERT_EQ(put_on(*second, "DismissOnMail", com::Variant(false)), com::S_OK);
  ASSERT_EQ(put("MailButtonText", com::Variant("A mails")), com::S_OK);
  EXPECT_EQ(text_of(second->dial_button().pszText), "B dials");
  EXPECT_EQ(text_of(control_->dial_button().pszText), "Dial...");
  EXPECT_EQ(text_of(control_->mail_button().pszText), "A mails");
  EXPECT_EQ(text_of(second->mail_button().pszText), "Mail...");
  EXPECT_EQ(control_->mail_button().bDismiss, 1);
  EXPECT_EQ(second->mail_button().bDismiss, 0);

  second.reset();
  EXPECT_EQ(control_->dial_button().pContext, control_.get()) << "another control's end";
  EXPECT_EQ(text_of(control_->mail_button().pszText), "A mails");
}

// ---- Texts holding a zero byte -----------------------------------------------------------------

const char* const kTextProperties[] = {"DialogCaption",  "CloseButtonText", "ExitButtonText",
                                       "MailButtonText", "DialButtonText",  "AddressBookName"};

TEST_F(ContactraTest, SettingATextHoldingAZeroByteIsRefusedAndChangesNothing) {
  // Twelve bytes with the zero at index 4; passing the length keeps the bytes after the zero.
  const std::string with_zero("Pick\0someone", 12);
  for (const char* name : kTextProperties) {
    const com::Variant before = get(name);
    control_->SetModifiedFlag(false);
    sink_.received.clear();
    // The put returns E_INVALIDARG and leaves the value, the dirty state and the notifications
    // untouched. The same text without the zero byte is then accepted.
    EXPECT_EQ(put(name, com::Variant(with_zero)), com::E_INVALIDARG) << name;
    EXPECT_EQ(get(name), before) << name;
    EXPECT_TRUE(sink_.received.empty()) << "no handler ran: " << name;
    EXPECT_EQ(control_->IsDirty(), com::S_FALSE) << name;
    EXPECT_EQ(put(name, com::Variant("Pick someone")), com::S_OK) << "a whole text is kept";
    EXPECT_EQ(get(name), com::Variant("Pick someone")) << name;
  }
  // A text made of a single zero byte is refused too, and the caption keeps the last text
  // accepted.
  EXPECT_EQ(put("DialogCaption", com::Variant(std::string(1, '\0'))), com::E_INVALIDARG);
  EXPECT_EQ(text_of(control_->request().pszCaption), "Pick someone");
}

TEST_F(ContactraTest, LoadingATextHoldingAZeroByteIsRefusedAndTheTextTakesWhatAMissingOneTakes) {
  ASSERT_EQ(put("AddressBookName", com::Variant("Kept")), com::S_OK);
  ASSERT_EQ(put("DialogCaption", com::Variant("Set before")), com::S_OK);
  com::PropertyBagData data;
  data.set("DialogCaption", com::Variant(std::string("Pick\0someone", 12)));
  data.set("AddressBookName", com::Variant(std::string("Friends\0", 8)));
  data.set("MailButtonText", com::Variant("Send..."));
  data.set("TargetType", com::Variant(std::int32_t{1}));
  auto bag = com::MemoryPropertyBag::create(std::move(data));
  // A stored text with a zero byte is treated like a missing one. DialogCaption falls back to its
  // default, while AddressBookName, which has none, keeps "Kept". The other entries load as usual.
  EXPECT_EQ(control_->Load(bag.get()), com::S_OK) << "one unreadable property fails no load";
  EXPECT_EQ(control_->IsDirty(), com::S_FALSE);
  EXPECT_EQ(get("DialogCaption"), com::Variant("Orvanta Address Book")) << "its default";
  EXPECT_EQ(text_of(control_->request().pszCaption), "Orvanta Address Book");
  EXPECT_EQ(get("AddressBookName"), com::Variant("Kept")) << "no default: it stays";
  EXPECT_EQ(text_of(control_->current_book().pszName), "Kept");
  EXPECT_EQ(get("MailButtonText"), com::Variant("Send...")) << "the rest loads as usual";
  EXPECT_EQ(get("TargetType"), com::Variant(std::int32_t{1}));
  EXPECT_EQ(control_->request().dwTarget, 1u);
}

// ---- A container that lets go in a notification ------------------------------------------------

// Every handler of the exchange notifies the container, which may drop its last reference in any
// of them: the exchange runs to its end on the living control, which goes once the call returns.
TEST_F(ContactraTest, AReleaseInANotificationLeavesTheControlAliveUntilTheCallReturns) {
  using Control = CContactraCtrl;
  // The bag holds Open as the list state, so loading it also raises MultipleSelect. It also holds
  // a target and two texts, giving the exchange several handlers that notify.
  const com::PropertyBagData stored = [] {
    com::PropertyBagData data;
    data.set("DefaultListState", com::Variant(std::int32_t{1}));
    data.set("TargetType", com::Variant(std::int32_t{2}));
    data.set("DialogCaption", com::Variant("Pick a caller"));
    data.set("AddressBookName", com::Variant("Company Directory"));
    return data;
  }();
  // Runs the persistence calls on fresh controls made by Control::create, with stored as the bag
  // to load.
  test_support::expect_persistence_survives_release<Control>(&Control::create, stored);
  // Puts each control in its reset state before the call under test.
  const auto initialised = [](Control& c) { ASSERT_EQ(c.InitNew(), com::S_OK); };
  // A put of MultipleSelect false is the call whose notifications give the container a chance to
  // drop its last reference.
  test_support::expect_call_survives_release<Control>(
      "a put of MultipleSelect", &Control::create, initialised, [](Control& c) {
        return test_support::put_property(c, "MultipleSelect", com::Variant(false));
      });
}

}  // namespace
}  // namespace controls::contactra
