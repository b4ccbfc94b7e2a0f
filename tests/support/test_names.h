// Names for the cases of parameterised suites: a test's name may hold only letters, digits and
// underscores, so a case named after a text (a key path, a call) keeps its letters and digits and
// shows every other byte as an underscore; a long text keeps its first 24 bytes and its length,
// so that the name fits a terminal's line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace test_support {

inline std::string test_name_of(std::string_view text) {
  if (text.empty()) return "Empty";
  constexpr std::size_t kKept = 24;
  std::string name;
  for (char c : text.substr(0, kKept)) {
    const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    name += kept ? c : '_';
  }
  if (text.size() > kKept) name += "_of" + std::to_string(text.size()) + "Bytes";
  return name;
}

}  // namespace test_support
