/*
 * Builds a 3-D panel; a bevel change is marked only when assign_bevel reports one.
 */
#include "platform/forms/panel3d.h"

namespace platform::forms {

Panel3D::Panel3D(const ControlInit& init) : Control(ControlKind::panel_3d, init) {}

void Panel3D::set_bevel_outer(Bevel bevel) {
  if (assign_bevel(bevel)) mark_changed();
}

}  // namespace platform::forms
