#include "game/play/computer_draw.h"

#include <gtest/gtest.h>

#include "platform/random/scripted_random.h"
#include "tests/game/play/random_values.h"

namespace callora {
namespace {

using platform::random::ScriptedRandom;
using testing_support::value_giving;

OneBased<std::int16_t, 75> AllUsedBut(std::initializer_list<int> free_numbers) {
  OneBased<std::int16_t, 75> used;
  for (int number = 1; number <= 75; ++number) used[number] = static_cast<std::int16_t>(number);
  for (const int number : free_numbers) used[number] = 0;
  return used;
}

TEST(DrawComputerNumber, ReseedsBeforeEveryAttemptAndSkipsUsedNumbers) {
  OneBased<std::int16_t, 75> used;
  used[10] = 10;
  // Attempt 1: reseed value 0.0 -> 101, number 10 (used); attempt 2: reseed 0.5 -> 2,500,101,
  // number 11.
  ScriptedRandom random({0.0, value_giving(10, 75, 1), 0.5, value_giving(11, 75, 1)});
  EXPECT_EQ(draw_computer_number(random, used), 11);
  EXPECT_EQ(random.reseeds(), (std::vector<double>{101, 2'500'101}));
}

TEST(DrawComputerNumber, AnEntryHoldingAnotherValueCountsAsFree) {
  OneBased<std::int16_t, 75> used;
  used[20] = 7;  // only n in entry n marks number n used
  ScriptedRandom random({0.1, value_giving(20, 75, 1)});
  EXPECT_EQ(draw_computer_number(random, used), 20);
}

TEST(DrawComputerNumber, NoFreeNumberDrawsNothing) {
  ScriptedRandom random({0.3});
  EXPECT_EQ(draw_computer_number(random, AllUsedBut({})), 0);
  EXPECT_EQ(random.draws(), 0u);
}

TEST(DrawComputerNumber, TheLastFreeNumberIsFound) {
  // Every attempt draws 1, which is used; after the bound the pick among the free numbers
  // gives the only one left.
  ScriptedRandom random({0.0});
  EXPECT_EQ(draw_computer_number(random, AllUsedBut({42}), 1000), 42);
  EXPECT_EQ(random.reseeds().size(), 1000u);
}

TEST(DrawComputerNumber, AfterTheBoundEachFreeNumberIsPickedByItsShare) {
  const auto used = AllUsedBut({5, 40, 70});
  // Attempts always draw 1 (used); the final value picks position 0, 1 or 2 of the free ones.
  for (const auto& [value, expected] :
       std::vector<std::pair<double, int>>{{0.0, 5}, {0.34, 40}, {0.67, 70}, {0.9999, 70}}) {
    ScriptedRandom random({0.0, 0.0, 0.0, 0.0, value});
    EXPECT_EQ(draw_computer_number(random, used, 2), expected) << value;
  }
}

}  // namespace
}  // namespace callora
