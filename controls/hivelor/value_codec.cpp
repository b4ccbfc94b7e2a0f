/*
 * Converts between a registry value's raw bytes and the control's String, Word and Boolean
 * properties, and turns those properties back into the bytes the writers store.
 */
#include "controls/hivelor/value_codec.h"

#include <algorithm>

namespace controls::hivelor {

DecodedValue decode_value(std::span<const std::uint8_t> data) {
  DecodedValue value;
  auto zero = std::find(data.begin(), data.end(), std::uint8_t{0});
  value.text.assign(data.begin(), zero);
  std::uint32_t low = data.size() > 0 ? data[0] : 0;
  std::uint32_t high = data.size() > 1 ? data[1] : 0;
  // Example: bytes {0x10, 0x01, 0x00} give word 0x0110 = 272 and boolean true, while an empty span
  // gives empty text, word 0 and false.
  value.word = static_cast<std::int32_t>(low | (high << 8));
  value.boolean = low != 0;
  return value;
}

std::vector<std::uint8_t> encode_text(const std::string& text) {
  std::vector<std::uint8_t> data(text.begin(), text.end());
  data.push_back(0);
  return data;
}

std::vector<std::uint8_t> encode_word(std::int32_t word) {
  // Going through unsigned keeps the shifts defined for negative numbers: -2 becomes the bytes FE
  // FF FF FF.
  auto bits = static_cast<std::uint32_t>(word);
  return {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
          static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
}

std::vector<std::uint8_t> encode_boolean(bool flag) {
  return {static_cast<std::uint8_t>(flag ? 1 : 0), 0, 0, 0};
}

}  // namespace controls::hivelor
