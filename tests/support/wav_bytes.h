#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::sound::testing {

// Builds WAV files chunk by chunk, so tests can make valid and broken clips alike.
class WavBytes {
 public:
  WavBytes& riff(const char* riff = "RIFF", const char* wave = "WAVE") {
    tag(riff);
    u32(0);  // the RIFF size is not read
    tag(wave);
    return *this;
  }
  WavBytes& format(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                   std::uint16_t kind = 1) {
    chunk_header("fmt ", 16);
    u16(kind);
    u16(channels);
    u32(rate);
    u32(rate * channels * (bits / 8));
    u16(static_cast<std::uint16_t>(channels * (bits / 8)));
    u16(bits);
    return *this;
  }
  // A chunk with `size` zero bytes, padded to an even size; `declared` overrides its header.
  WavBytes& chunk(const char* id, std::uint32_t size, std::int64_t declared = -1) {
    chunk_header(id, declared < 0 ? size : static_cast<std::uint32_t>(declared));
    bytes.insert(bytes.end(), size + (size & 1), 0);
    return *this;
  }
  // A data chunk holding these 16-bit samples.
  WavBytes& samples(const std::vector<std::int16_t>& samples) {
    chunk_header("data", static_cast<std::uint32_t>(samples.size() * 2));
    for (const std::int16_t sample : samples) u16(static_cast<std::uint16_t>(sample));
    return *this;
  }
  WavBytes& cut(std::size_t count) {
    bytes.resize(bytes.size() - count);
    return *this;
  }

  std::vector<std::uint8_t> bytes;

 private:
  void chunk_header(const char* id, std::uint32_t size) {
    tag(id);
    u32(size);
  }
  void tag(const char* text) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(text[i]));
  }
  void u16(std::uint16_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
  }
  void u32(std::uint32_t value) {
    u16(static_cast<std::uint16_t>(value & 0xFFFF));
    u16(static_cast<std::uint16_t>(value >> 16));
  }
};

}  // namespace platform::sound::testing
