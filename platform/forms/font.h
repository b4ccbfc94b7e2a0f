#pragma once

#include <string>

namespace platform::forms {

// A font as the forms model stores it: a face name as the program names it (the renderer maps it
// to an installed face), a size in points, bold and italic.
struct Font {
  std::string name = "MS Sans Serif";
  double size = 8.25;
  bool bold = false;
  bool italic = false;

  friend bool operator==(const Font&, const Font&) = default;
};

}  // namespace platform::forms
