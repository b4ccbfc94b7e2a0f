#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace callora::testing {

// A game key as a test name, which takes letters and digits only: "OldFashionedB&O" gives
// "OldFashionedBO".
inline std::string GameTestName(std::string_view game_key) {
  std::string name;
  for (const char c : game_key) {
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  }
  return name;
}

}  // namespace callora::testing
