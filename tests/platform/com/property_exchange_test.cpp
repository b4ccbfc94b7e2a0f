/*
 * Checks the property-exchange helpers in each of the three directions a PropExchange can be made
 * for: loading reads members from a property bag, saving writes them into one, and resetting sets
 * them to their defaults without a bag. ExchangeVersion and the PX_ functions each take the
 * exchange and a reference to the member, and on load their result tells whether the bag held the
 * name.
 */
#include <gtest/gtest.h>

#include "platform/com/property_bag_file.h"
#include "platform/com/property_exchange.h"

namespace platform::com {
namespace {

TEST(PropertyExchange, VersionIsReadOnLoadAndWrittenConvertedOnSave) {
  PropertyBagData stored;
  stored.set("_Version", Variant(std::int32_t{0x00020003}));
  auto bag = MemoryPropertyBag::create(stored);
  PropExchange load = PropExchange::loading(*bag);
  std::uint32_t loaded = 0;
  // The stored version replaces the member and the call returns true because "_Version" was
  // present.
  EXPECT_TRUE(ExchangeVersion(load, loaded, 0x00010000, true));
  EXPECT_EQ(loaded, 0x00020003u);

  auto out = MemoryPropertyBag::create();
  PropExchange save = PropExchange::saving(*out);
  // With the last argument true, saving writes the current version 0x00010000 instead of the
  // loaded 0x00020003, and the member is set to it as well.
  ExchangeVersion(save, loaded, 0x00010000, true);
  EXPECT_EQ(*out->data().find("_Version"), Variant(std::int32_t{0x00010000}));
  EXPECT_EQ(loaded, 0x00010000u);

  std::uint32_t kept = 0x00020003;
  auto unconverted = MemoryPropertyBag::create();
  PropExchange save_as_loaded = PropExchange::saving(*unconverted);
  // With false, the member's own value 0x00020003 is what gets saved.
  ExchangeVersion(save_as_loaded, kept, 0x00010000, false);
  EXPECT_EQ(*unconverted->data().find("_Version"), Variant(std::int32_t{0x00020003}));

  PropExchange reset = PropExchange::resetting();
  ExchangeVersion(reset, kept, 0x00010000, true);
  EXPECT_EQ(kept, 0x00010000u);

  auto empty = MemoryPropertyBag::create();
  PropExchange load_empty = PropExchange::loading(*empty);
  // An empty bag makes the load return false, yet the member still ends up as the current version.
  EXPECT_FALSE(ExchangeVersion(load_empty, kept, 0x00010000, true));
  EXPECT_EQ(kept, 0x00010000u) << "no stored version reads as the current one";
}

TEST(PropertyExchange, EachDirectionMovesTheMemberTheRightWay) {
  PropertyBagData stored;
  stored.set("L", Variant(std::int32_t{9}));
  stored.set("S", Variant("stored"));
  stored.set("B", Variant("true"));  // converted on load
  auto bag = MemoryPropertyBag::create(stored);

  std::int32_t number = 1;
  std::string text = "old";
  bool flag = false;
  PropExchange load = PropExchange::loading(*bag);
  EXPECT_TRUE(PX_Long(load, "L", number, 4));
  EXPECT_TRUE(PX_String(load, "S", text, "def"));
  EXPECT_TRUE(PX_Bool(load, "B", flag, false));
  EXPECT_EQ(number, 9);
  EXPECT_EQ(text, "stored");
  EXPECT_TRUE(flag);

  std::int32_t missing = 1;
  std::string missing_text = "kept";
  // A missing name returns false; PX_Long then falls back to its default 4, while PX_String given
  // no default leaves "kept" as it was.
  EXPECT_FALSE(PX_Long(load, "Missing", missing, 4));
  EXPECT_FALSE(PX_String(load, "Missing", missing_text));
  EXPECT_EQ(missing, 4);
  EXPECT_EQ(missing_text, "kept");

  PropExchange reset = PropExchange::resetting();
  PX_Long(reset, "L", number, 4);
  PX_String(reset, "S", text);
  EXPECT_EQ(number, 4);
  EXPECT_EQ(text, "stored") << "a reset leaves a property without default alone";

  auto out = MemoryPropertyBag::create();
  PropExchange save = PropExchange::saving(*out);
  PX_Long(save, "L", number, 4);
  PX_String(save, "S", text);
  PX_Bool(save, "B", flag);
  // Exactly the three exchanged members are written, and "B" goes out as a real bool even though
  // it was loaded from the string "true".
  EXPECT_EQ(out->data().entries().size(), 3u);
  EXPECT_EQ(*out->data().find("B"), Variant(true));
  EXPECT_EQ(save.status(), S_OK);
}

}  // namespace
}  // namespace platform::com
