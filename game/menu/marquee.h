#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/forms/color.h"

namespace callora {

// The scrolling title of the menu window. `MarqueeLeft` is the panel's left edge in twips, set
// afresh when the menu loads; `MarqueeColorStep` counts the passes for the whole run.
struct MarqueeState {
  std::int16_t MarqueeLeft = 12300;
  std::int16_t MarqueeColorStep = 0;
};

constexpr std::int16_t kMarqueeLoadLeft = 12300;
constexpr std::int16_t kMarqueeRestartLeft = 12000;
constexpr std::int16_t kMarqueeStride = 35;
constexpr std::int16_t kMarqueeWrapLeft = -6700;  // at or below this a pass restarts

// The text colour by `MarqueeColorStep`: orange, red, black, blue, magenta.
inline constexpr std::array<platform::forms::Color, 5> kMarqueeColors{0x0080FF, 0x0000FF, 0x000000,
                                                                      0xFF0000, 0xFF00FF};

// One marquee tick: moves `MarqueeLeft` on and, when a new pass begins, advances the colour
// step. Returns the new text colour when it changes.
std::optional<platform::forms::Color> marquee_step(MarqueeState& state);

}  // namespace callora
