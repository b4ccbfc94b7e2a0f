#pragma once

namespace platform::forms {

// What a control is; the renderer and the dispatcher switch on it.
enum class ControlKind {
  panel_3d,
  frame,
  frame_3d,
  list_box,
  text_box,
  menu_item,
};

}  // namespace platform::forms
