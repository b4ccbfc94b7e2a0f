/*
 * Builds menu entries. A sub-entry is created through the form's add and given this entry, and
 * this entry keeps it by pointer in the order added.
 */
#include "platform/forms/menu_item.h"

#include <utility>

#include "platform/forms/form.h"

namespace platform::forms {

MenuItem::MenuItem(const ControlInit& init) : Control(ControlKind::menu_item, init) {}

MenuItem& MenuItem::add_item(std::string name, std::string caption) {
  MenuItem& item = form().add<MenuItem>(std::move(name), this);
  item.set_caption(std::move(caption));
  items_.push_back(&item);
  mark_changed();
  return item;
}

}  // namespace platform::forms
