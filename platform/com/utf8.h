#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform::com {

// A sequence of two to four bytes read as UTF-8: its length (0 when the bytes at that place are
// no valid sequence: a stray or missing continuation byte, an overlong form, a surrogate or a
// code point past U+10FFFF) and the code point it encodes.
struct Utf8Sequence {
  std::size_t length = 0;
  std::uint32_t code = 0;
};

constexpr Utf8Sequence utf8_sequence_at(std::string_view text, std::size_t at) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
  if (length == 0 || at + length > text.size()) return {};
  std::uint32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return {};
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  if (overlong || surrogate || code > 0x10FFFF) return {};
  return {length, code};
}

static_assert(utf8_sequence_at("\xC3\xA9", 0).length == 2 &&
              utf8_sequence_at("\xC3\xA9", 0).code == 0xE9);
static_assert(utf8_sequence_at("\xE0\x80\x80", 0).length == 0);  // overlong
static_assert(utf8_sequence_at("\xED\xA0\x80", 0).length == 0);  // a surrogate
static_assert(utf8_sequence_at("\xF0\x9F\x8E\xB1", 0).length == 4);
static_assert(utf8_sequence_at("\xC3", 0).length == 0);  // cut short

}  // namespace platform::com
