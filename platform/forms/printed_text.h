#pragma once

#include <string>

#include "platform/forms/color.h"
#include "platform/forms/font.h"

namespace platform::forms {

// One text printed on a form's surface: its top-left corner in twips, the text, its font and
// colour at the moment it was printed.
struct PrintedText {
  int x = 0;
  int y = 0;
  std::string text;
  Font font;
  Color color = 0;

  friend bool operator==(const PrintedText&, const PrintedText&) = default;
};

}  // namespace platform::forms
