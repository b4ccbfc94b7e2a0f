#include "game/menu/marquee.h"

#include <gtest/gtest.h>

#include <vector>

namespace callora {
namespace {

using platform::forms::Color;

// Runs ticks until the next colour change and returns how many ticks that took.
int ticks_until_colour_change(MarqueeState& state, Color& colour) {
  for (int tick = 1; tick <= 10000; ++tick) {
    if (auto changed = marquee_step(state)) {
      colour = *changed;
      return tick;
    }
  }
  return -1;
}

TEST(Marquee, FirstPassKeepsTheDesignColourAndWrapsOnTick543) {
  MarqueeState state;
  for (int tick = 1; tick <= 542; ++tick) {
    ASSERT_FALSE(marquee_step(state).has_value()) << "tick " << tick;
    ASSERT_EQ(state.MarqueeLeft, 12300 - 35 * tick);
  }
  EXPECT_EQ(state.MarqueeLeft, -6670);
  EXPECT_FALSE(marquee_step(state).has_value());
  EXPECT_EQ(state.MarqueeLeft, 12000);  // -6705 wrapped
  EXPECT_EQ(state.MarqueeColorStep, 0);
}

TEST(Marquee, LaterPassesChangeColourAsTheyLeave12000AndWrapOnTheir535thTick) {
  MarqueeState state;
  for (int tick = 0; tick < 543; ++tick) marquee_step(state);
  ASSERT_EQ(state.MarqueeLeft, 12000);

  // The tick that starts at 12000 changes the colour and moves on to 11965.
  const auto colour = marquee_step(state);
  ASSERT_TRUE(colour.has_value());
  EXPECT_EQ(*colour, 0x0000FFu);  // red
  EXPECT_EQ(state.MarqueeLeft, 11965);

  for (int tick = 2; tick <= 534; ++tick) ASSERT_FALSE(marquee_step(state).has_value());
  EXPECT_EQ(state.MarqueeLeft, -6690);
  marquee_step(state);  // the 535th tick reaches -6725 and wraps
  EXPECT_EQ(state.MarqueeLeft, 12000);
}

TEST(Marquee, ColoursFollowRedBlackBlueMagentaOrangeAndTheStepNeverResets) {
  MarqueeState state;
  std::vector<Color> colours;
  Color colour = 0;
  ASSERT_EQ(ticks_until_colour_change(state, colour), 544);
  colours.push_back(colour);
  for (int pass = 0; pass < 5; ++pass) {
    ASSERT_EQ(ticks_until_colour_change(state, colour), 535);
    colours.push_back(colour);
  }
  EXPECT_EQ(colours,
            (std::vector<Color>{0x0000FF, 0x000000, 0xFF0000, 0xFF00FF, 0x0080FF, 0x0000FF}));
  EXPECT_EQ(state.MarqueeColorStep, 1);

  // A new load of the menu sets the left edge afresh but keeps the colour step.
  state.MarqueeLeft = kMarqueeLoadLeft;
  ASSERT_EQ(ticks_until_colour_change(state, colour), 544);
  EXPECT_EQ(colour, 0x000000u);
}

}  // namespace
}  // namespace callora
