/*
 * Maps a point on a list box to the entry or scroll-bar part under it, and turns scroll-bar input
 * into a new top index, all in twips from the list's corner. The thumb is placed inside the track,
 * and top_for_thumb reverses the thumb's placement to turn a dragged position back into a top
 * index.
 */
#include "platform/qt/list_geometry.h"

#include <algorithm>

namespace platform::qt {

// Whether there is a scroll bar is decided once here, so a geometry made before entries are added
// or removed keeps its old answer.
ListGeometry::ListGeometry(const forms::ListBox& list)
    : list_(list), has_scroll_bar_(list.item_count() > list.visible_rows()) {}

ListHit ListGeometry::hit(int x, int y) const {
  const int inner_left = kBorderTwips;
  const int inner_top = kBorderTwips;
  const int inner_right = list_.width() - kBorderTwips;
  const int inner_bottom = list_.height() - kBorderTwips;
  if (x < inner_left || y < inner_top || x >= inner_right || y >= inner_bottom) return {};
  // The scroll bar is the rightmost kScrollBarTwips of the inner area: an arrow square at each
  // end, and the thumb splitting the track between them.
  if (has_scroll_bar_ && x >= inner_right - kScrollBarTwips) {
    if (y < inner_top + kScrollBarTwips) return {ListPart::scroll_up, -1};
    if (y >= inner_bottom - kScrollBarTwips) return {ListPart::scroll_down, -1};
    const ListSpan knob = thumb();
    if (y < knob.top) return {ListPart::page_up, -1};
    if (y >= knob.top + knob.height) return {ListPart::page_down, -1};
    return {ListPart::thumb, -1};
  }
  // A row past visible_rows, or past the last entry, hits nothing.
  const int row = (y - inner_top) / row_height();
  const int entry = list_.top_index() + row;
  if (row >= visible_rows() || entry >= list_.item_count()) return {};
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
      top -= visible_rows();
      break;
    case ListPart::page_down:
      top += visible_rows();
      break;
    default:
      break;
  }
  // The clamp keeps the result in range, so scroll_up at top 0 stays at 0.
  return std::clamp(top, 0, last_top_index());
}

ListSpan ListGeometry::track() const {
  const int inner = list_.height() - 2 * kBorderTwips;
  return {kBorderTwips + kScrollBarTwips, std::max(1, inner - 2 * kScrollBarTwips)};
}

ListSpan ListGeometry::thumb() const {
  const ListSpan bar = track();
  // At least 1, so an empty list divides by 1; with a 1000-twip track showing 10 of 40 entries the
  // thumb is 250 twips, never under half a button nor over the track.
  const long long rows = std::max(1, list_.item_count());
  const int height = std::min(
      bar.height,
      std::max(kScrollBarTwips / 2, static_cast<int>(bar.height * 1LL * visible_rows() / rows)));
  const int travel = bar.height - height;
  const int last = std::max(1, last_top_index());
  // last is at least 1, so a list with nothing to scroll puts the thumb at the track's top.
  const int top = static_cast<int>(travel * 1LL * std::min(list_.top_index(), last) / last);
  return {bar.top + top, height};
}

int ListGeometry::top_for_thumb(int thumb_top) const {
  const ListSpan bar = track();
  const int travel = bar.height - thumb().height;
  if (travel <= 0) return 0;
  const int offset = std::clamp(thumb_top - bar.top, 0, travel);
  // To the nearest entry, so the thumb stays under the pointer.
  const int top = static_cast<int>((offset * 2LL * last_top_index() + travel) / (2LL * travel));
  return std::clamp(top, 0, last_top_index());
}

}  // namespace platform::qt
