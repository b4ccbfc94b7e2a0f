/*
 * Builds a text box with a white back and black text. Each setter marks the control changed only
 * when the new value differs from the stored one.
 */
#include "platform/forms/text_box.h"

#include <utility>

namespace platform::forms {

TextBox::TextBox(const ControlInit& init) : Control(ControlKind::text_box, init) {
  set_back_color(rgb(0xFF, 0xFF, 0xFF));
  set_fore_color(rgb(0, 0, 0));
}

void TextBox::set_text(std::string text) {
  if (text_ == text) return;
  text_ = std::move(text);
  mark_changed();
}

void TextBox::set_borderless(bool borderless) {
  if (borderless_ == borderless) return;
  borderless_ = borderless;
  mark_changed();
}

}  // namespace platform::forms
