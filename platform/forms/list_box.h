#pragma once

#include <string>
#include <vector>

#include "platform/forms/control.h"

namespace platform::forms {

// The keys a list box takes while it has the keyboard.
enum class ListKey {
  up,         // the current entry one up
  down,       // one down
  page_up,    // to the top of the rows shown, or a page up from there
  page_down,  // to the bottom of the rows shown, or a page down from there
  home,       // to the first entry
  end,        // to the last entry
  choose,     // chooses the current entry as a click on it does (Enter, Space)
};

// A list box: a scrolling list of text entries. A click on an entry makes it the list index and
// then runs `on_click`. The list index is -1 while no entry is chosen.
//
// Besides the chosen entry a list has a current entry, the one the keyboard is on: the keys move
// it (and scroll it into view) without choosing anything, and choosing by key chooses it. Of the
// lists of a form, the one clicked last has the keyboard.
//
// The layout is in twips: a sunken border, rows of one text line each (1.2 times the font's
// height), as many whole rows as fit inside the border.
class ListBox : public Control {
 public:
  static constexpr int kBorderTwips = 30;  // 2 pixels at 100 %

  explicit ListBox(const ControlInit& init);

  ListBox* as_list_box() override { return this; }

  const std::vector<std::string>& items() const { return items_; }
  int item_count() const { return static_cast<int>(items_.size()); }
  void add_item(std::string item);
  void clear();

  int list_index() const { return list_index_; }
  // Out-of-range indices other than -1 are ignored. A chosen entry becomes the current one.
  void set_list_index(int index);

  // The first entry shown (the scroll position).
  int top_index() const { return top_index_; }
  void set_top_index(int index);

  // --- layout ---
  int row_height() const;
  // The whole rows shown at once (at least 1).
  int visible_rows() const;
  // The largest useful first entry.
  int last_top_index() const;

  // --- keyboard ---
  // The entry the keyboard is on, -1 before any.
  int current_index() const { return current_index_; }
  // Makes an entry current and scrolls it into view; out-of-range indices are ignored.
  void set_current_index(int index);
  bool has_keyboard() const { return has_keyboard_; }
  // Gives this list the keyboard; the other lists of the form lose it.
  void take_keyboard();
  // Moves the current entry by a key (from none: the first row shown answers Up, Down, Page Up
  // and Page Down). `ListKey::choose` moves nothing: choosing is the event loop's.
  void move_current(ListKey key);

  // --- wheel ---
  // Scrolls by a turn of the wheel: `eighths` of a degree (120 a notch, positive away from the
  // user), `lines_per_notch` rows a notch, at most a page a notch. What falls short of a row is
  // kept for the next turn in the same direction.
  void scroll_by_wheel(int eighths, int lines_per_notch);

 private:
  std::vector<std::string> items_;
  int list_index_ = -1;
  int top_index_ = 0;
  int current_index_ = -1;
  bool has_keyboard_ = false;
  int wheel_rest_ = 0;  // eighths times rows, short of a whole row
};

}  // namespace platform::forms
