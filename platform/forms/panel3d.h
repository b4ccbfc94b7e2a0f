#pragma once

#include "platform/forms/control.h"

namespace platform::forms {

// A 3-D panel: a raised rectangle with a centred caption; it may contain other controls.
class Panel3D : public Control {
 public:
  explicit Panel3D(const ControlInit& init);

  Bevel bevel_outer() const { return bevel(); }
  void set_bevel_outer(Bevel bevel);
  // The width of the bevel edge in pixels at 100 %.
  static constexpr int bevel_width() { return 1; }
};

}  // namespace platform::forms
