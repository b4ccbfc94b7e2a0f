#include "platform/qt/list_geometry.h"

#include <algorithm>
#include <cmath>

namespace platform::qt {

ListGeometry::ListGeometry(const forms::ListBox& list)
    : list_(list),
      row_height_(std::max(1, static_cast<int>(std::lround(list.font().size * 20.0 * 1.2)))),
      visible_rows_(std::max(1, (list.height() - 2 * kBorderTwips) / row_height_)),
      has_scroll_bar_(list.item_count() > visible_rows_) {}

int ListGeometry::last_top_index() const {
  return std::max(0, list_.item_count() - visible_rows_);
}

ListHit ListGeometry::hit(int x, int y) const {
  const int inner_left = kBorderTwips;
  const int inner_top = kBorderTwips;
  const int inner_right = list_.width() - kBorderTwips;
  const int inner_bottom = list_.height() - kBorderTwips;
  if (x < inner_left || y < inner_top || x >= inner_right || y >= inner_bottom) return {};
  if (has_scroll_bar_ && x >= inner_right - kScrollBarTwips) {
    const int middle = (inner_top + inner_bottom) / 2;
    if (y < inner_top + kScrollBarTwips) return {ListPart::scroll_up, -1};
    if (y >= inner_bottom - kScrollBarTwips) return {ListPart::scroll_down, -1};
    return {y < middle ? ListPart::page_up : ListPart::page_down, -1};
  }
  const int row = (y - inner_top) / row_height_;
  const int entry = list_.top_index() + row;
  if (row >= visible_rows_ || entry >= list_.item_count()) return {};
  return {ListPart::entry, entry};
}

int ListGeometry::scrolled(ListPart part) const {
  int top = list_.top_index();
  switch (part) {
    case ListPart::scroll_up:
      top -= 1;
      break;
    case ListPart::scroll_down:
      top += 1;
      break;
    case ListPart::page_up:
      top -= visible_rows_;
      break;
    case ListPart::page_down:
      top += visible_rows_;
      break;
    default:
      break;
  }
  return std::clamp(top, 0, last_top_index());
}

}  // namespace platform::qt
