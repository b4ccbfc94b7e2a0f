#pragma once

#include <memory>

#include "platform/forms/control.h"
#include "platform/forms/list_box.h"

namespace platform::loop {

// The kinds of user input the loop queues.
enum class InputKind {
  click,        // a click on a control
  list_click,   // a click on a list box: on an entry, or away from its entries (-1)
  menu_choice,  // the choice of a menu entry
  key,          // a key pressed on a form, for the list that has its keyboard
};

// One queued input. The target is held weakly: a control destroyed meanwhile gets nothing.
struct InputEvent {
  InputKind kind = InputKind::click;
  std::weak_ptr<forms::Control> target;
  int entry = -1;  // the list entry of a list click, -1 away from the entries
  // The form of a key; the loop forgets a key when its form goes.
  const forms::Form* form = nullptr;
  forms::ListKey key = forms::ListKey::choose;
};

}  // namespace platform::loop
