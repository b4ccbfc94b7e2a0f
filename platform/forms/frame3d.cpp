/*
 * Builds a 3-D frame: a control of the frame_3d kind, nothing more.
 */
#include "platform/forms/frame3d.h"

namespace platform::forms {

Frame3D::Frame3D(const ControlInit& init) : Control(ControlKind::frame_3d, init) {}

}  // namespace platform::forms
