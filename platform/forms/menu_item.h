#pragma once

#include <string>
#include <vector>

#include "platform/forms/control.h"

namespace platform::forms {

// An entry of a form's menu bar, or of a menu below it. An entry with items opens a submenu; an
// entry without items runs `on_click` when chosen.
class MenuItem : public Control {
 public:
  explicit MenuItem(const ControlInit& init);

  // Adds an entry below this one and returns it.
  MenuItem& add_item(std::string name, std::string caption);
  const std::vector<MenuItem*>& items() const { return items_; }

 private:
  std::vector<MenuItem*> items_;
};

// A top-level menu is a menu entry like any other.
using Menu = MenuItem;

}  // namespace platform::forms
