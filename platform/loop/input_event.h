#pragma once

#include <memory>

#include "platform/forms/control.h"

namespace platform::loop {

// The kinds of user input the loop queues.
enum class InputKind {
  click,        // a click on a control
  list_click,   // a click on an entry of a list box
  menu_choice,  // the choice of a menu entry
};

// One queued input. The target is held weakly: a control destroyed meanwhile gets nothing.
struct InputEvent {
  InputKind kind = InputKind::click;
  std::weak_ptr<forms::Control> target;
  int entry = -1;  // the list entry of a list click
};

}  // namespace platform::loop
