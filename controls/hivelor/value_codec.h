// How the registry control turns a value's bytes into its three properties, and its properties
// into the bytes its writers store.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace controls::hivelor {

struct DecodedValue {
  std::string text;       // the bytes up to the first zero byte, or all of them
  std::int32_t word = 0;  // the first two bytes, unsigned 16-bit little-endian
  bool boolean = false;   // the first byte is not zero
};

// Only the bytes given are looked at; a byte beyond them counts as zero.
DecodedValue decode_value(std::span<const std::uint8_t> data);

// The writers' data: the text and one zero byte; a number as 4 bytes little-endian (all 32
// bits); a flag as 4 zero-filled bytes whose first is the flag's low 8 bits.
std::vector<std::uint8_t> encode_text(const std::string& text);
std::vector<std::uint8_t> encode_word(std::int32_t word);
std::vector<std::uint8_t> encode_boolean(bool flag);

}  // namespace controls::hivelor
