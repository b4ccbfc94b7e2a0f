#pragma once

#include "platform/forms/list_box.h"

namespace platform::qt {

// What a point on a list box hits.
enum class ListPart { nothing, entry, scroll_up, scroll_down, page_up, page_down, thumb };

struct ListHit {
  ListPart part = ListPart::nothing;
  int entry = -1;  // the entry of an `entry` hit

  friend bool operator==(const ListHit&, const ListHit&) = default;
};

// A stretch of the scroll bar, in twips from the list's top edge.
struct ListSpan {
  int top = 0;
  int height = 0;

  friend bool operator==(const ListSpan&, const ListSpan&) = default;
};

// The layout of a list box in twips: the list's border and rows, and a vertical scroll bar at
// the right while the entries do not all fit: an arrow button at either end and, between them,
// the track with the thumb, whose size shows the share of the entries shown.
class ListGeometry {
 public:
  static constexpr int kBorderTwips = forms::ListBox::kBorderTwips;
  static constexpr int kScrollBarTwips = 255;  // 17 pixels at 100 %

  explicit ListGeometry(const forms::ListBox& list);

  int row_height() const { return list_.row_height(); }
  int visible_rows() const { return list_.visible_rows(); }
  bool has_scroll_bar() const { return has_scroll_bar_; }
  // The largest useful first entry.
  int last_top_index() const { return list_.last_top_index(); }
  // What a point hits, in twips relative to the list's corner.
  ListHit hit(int x, int y) const;
  // The top index after scrolling by a part of the scroll bar.
  int scrolled(ListPart part) const;
  // The track between the arrow buttons, and the thumb in it at the list's scroll position.
  ListSpan track() const;
  ListSpan thumb() const;
  // The top index that puts the thumb's top edge at `thumb_top` (dragged there).
  int top_for_thumb(int thumb_top) const;

 private:
  const forms::ListBox& list_;
  bool has_scroll_bar_;
};

}  // namespace platform::qt
