#pragma once

namespace platform::forms {

// What a control is; the renderer and the dispatcher switch on it.
enum class ControlKind {
  kPanel3D,
  kFrame,
  kFrame3D,
  kListBox,
  kTextBox,
  kMenuItem,
};

}  // namespace platform::forms
