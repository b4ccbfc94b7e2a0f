#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace callora::sounds {

// A sound clip carried inside the program: the bytes of a whole WAV file under the name of the
// sound object that plays it ("PlayBingo", "ClickCardSound", "bingosound", ...).
struct Clip {
  std::string_view name;
  std::span<const std::uint8_t> wav;
};

// Every embedded clip, in name order.
std::span<const Clip> all_clips();

// The clip of that name, or an empty span when there is none.
std::span<const std::uint8_t> clip_named(std::string_view name);

}  // namespace callora::sounds
