#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform::sound {

// The name under which the system beep's clip is registered.
inline constexpr std::string_view kBeepClip = "beep";

// Plays the program's embedded sound clips, each by the name of its sound object. Playing never
// blocks and never fails visibly: an unknown or unplayable clip stays silent. An object asked to
// play while its own clip still plays lets that clip finish (no restart, no stacking); clips of
// different objects may overlap.
class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  // Registers (or replaces) a clip from its WAV bytes; the bytes are copied.
  virtual void add_clip(std::string name, std::span<const std::uint8_t> wav) noexcept = 0;
  virtual void play(std::string_view name) noexcept = 0;
  // The system beep: a short clip of ours played like any other (registered on construction).
  virtual void beep() noexcept { play(kBeepClip); }
};

}  // namespace platform::sound
