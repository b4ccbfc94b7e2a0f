/*
 * Parses a RIFF/WAVE byte image into a WavInfo. parse_wav first checks the 12-byte RIFF/WAVE
 * header. It then walks the chunks in file order: read_format fills and checks the format fields
 * from a "fmt " chunk, and the first "data" chunk ends the walk with its offset, its clipped size
 * and the derived play time. A data chunk before any format chunk, a format chunk that fails its
 * checks, or running out of whole chunk headers all yield nothing. Every multi-byte field is read
 * little-endian.
 */
#include "platform/sound/wav_info.h"

#include <algorithm>
#include <string_view>

namespace platform::sound {

namespace {

constexpr std::size_t kRiffHeaderSize = 12;
constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::size_t kFormatChunkMinSize = 16;
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// The byte at `at` is the low byte. Callers must keep at + 1 inside the span.
std::uint16_t read_u16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t read_u32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

bool has_tag(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view tag) {
  return std::equal(tag.begin(), tag.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char expected, std::uint8_t actual) {
                      return static_cast<std::uint8_t>(expected) == actual;
                    });
}

// The fields sit at fixed offsets in the chunk body: format tag at 0, channels at 2, rate at 4 and
// bits per sample at 14. Because `size` was already clipped to the bytes present, the 16-byte
// minimum keeps offset 15 inside the span.
bool read_format(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t size,
                 WavInfo& info) {
  if (size < kFormatChunkMinSize) return false;
  info.format = read_u16(bytes, at);
  info.channels = read_u16(bytes, at + 2);
  info.sample_rate = read_u32(bytes, at + 4);
  info.bits_per_sample = read_u16(bytes, at + 14);
  const bool known =
      info.format == kFormatPcm || info.format == kFormatFloat || info.format == kFormatExtensible;
  // Bits per sample must be a nonzero whole number of bytes and channels nonzero, so duration_ms
  // never divides by a zero frame size or a zero rate.
  return known && info.channels > 0 && info.sample_rate > 0 && info.bits_per_sample >= 8 &&
         info.bits_per_sample % 8 == 0;
}

// The result rounds up to whole milliseconds, and a trailing partial frame is dropped. Example: 2
// channels of 16 bits make 4-byte frames, so 1000 data bytes are 250 frames; at 44100 Hz that
// gives (250000 + 44099) / 44100 = 6 ms.
std::int64_t duration_ms(const WavInfo& info) {
  const std::uint64_t frame_bytes =
      static_cast<std::uint64_t>(info.channels) * (info.bits_per_sample / 8);
  const std::uint64_t frames = info.data_size / frame_bytes;
  return static_cast<std::int64_t>((frames * 1000 + info.sample_rate - 1) / info.sample_rate);
}

}  // namespace

std::optional<WavInfo> parse_wav(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kRiffHeaderSize || !has_tag(bytes, 0, "RIFF") || !has_tag(bytes, 8, "WAVE")) {
    return std::nullopt;
  }
  WavInfo info;
  bool format_seen = false;
  std::size_t at = kRiffHeaderSize;
  while (bytes.size() - at >= kChunkHeaderSize) {
    const std::size_t body = at + kChunkHeaderSize;
    // The declared size may claim more than the span holds. `available` clips it, which is how a
    // truncated data chunk is still accepted.
    const std::size_t declared = read_u32(bytes, at + 4);
    const std::size_t available = std::min(declared, bytes.size() - body);
    if (has_tag(bytes, at, "fmt ")) {
      if (!read_format(bytes, body, available, info)) return std::nullopt;
      format_seen = true;
    } else if (has_tag(bytes, at, "data")) {
      if (!format_seen) return std::nullopt;
      info.data_offset = body;
      info.data_size = available;
      info.duration_ms = duration_ms(info);
      return info;
    }
    // A chunk that claims more bytes than remain cannot be skipped, so the walk ends there without
    // a data chunk.
    if (declared > bytes.size() - body) break;
    at = body + declared + (declared & 1);  // chunks are padded to an even size
  }
  return std::nullopt;
}

}  // namespace platform::sound
