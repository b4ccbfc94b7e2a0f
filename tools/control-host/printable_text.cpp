/*
 * Walks the text one character at a time. Printable UTF-8 characters are copied whole, every other
 * byte becomes a four-byte \xNN escape, and output stops before the first piece that would pass
 * the maximum.
 */
#include "tools/control-host/printable_text.h"

#include "platform/com/utf8.h"

namespace tools::control_host {

std::string printable_text(std::string_view text, std::size_t maximum) {
  constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[at]);
    // A C1 control (U+0080 to U+009F), which some terminals obey, is escaped like invalid UTF-8.
    const platform::com::Utf8Sequence sequence = platform::com::utf8_sequence_at(text, at);
    std::size_t length = c < 0x80 ? 1 : sequence.code > 0x9F ? sequence.length : 0;
    bool escaped = length == 0 || c < 0x20 || c == 0x7F;
    std::size_t width = escaped ? 4 : length;
    // With maximum 200 and 198 bytes already written, a 4-byte escape does not fit, so those 198
    // bytes and "..." are returned.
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
