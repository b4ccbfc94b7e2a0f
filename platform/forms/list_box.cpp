#include "platform/forms/list_box.h"

#include <algorithm>
#include <utility>

namespace platform::forms {

ListBox::ListBox(const ControlInit& init) : Control(ControlKind::list_box, init) {
  set_back_color(rgb(0xFF, 0xFF, 0xFF));
  set_fore_color(rgb(0, 0, 0));
}

void ListBox::add_item(std::string item) {
  items_.push_back(std::move(item));
  mark_changed();
}

void ListBox::clear() {
  if (items_.empty() && list_index_ == -1 && top_index_ == 0) return;
  items_.clear();
  list_index_ = -1;
  top_index_ = 0;
  mark_changed();
}

void ListBox::set_list_index(int index) {
  if (index < -1 || index >= item_count() || index == list_index_) return;
  list_index_ = index;
  mark_changed();
}

void ListBox::set_top_index(int index) {
  const int clamped = std::clamp(index, 0, std::max(0, item_count() - 1));
  if (clamped == top_index_) return;
  top_index_ = clamped;
  mark_changed();
}

}  // namespace platform::forms
