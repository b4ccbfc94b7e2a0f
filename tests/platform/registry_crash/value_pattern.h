// Self-checking value data for the multi-process tests: a header naming the writer and its
// sequence number, then bytes that follow from the header. A value that mixes two writes, or
// lost its tail, no longer checks.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace platform::registry::testing {

struct PatternStamp {
  std::uint32_t writer = 0;
  std::uint32_t sequence = 0;
};

inline constexpr std::uint32_t kPatternMagic = 0x31564752;  // "RGV1"
inline constexpr std::size_t kPatternHeader = 16;

inline std::uint8_t pattern_byte(PatternStamp stamp, std::size_t index) {
  const std::uint64_t mixed = (std::uint64_t(stamp.writer) * 0x9E3779B1u) ^
                              (std::uint64_t(stamp.sequence) * 0x85EBCA77u) ^ (index * 0xC2B2AE3Du);
  return std::uint8_t(mixed >> 13);
}

inline std::vector<std::uint8_t> make_pattern(PatternStamp stamp, std::size_t size) {
  if (size < kPatternHeader) size = kPatternHeader;
  std::vector<std::uint8_t> data(size);
  const std::uint32_t header[4] = {kPatternMagic, stamp.writer, stamp.sequence,
                                   std::uint32_t(size)};
  std::memcpy(data.data(), header, sizeof header);
  for (std::size_t i = kPatternHeader; i < size; ++i) data[i] = pattern_byte(stamp, i);
  return data;
}

// The stamp of whole, unmixed data; nothing for anything else.
inline std::optional<PatternStamp> check_pattern(const std::uint8_t* data, std::size_t size) {
  if (size < kPatternHeader) return std::nullopt;
  std::uint32_t header[4];
  std::memcpy(header, data, sizeof header);
  if (header[0] != kPatternMagic || header[3] != size) return std::nullopt;
  const PatternStamp stamp{header[1], header[2]};
  for (std::size_t i = kPatternHeader; i < size; ++i) {
    if (data[i] != pattern_byte(stamp, i)) return std::nullopt;
  }
  return stamp;
}

}  // namespace platform::registry::testing
