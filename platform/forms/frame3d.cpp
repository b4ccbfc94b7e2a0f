#include "platform/forms/frame3d.h"

namespace platform::forms {

Frame3D::Frame3D(const ControlInit& init) : Control(ControlKind::kFrame3D, init) {}

}  // namespace platform::forms
