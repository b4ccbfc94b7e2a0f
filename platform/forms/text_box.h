#pragma once

#include <string>

#include "platform/forms/control.h"

namespace platform::forms {

// A single-line text box. Its text is kept verbatim ("" and " " differ). A disabled text box takes
// no typing but still shows its text readably.
class TextBox : public Control {
 public:
  explicit TextBox(const ControlInit& init);

  const std::string& text() const { return text_; }
  void set_text(std::string text);
  bool borderless() const { return borderless_; }
  void set_borderless(bool borderless);

 private:
  std::string text_;
  bool borderless_ = false;
};

}  // namespace platform::forms
