#include "platform/qt/repaint_region.h"

#include <algorithm>
#include <utility>

namespace platform::qt {

namespace {

QRect to_qrect(const PixelRect& rect) {
  return QRect(rect.left, rect.top, rect.width, rect.height);
}

// Whether two rectangles share a pixel (QRect::intersects, without the call into Qt's library: a
// call's few hundred areas make tens of thousands of these).
bool overlap(const QRect& a, const QRect& b) {
  return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() &&
         b.top() <= a.bottom();
}

}  // namespace

QRegion repaint_region(const forms::ChangedAreas& changed, const DesignScale& scale,
                       const std::vector<const forms::ChangedAreas::Move*>& copied) {
  // Overlapping rectangles (a control where it was and where it is, most often) become the one
  // rectangle around them: a single rectangle clips and reaches the screen more cheaply than
  // the bands of their union.
  // Rectangles a few pixels apart (squares of a card) become one too: each rectangle reaches the
  // X server as a request of its own, dearer than painting the few pixels between them.
  // Changes come control by control, neighbours one after the other, so the rectangles kept
  // last are looked at first; a grown rectangle is looked at again against all the others.
  constexpr int kMergedGap = 8;
  std::vector<QRect> rects;
  const auto add = [&](const forms::Bounds& area) {
    QRect rect = to_qrect(scale.to_pixels(area)).adjusted(-1, -1, 1, 1);
    for (bool grew = true; grew;) {
      grew = false;
      const QRect near = rect.adjusted(-kMergedGap, -kMergedGap, kMergedGap, kMergedGap);
      for (std::size_t i = rects.size(); i-- > 0;) {
        if (!overlap(rects[i], near)) continue;
        if (rects[i].contains(rect)) {
          rect = rects[i];
        } else {
          rect |= rects[i];
          grew = true;
        }
        rects[i] = rects.back();
        rects.pop_back();
      }
    }
    rects.push_back(rect);
  };
  for (const forms::Bounds& area : changed.areas()) add(area);
  for (const forms::ChangedAreas::Move& move : changed.moves()) {
    if (std::find(copied.begin(), copied.end(), &move) != copied.end()) continue;
    add(move.from);
    add(move.to);
  }
  return region_of(rects);
}

QRegion region_of(std::vector<QRect> rects) {
  // The region is set in one go from its bands: the rows of pixels between two consecutive top or
  // bottom edges, each the sorted, merged spans of the rectangles across it, and a band that
  // continues the one above with the same spans is merged into it. Uniting the rectangles one by
  // one rebuilds the bands of the whole region for each.
  std::erase_if(rects, [](const QRect& rect) { return rect.isEmpty(); });
  if (rects.empty()) return QRegion();
  std::sort(rects.begin(), rects.end(),
            [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
  std::vector<int> edges;
  edges.reserve(2 * rects.size());
  for (const QRect& rect : rects) {
    edges.push_back(rect.top());
    edges.push_back(rect.bottom() + 1);
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

  std::vector<QRect> bands;
  std::vector<const QRect*> across;  // the rectangles across the current band
  std::vector<std::pair<int, int>> spans;
  std::size_t next = 0;
  std::size_t last_band = 0;  // where the spans of the band above start in `bands`
  std::size_t last_count = 0;
  for (std::size_t e = 0; e + 1 < edges.size(); ++e) {
    const int top = edges[e];
    const int bottom = edges[e + 1];  // one past the band's last row
    std::erase_if(across, [top](const QRect* rect) { return rect->bottom() < top; });
    while (next < rects.size() && rects[next].top() == top) across.push_back(&rects[next++]);
    spans.clear();
    for (const QRect* rect : across) spans.emplace_back(rect->left(), rect->right() + 1);
    std::sort(spans.begin(), spans.end());
    std::size_t merged = 0;
    for (const auto& span : spans) {
      if (merged > 0 && span.first <= spans[merged - 1].second) {
        spans[merged - 1].second = std::max(spans[merged - 1].second, span.second);
      } else {
        spans[merged++] = span;
      }
    }
    spans.resize(merged);
    if (spans.empty()) {
      last_count = 0;
      continue;
    }
    // The band above ends where this one starts and has the same spans: it grows down instead.
    bool continues = last_count == spans.size() && bands[last_band].bottom() + 1 == top;
    for (std::size_t i = 0; continues && i < spans.size(); ++i) {
      const QRect& above = bands[last_band + i];
      continues = above.left() == spans[i].first && above.right() + 1 == spans[i].second;
    }
    if (continues) {
      for (std::size_t i = 0; i < spans.size(); ++i) bands[last_band + i].setBottom(bottom - 1);
      continue;
    }
    last_band = bands.size();
    last_count = spans.size();
    for (const auto& [left, right] : spans) {
      bands.emplace_back(QPoint(left, top), QPoint(right - 1, bottom - 1));
    }
  }
  QRegion region;
  region.setRects(bands.data(), static_cast<int>(bands.size()));
  return region;
}

}  // namespace platform::qt
