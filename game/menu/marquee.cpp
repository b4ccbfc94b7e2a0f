/*
 * Moves the menu's scrolling title one tick to the left, and changes its colour each time a new
 * pass begins.
 */
#include "game/menu/marquee.h"

namespace callora {

std::optional<platform::forms::Color> marquee_step(MarqueeState& state) {
  std::optional<platform::forms::Color> new_colour;
  // Only a restarted pass sits at 12000 exactly. From the load value 12300, steps of 35 go 12020
  // then 11985, so the first pass keeps its colour.
  if (state.MarqueeLeft == kMarqueeRestartLeft) {
    state.MarqueeColorStep = static_cast<std::int16_t>(state.MarqueeColorStep + 1);
    if (state.MarqueeColorStep == 5) state.MarqueeColorStep = 0;
    new_colour = kMarqueeColors[static_cast<std::size_t>(state.MarqueeColorStep)];
  }
  state.MarqueeLeft = static_cast<std::int16_t>(state.MarqueeLeft - kMarqueeStride);
  if (state.MarqueeLeft <= kMarqueeWrapLeft) state.MarqueeLeft = kMarqueeRestartLeft;
  return new_colour;
}

}  // namespace callora
