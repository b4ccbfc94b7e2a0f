#include "tools/control-host/printable_text.h"

#include <cstdint>

namespace tools::control_host {

namespace {

// The length of the valid UTF-8 sequence of two to four bytes at `at` that encodes no C1
// control (U+0080 to U+009F, which some terminals obey), or 0.
std::size_t printable_sequence_length(std::string_view text, std::size_t at) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(at);
  std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 0;
  if (length == 0 || at + length > text.size()) return 0;
  std::uint32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  bool c1_control = code <= 0x9F;
  if (overlong || surrogate || c1_control || code > 0x10FFFF) return 0;
  return length;
}

}  // namespace

std::string printable_text(std::string_view text, std::size_t maximum) {
  constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[at]);
    std::size_t length = c >= 0x80 ? printable_sequence_length(text, at) : 1;
    bool escaped = length == 0 || c < 0x20 || c == 0x7F;
    std::size_t width = escaped ? 4 : length;
    if (out.size() + width > maximum) return out + "...";
    if (escaped) {
      out += "\\x";
      out += kHexDigits[c >> 4];
      out += kHexDigits[c & 0x0F];
      ++at;
    } else {
      out.append(text.substr(at, length));
      at += length;
    }
  }
  return out;
}

}  // namespace tools::control_host
