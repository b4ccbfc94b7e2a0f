#pragma once

namespace platform::forms {

// The mouse pointer a form asks for while the pointer is over it.
enum class MousePointer {
  kDefault,    // the arrow
  kHourglass,  // the busy pointer, shown while the program works
};

}  // namespace platform::forms
