// The address book control's property table held against saved files checked in under
// tests/controls/contactra/saved: a new control saves as the defaults file, a control with every
// saved property changed saves as the changed file, and the changed file loads back into a fresh
// control property by property and saves again unchanged.
#include <optional>

#include "controls/contactra/contactra_enums.h"
#include "tests/controls/contactra/contactra_fixture.h"
#include "tests/support/com/saved_file.h"

namespace controls::contactra {
namespace {

namespace com = platform::com;

const std::string kSavedFiles = SAVED_FILES_DIR;

TEST_F(ContactraTest, ANewControlSavesAsTheDefaultsFile) {
  test_support::expect_saves_as(*control_, kSavedFiles, "contactra_defaults.properties");
}

struct Change {
  const char* property;
  com::Variant value;
};

// Every saved property away from its default; the list-state coupling is respected (multiple
// select first, the list state closed last) so that every value stays as put.
const Change kChanges[] = {
    {"MultipleSelect", com::Variant(true)},
    {"EnableListOpen", com::Variant(true)},
    {"EnableListClose", com::Variant(true)},
    {"DrawBitmaps", com::Variant(false)},
    {"UpdateFrequentlyUsedOnClose", com::Variant(false)},
    {"UpdateFrequentlyUsedOnExit", com::Variant(false)},
    {"GenericList", com::Variant(false)},
    {"ShowCloseButton", com::Variant(false)},
    {"ShowExitButton", com::Variant(false)},
    {"StartWithAddDialog", com::Variant(true)},
    {"UseSavedPosition", com::Variant(false)},
    {"DismissOnDial", com::Variant(false)},
    {"DismissOnMail", com::Variant(false)},
    {"DefaultListState", com::Variant(DEFAULT_CLOSED)},
    {"TargetType", com::Variant(TARGET_CC)},
    {"DialogCaption", com::Variant("Kontakte \"privat\"")},
    {"CloseButtonText", com::Variant("Zu")},
    {"ExitButtonText", com::Variant("Fertig")},
    {"MailButtonText", com::Variant("Post...")},
    {"DialButtonText", com::Variant("W\xC3\xA4hlen...")},
    {"AddressBookName", com::Variant("Friends")},
};

TEST_F(ContactraTest, AControlWithEverySavedPropertyChangedSavesAsTheChangedFile) {
  for (const Change& change : kChanges) {
    ASSERT_EQ(put(change.property, change.value), com::S_OK) << change.property;
  }
  for (const Change& change : kChanges) EXPECT_EQ(get(change.property), change.value);
  test_support::expect_saves_as(*control_, kSavedFiles, "contactra_changed.properties");
}

TEST_F(ContactraTest, TheChangedFileLoadsBackIntoEverySavedPropertyOfTheTable) {
  auto fresh = create_control();
  const com::PropertyBagData stored =
      test_support::load_file(*fresh, kSavedFiles, "contactra_changed.properties");
  int saved = 0;
  for (const ContactraProperty& row : CContactraCtrl::property_table()) {
    if (row.saved_at == 0) continue;
    ++saved;
    const std::optional<com::Variant> value = stored.find(row.name);
    ASSERT_TRUE(value) << row.name;
    EXPECT_EQ(test_support::get_property(*fresh, row.name), *value) << row.name;
  }
  EXPECT_EQ(saved, static_cast<int>(std::size(kChanges)));
  test_support::expect_saves_as(*fresh, kSavedFiles, "contactra_changed.properties");
}

}  // namespace
}  // namespace controls::contactra
