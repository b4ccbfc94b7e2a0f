/*
 * Checks ScriptedRandom, which hands back a fixed list of values in order and starts over at the
 * end, counts its draws, records reseed arguments and clock reseeds without letting them change
 * the values, and gives 0.0 for an empty list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/random/scripted_random.h"

namespace platform::random {
namespace {

TEST(ScriptedRandomTest, ReturnsTheScriptInOrderAndStartsOver) {
  ScriptedRandom random({0.5, 0.25, 0.999});
  std::vector<double> drawn;
  for (int i = 0; i < 5; ++i) drawn.push_back(random.next());
  EXPECT_EQ(drawn, (std::vector<double>{0.5, 0.25, 0.999, 0.5, 0.25}));
  EXPECT_EQ(random.draws(), 5u);
}

TEST(ScriptedRandomTest, RecordsReseedsWithoutChangingTheScript) {
  ScriptedRandom random({0.1, 0.2});
  random.next();
  random.reseed(4711);
  random.reseed_from_clock();
  // The reseeds came between the first and second draws, yet the second scripted value still comes
  // next.
  EXPECT_EQ(random.next(), 0.2);
  EXPECT_EQ(random.reseeds(), (std::vector<double>{4711}));
  EXPECT_EQ(random.clock_reseeds(), 1);
}

TEST(ScriptedRandomTest, AnEmptyScriptGivesZero) {
  ScriptedRandom random({});
  EXPECT_EQ(random.next(), 0.0);
}

}  // namespace
}  // namespace platform::random
