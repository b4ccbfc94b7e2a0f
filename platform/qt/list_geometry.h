#pragma once

#include "platform/forms/list_box.h"

namespace platform::qt {

// What a point on a list box hits.
enum class ListPart { nothing, entry, scroll_up, scroll_down, page_up, page_down };

struct ListHit {
  ListPart part = ListPart::nothing;
  int entry = -1;  // the entry of an `entry` hit

  friend bool operator==(const ListHit&, const ListHit&) = default;
};

// The layout of a list box in twips: a sunken border, rows of one text line each, and a
// vertical scroll bar at the right while the entries do not all fit.
class ListGeometry {
 public:
  static constexpr int kBorderTwips = 30;      // 2 pixels at 100 %
  static constexpr int kScrollBarTwips = 255;  // 17 pixels at 100 %

  explicit ListGeometry(const forms::ListBox& list);

  int row_height() const { return row_height_; }
  int visible_rows() const { return visible_rows_; }
  bool has_scroll_bar() const { return has_scroll_bar_; }
  // The largest useful first entry.
  int last_top_index() const;
  // What a point hits, in twips relative to the list's corner.
  ListHit hit(int x, int y) const;
  // The top index after scrolling by a part of the scroll bar.
  int scrolled(ListPart part) const;

 private:
  const forms::ListBox& list_;
  int row_height_;
  int visible_rows_;
  bool has_scroll_bar_;
};

}  // namespace platform::qt
