// The registry control's property table held against saved files checked in under
// tests/controls/hivelor/saved: a new control saves as the defaults file, a control with every
// saved property changed saves as the changed file, and the changed file loads back into a fresh
// control property by property and saves again unchanged.
#include <optional>

#include "tests/controls/hivelor/hivelor_fixture.h"
#include "tests/support/com/saved_file.h"

namespace controls::hivelor {
namespace {

namespace com = platform::com;

const std::string kSavedFiles = SAVED_FILES_DIR;

TEST_F(HivelorTest, ANewControlSavesAsTheDefaultsFile) {
  test_support::expect_saves_as(*control_, kSavedFiles, "hivelor_defaults.properties");
}

struct Change {
  const char* property;
  com::Variant value;
};

const Change kChanges[] = {
    {"RootKey", com::Variant(std::int32_t{2})},
    {"Item", com::Variant("Colour")},
    {"SubKey", com::Variant("Software\\Callora\\Cards")},
    {"String", com::Variant("line one\nline two")},
    {"Boolean", com::Variant(true)},
    {"Word", com::Variant(std::int32_t{-42})},
};

TEST_F(HivelorTest, AControlWithEverySavedPropertyChangedSavesAsTheChangedFile) {
  for (const Change& change : kChanges) {
    ASSERT_EQ(put(change.property, change.value), com::S_OK) << change.property;
  }
  test_support::expect_saves_as(*control_, kSavedFiles, "hivelor_changed.properties");
}

TEST_F(HivelorTest, TheChangedFileLoadsBackIntoEverySavedPropertyOfTheTable) {
  auto fresh = com::ComPtr<CHivelorCtrl>::attach(CHivelorCtrl::create());
  const com::PropertyBagData stored =
      test_support::load_file(*fresh, kSavedFiles, "hivelor_changed.properties");
  int saved = 0;
  for (const HivelorProperty& row : CHivelorCtrl::property_table()) {
    if (row.saved_at == 0) continue;
    ++saved;
    const std::optional<com::Variant> value = stored.find(row.name);
    ASSERT_TRUE(value) << row.name;
    EXPECT_EQ(test_support::get_property(*fresh, row.name), *value) << row.name;
  }
  EXPECT_EQ(saved, static_cast<int>(std::size(kChanges)));
  test_support::expect_saves_as(*fresh, kSavedFiles, "hivelor_changed.properties");
}

}  // namespace
}  // namespace controls::hivelor
