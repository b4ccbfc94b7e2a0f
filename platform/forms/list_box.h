#pragma once

#include <string>
#include <vector>

#include "platform/forms/control.h"

namespace platform::forms {

// A list box: a scrolling list of text entries. A click on an entry makes it the list index and
// then runs `on_click`. The list index is -1 while no entry is chosen.
class ListBox : public Control {
 public:
  explicit ListBox(const ControlInit& init);

  ListBox* as_list_box() override { return this; }

  const std::vector<std::string>& items() const { return items_; }
  int item_count() const { return static_cast<int>(items_.size()); }
  void add_item(std::string item);
  void clear();

  int list_index() const { return list_index_; }
  // Out-of-range indices other than -1 are ignored.
  void set_list_index(int index);

  // The first entry shown (the scroll position).
  int top_index() const { return top_index_; }
  void set_top_index(int index);

 private:
  std::vector<std::string> items_;
  int list_index_ = -1;
  int top_index_ = 0;
};

}  // namespace platform::forms
