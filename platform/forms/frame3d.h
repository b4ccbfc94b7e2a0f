#pragma once

#include "platform/forms/control.h"

namespace platform::forms {

// A 3-D frame: a container with a sunken 3-D border and an optional caption.
class Frame3D : public Control {
 public:
  explicit Frame3D(const ControlInit& init);
};

}  // namespace platform::forms
