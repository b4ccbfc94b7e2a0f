/*
 * Converts class, interface and type library ids between the 16-byte Guid and its 38-character
 * braced text. to_string formats the fields directly, and parse_guid reverses it by packing 32 hex
 * digits into 16 bytes in text order before splitting them into the fields.
 */
#include "platform/com/guid.h"

#include <cstdio>

namespace platform::com {

namespace {

// One brace, 32 digits, four dashes and one brace: 1 + 32 + 4 + 1 = 38.
constexpr std::size_t kGuidTextLength = 38;

// Positions of the 32 hex digits in the text form, and of the four dashes.
constexpr std::array<std::size_t, 4> kDashPositions{9, 14, 19, 24};

// Both cases are accepted, so "{...a5...}" and "{...A5...}" parse to the same bytes.
std::optional<unsigned> hex_digit(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  return std::nullopt;
}

// The positions count the opening brace as 0, so the first dash follows the eight digits at
// positions 1 to 8.
bool is_dash_position(std::size_t i) {
  for (std::size_t dash : kDashPositions) {
    if (dash == i) return true;
  }
  return false;
}

}  // namespace

std::string to_string(const Guid& id) {
  char text[kGuidTextLength + 1];
  // The buffer holds 38 characters plus the terminating NUL.
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(id.data1), static_cast<unsigned>(id.data2),
                static_cast<unsigned>(id.data3), id.data4[0], id.data4[1], id.data4[2], id.data4[3],
                id.data4[4], id.data4[5], id.data4[6], id.data4[7]);
  return text;
}

std::optional<Guid> parse_guid(std::string_view text) {
  // With the length fixed and the dashes checked at fixed places, exactly 32 digits remain, so the
  // nibble index below never passes byte 15.
  if (text.size() != kGuidTextLength || text.front() != '{' || text.back() != '}') {
    return std::nullopt;
  }
  std::array<std::uint8_t, 16> bytes{};
  std::size_t nibble = 0;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    if (is_dash_position(i)) {
      if (text[i] != '-') return std::nullopt;
      continue;
    }
    auto digit = hex_digit(text[i]);
    if (!digit) return std::nullopt;
    // The first digit of each pair lands in the high half. For "A5", byte 0 goes from 0 to 0x0A,
    // then to 0xA5.
    bytes[nibble / 2] = static_cast<std::uint8_t>((bytes[nibble / 2] << 4) | *digit);
    ++nibble;
  }
  Guid id;
  // The bytes are read in text order with the most significant first, so the digits "01234567"
  // give data1 0x01234567.
  id.data1 = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
             (std::uint32_t{bytes[2]} << 8) | bytes[3];
  id.data2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
  id.data3 = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
  for (std::size_t i = 0; i < 8; ++i) id.data4[i] = bytes[8 + i];
  return id;
}

}  // namespace platform::com
