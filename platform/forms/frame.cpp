#include "platform/forms/frame.h"

namespace platform::forms {

Frame::Frame(const ControlInit& init) : Control(ControlKind::kFrame, init) {}

}  // namespace platform::forms
