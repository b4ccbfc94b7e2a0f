#pragma once

#include <algorithm>
#include <string_view>

namespace platform::com {

// Whether two texts are equal with A-Z taken for a-z and nothing else: the process locale (set
// from the environment once a toolkit starts) has no say, so "Item" is "item" under a Turkish
// locale too. Member names and the Boolean words compare this way.
inline bool equals_ascii_ignoring_case(std::string_view a, std::string_view b) {
  const auto fold = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [&fold](char x, char y) { return fold(x) == fold(y); });
}

}  // namespace platform::com
