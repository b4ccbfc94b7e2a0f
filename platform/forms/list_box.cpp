/*
 * Keeps a list box's entries and three positions: the chosen entry, the first row shown and the
 * entry the keyboard is on. The layout derives the number of rows from the font size and the
 * control's height in twips. Keyboard moves and wheel turns reach the scroll position only through
 * set_top_index and set_current_index, which clamp it. Every change the view shows ends in
 * mark_changed, and the setters that would change nothing return before it.
 */
#include "platform/forms/list_box.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/forms/form.h"

namespace platform::forms {

namespace {

// The wheel's eighths of a degree in one notch.
constexpr int kEighthsPerNotch = 120;

}  // namespace

ListBox::ListBox(const ControlInit& init) : Control(ControlKind::list_box, init) {
  set_back_color(rgb(0xFF, 0xFF, 0xFF));
  set_fore_color(rgb(0, 0, 0));
}

void ListBox::add_item(std::string item) {
  items_.push_back(std::move(item));
  mark_changed();
}

void ListBox::clear() {
  // The wheel remainder is reset even when nothing else changes, so a partial turn never carries
  // over a clear.
  wheel_rest_ = 0;
  if (items_.empty() && list_index_ == -1 && top_index_ == 0 && current_index_ == -1) return;
  items_.clear();
  list_index_ = -1;
  top_index_ = 0;
  current_index_ = -1;
  mark_changed();
}

void ListBox::set_list_index(int index) {
  if (index < -1 || index >= item_count() || index == list_index_) return;
  list_index_ = index;
  // Choosing an entry also makes it current, but choosing -1 leaves the current entry where it
  // was.
  if (index >= 0) current_index_ = index;
  mark_changed();
}

void ListBox::set_top_index(int index) {
  // The upper bound is the last entry, not last_top_index, so a direct call may scroll until one
  // row is shown. With no items the bound is 0; with 5 items an index of 9 gives 4.
  const int clamped = std::clamp(index, 0, std::max(0, item_count() - 1));
  if (clamped == top_index_) return;
  top_index_ = clamped;
  mark_changed();
}

int ListBox::row_height() const {
  // Size times 20 times 1.2, rounded: a size of 8 gives 192 twips. It is at least 1, so
  // visible_rows never divides by zero.
  return std::max(1, static_cast<int>(std::lround(font().size * 20.0 * 1.2)));
}

int ListBox::visible_rows() const {
  // The border is taken off both sides: a height of 1000 with 192-twip rows gives (1000 - 60) /
  // 192 = 4.
  return std::max(1, (height() - 2 * kBorderTwips) / row_height());
}

int ListBox::last_top_index() const {
  // With 10 items and 4 rows this gives 6, the top index at which the last entry sits on the
  // bottom row.
  return std::max(0, item_count() - visible_rows());
}

void ListBox::set_current_index(int index) {
  if (index < 0 || index >= item_count()) return;
  // The list scrolls just far enough to bring the entry onto the first or last row shown. This
  // happens before the equality check, so an unchanged current entry that was scrolled away is
  // still brought back.
  if (index < top_index_) {
    set_top_index(index);
  } else if (index >= top_index_ + visible_rows()) {
    set_top_index(index - visible_rows() + 1);
  }
  if (index == current_index_) return;
  current_index_ = index;
  mark_changed();
}

void ListBox::take_keyboard() {
  // Each other list of the form that had the keyboard loses it and is redrawn, so at most one list
  // holds it.
  for (const auto& control : form().controls()) {
    ListBox* other = control->as_list_box();
    if (other == nullptr || other == this || !other->has_keyboard_) continue;
    other->has_keyboard_ = false;
    other->mark_changed();
  }
  if (has_keyboard_) return;
  has_keyboard_ = true;
  mark_changed();
}

void ListBox::move_current(ListKey key) {
  if (items_.empty()) return;
  const int rows = visible_rows();
  const int first_shown = top_index_;
  // This is capped at the last entry when the list has fewer entries than the rows would hold.
  const int last_shown = std::min(item_count() - 1, top_index_ + rows - 1);
  const int current = current_index_;
  int target = current;
  switch (key) {
    case ListKey::up:
      target = current < 0 ? first_shown : current - 1;
      break;
    case ListKey::down:
      target = current < 0 ? first_shown : current + 1;
      break;
    case ListKey::page_up:
      // The first press jumps to the top row shown; a press there moves rows - 1 entries, keeping
      // one row in view. With 4 rows and the current entry 8 on top, this gives 5.
      target = current == first_shown ? current - (rows - 1) : first_shown;
      break;
    case ListKey::page_down:
      target = current == last_shown ? current + (rows - 1) : last_shown;
      break;
    case ListKey::home:
      target = 0;
      break;
    case ListKey::end:
      target = item_count() - 1;
      break;
    case ListKey::choose:
      return;
  }
  // Clamping holds Up at the first entry and Down at the last: Down on the last entry targets
  // item_count and is pulled back.
  set_current_index(std::clamp(target, 0, item_count() - 1));
}

void ListBox::scroll_by_wheel(int eighths, int lines_per_notch) {
  // A turn against the stored remainder drops it, so a reversal scrolls at once instead of first
  // cancelling the leftover.
  if ((wheel_rest_ > 0 && eighths < 0) || (wheel_rest_ < 0 && eighths > 0)) wheel_rest_ = 0;
  // Each notch is worth lines_per_notch rows, capped at a page. For example, 60 eighths at 3 lines
  // give 180.
  wheel_rest_ += eighths * std::clamp(lines_per_notch, 1, visible_rows());
  // 180 / 120 gives 1 row and leaves 60. Division truncates toward zero, so the remainder keeps
  // the turn's sign, and a positive turn lowers the top index.
  const int rows = wheel_rest_ / kEighthsPerNotch;
  wheel_rest_ -= rows * kEighthsPerNotch;
  // Unlike set_top_index alone, this is clamped to last_top_index, so the wheel stops once the
  // last entry reaches the bottom row.
  set_top_index(std::clamp(top_index_ - rows, 0, last_top_index()));
}

}  // namespace platform::forms
