/*
 * Finds a clip by exact name with a linear search; the first match wins.
 */
#include "game/sounds/clips.h"

namespace callora::sounds {

std::span<const std::uint8_t> clip_named(std::string_view name) {
  for (const Clip& clip : all_clips()) {
    if (clip.name == name) return clip.wav;
  }
  return {};
}

}  // namespace callora::sounds
