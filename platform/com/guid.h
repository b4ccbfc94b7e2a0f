// Ids of classes, interfaces and type libraries: 16 bytes, written as
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (upper-case hex, braces included).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::com {

struct Guid {
  std::uint32_t data1 = 0;
  std::uint16_t data2 = 0;
  std::uint16_t data3 = 0;
  std::array<std::uint8_t, 8> data4{};

  friend constexpr bool operator==(const Guid&, const Guid&) = default;
};

inline constexpr Guid GUID_NULL{};

// The text form with braces, upper-case hex digits.
std::string to_string(const Guid& id);

// Reads the text form; hex digits of either case, braces required. Nothing on any other text.
std::optional<Guid> parse_guid(std::string_view text);

}  // namespace platform::com
