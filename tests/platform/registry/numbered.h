// Text followed by a number, written out in steps: g++ 12 at -O3 warns wrongly about
// `"literal" + std::string`.
#pragma once

#include <string>
#include <string_view>

namespace platform::registry::testing {

inline std::string numbered(std::string_view prefix, long long number) {
  std::string text(prefix);
  text += std::to_string(number);
  return text;
}

}  // namespace platform::registry::testing
