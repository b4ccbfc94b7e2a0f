#pragma once

#include <string>
#include <string_view>

namespace callora {

// A text followed by a number in decimal behind one blank of its own: "# Cards 500".
inline std::string with_number(std::string_view text, int number) {
  std::string result(text);
  result += ' ';
  result += std::to_string(number);
  return result;
}

}  // namespace callora
