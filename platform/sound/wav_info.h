#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace platform::sound {

// What the player needs to know of a WAV clip: its PCM format, where its samples lie and how long
// it plays.
struct WavInfo {
  std::uint16_t format = 0;  // 1 = integer PCM, 3 = float
  std::uint16_t channels = 0;
  std::uint32_t sample_rate = 0;
  std::uint16_t bits_per_sample = 0;
  std::size_t data_offset = 0;
  std::size_t data_size = 0;
  std::int64_t duration_ms = 0;
};

// Reads a RIFF/WAVE header. Returns nothing for anything that is not a playable PCM clip (wrong
// magic, missing or truncated chunks, zero channels or rate); a data chunk that claims more bytes
// than the clip holds is cut to what is there.
std::optional<WavInfo> parse_wav(std::span<const std::uint8_t> bytes);

}  // namespace platform::sound
