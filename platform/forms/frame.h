#pragma once

#include "platform/forms/control.h"

namespace platform::forms {

// A plain frame: an etched border with an optional caption, holding other controls.
class Frame : public Control {
 public:
  explicit Frame(const ControlInit& init);
};

}  // namespace platform::forms
