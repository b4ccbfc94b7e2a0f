/*
 * Builds a frame: a control of the frame kind, nothing more.
 */
#include "platform/forms/frame.h"

namespace platform::forms {

Frame::Frame(const ControlInit& init) : Control(ControlKind::frame, init) {}

}  // namespace platform::forms
