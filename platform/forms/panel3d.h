#pragma once

#include "platform/forms/control.h"

namespace platform::forms {

// How a bevel edge of a 3-D panel looks.
enum class Bevel { kNone, kInset, kRaised };

// A 3-D panel: a raised rectangle with a centred caption; it may contain other controls.
class Panel3D : public Control {
 public:
  explicit Panel3D(const ControlInit& init);

  Bevel bevel_outer() const { return bevel_outer_; }
  void set_bevel_outer(Bevel bevel);
  Bevel bevel_inner() const { return bevel_inner_; }
  void set_bevel_inner(Bevel bevel);
  // The width of each bevel edge in pixels at 100 %.
  int bevel_width() const { return bevel_width_; }
  void set_bevel_width(int pixels);

 private:
  Bevel bevel_outer_ = Bevel::kRaised;
  Bevel bevel_inner_ = Bevel::kNone;
  int bevel_width_ = 1;
};

}  // namespace platform::forms
