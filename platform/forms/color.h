#pragma once

#include <cstdint>

namespace platform::forms {

// A colour as the forms model stores it: &H00BBGGRR (blue in the high byte, red in the low one),
// or one of the system colours below, which have the high bit set.
using Color = std::uint32_t;

constexpr Color rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return static_cast<Color>(red) | static_cast<Color>(green) << 8 | static_cast<Color>(blue) << 16;
}
constexpr std::uint8_t red_of(Color color) {
  return static_cast<std::uint8_t>(color & 0xFF);
}
constexpr std::uint8_t green_of(Color color) {
  return static_cast<std::uint8_t>(color >> 8 & 0xFF);
}
constexpr std::uint8_t blue_of(Color color) {
  return static_cast<std::uint8_t>(color >> 16 & 0xFF);
}

// The system's button-text colour; the renderer resolves it to the desktop's button text.
constexpr Color kButtonTextColor = 0x80000012;
constexpr bool is_system_color(Color color) {
  return (color & 0x80000000u) != 0;
}

}  // namespace platform::forms
