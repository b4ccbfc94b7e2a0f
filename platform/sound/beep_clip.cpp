/*
 * Builds the beep as a whole WAV file in memory: a 44-byte RIFF header for 16-bit mono PCM at
 * 22050 Hz, then the samples of a faded 880 Hz sine. The put helpers write every field
 * little-endian, as WAV requires.
 */
#include "platform/sound/beep_clip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::sound {

namespace {

constexpr std::uint32_t kSampleRate = 22050;
constexpr double kToneHz = 880.0;
constexpr double kLengthSeconds = 0.12;
constexpr double kAmplitude = 0.4 * 32767.0;
constexpr double kFadeSeconds = 0.01;

void put_u16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  put_u16(out, static_cast<std::uint16_t>(value & 0xFFFF));
  put_u16(out, static_cast<std::uint16_t>(value >> 16));
}

void put_tag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// The tone's level at sample i, faded in and out so it does not click.
double envelope(std::uint32_t i, std::uint32_t count) {
  // The fade lasts 0.01 × 22050 = 220.5 samples, so the level climbs from 0 at the first sample to
  // 1 by about sample 221 and falls the same way to the end.
  const double fade = kFadeSeconds * kSampleRate;
  return std::min({1.0, i / fade, (count - i) / fade});
}

}  // namespace

std::vector<std::uint8_t> make_beep_wav() {
  // 0.12 s at 22050 Hz gives about 2646 samples, two bytes each.
  const auto samples = static_cast<std::uint32_t>(kLengthSeconds * kSampleRate);
  const std::uint32_t data_bytes = samples * 2;
  std::vector<std::uint8_t> wav;
  wav.reserve(44 + data_bytes);
  put_tag(wav, "RIFF");
  // The RIFF size counts everything after its own eight bytes: the 36 bytes of header that follow
  // plus the data.
  put_u32(wav, 36 + data_bytes);
  put_tag(wav, "WAVE");
  put_tag(wav, "fmt ");
  put_u32(wav, 16);
  put_u16(wav, 1);  // integer PCM
  put_u16(wav, 1);  // mono
  put_u32(wav, kSampleRate);
  // Bytes per second and per frame: two bytes for each mono sample.
  put_u32(wav, kSampleRate * 2);
  put_u16(wav, 2);
  put_u16(wav, 16);
  put_tag(wav, "data");
  put_u32(wav, data_bytes);
  for (std::uint32_t i = 0; i < samples; ++i) {
    const double phase = 2.0 * std::numbers::pi * kToneHz * i / kSampleRate;
    const double level = kAmplitude * envelope(i, samples) * std::sin(phase);
    // The peak is 0.4 × 32767 ≈ 13107, so the rounded level always fits 16 bits; a negative level
    // keeps its two's complement bits through the casts.
    put_u16(wav, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(level))));
  }
  return wav;
}

}  // namespace platform::sound
