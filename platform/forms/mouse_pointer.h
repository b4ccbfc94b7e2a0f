#pragma once

namespace platform::forms {

// The mouse pointer a form asks for while the pointer is over it.
enum class MousePointer {
  arrow,      // the arrow
  hourglass,  // the busy pointer, shown while the program works
};

}  // namespace platform::forms
