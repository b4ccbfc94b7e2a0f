// Names for the cases of parameterised suites: a test's name may hold only letters, digits and
// underscores, so a case named after a text (a key path, a call) keeps its letters and digits and
// shows every other byte as an underscore.
#pragma once

#include <string>
#include <string_view>

namespace test_support {

inline std::string test_name_of(std::string_view text) {
  if (text.empty()) return "Empty";
  std::string name;
  for (char c : text) {
    const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    name += kept ? c : '_';
  }
  return name;
}

}  // namespace test_support
