#pragma once

namespace platform::forms {

// What a control is; the painter draws each kind its own way.
enum class ControlKind {
  panel_3d,
  frame,
  frame_3d,
  list_box,
  text_box,
  menu_item,
};

}  // namespace platform::forms
