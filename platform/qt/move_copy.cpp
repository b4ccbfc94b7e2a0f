/*
 * Decides whether a moved control can be shown by copying its pixels from the old place to the new
 * one instead of repainting it. This holds only for a top-level 3-D panel without children, at a
 * whole-number pixel ratio, when both places scale to the same pixel size and no later-painted
 * visible control meets them.
 */
#include "platform/qt/move_copy.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::qt {

namespace {

QRect pixels_of(const DesignScale& scale, const forms::Bounds& bounds) {
  const PixelRect rect = scale.to_pixels(bounds);
  return QRect(rect.left, rect.top, rect.width, rect.height);
}

// Whether a control painted after `control` (the form's own controls paint in creation order,
// each with its children) covers part of `place`.
bool painted_over(const forms::Form& form, const forms::Control& control, const QRect& place,
                  const DesignScale& scale) {
  const std::vector<forms::Control*> top_level = form.top_level_controls();
  auto later = std::find(top_level.begin(), top_level.end(), &control);
  // A control that is not among the top-level ones counts as covered, so it gets no copy.
  if (later == top_level.end()) return true;
  return std::any_of(std::next(later), top_level.end(), [&](const forms::Control* other) {
    return other->visible() && other->kind() != forms::ControlKind::menu_item &&
           pixels_of(scale, other->bounds_on_form()).intersects(place);
  });
}

}  // namespace

std::optional<PixelMove> copyable_move(const forms::Form& form,
                                       const forms::ChangedAreas::Move& move,
                                       const DesignScale& scale, qreal pixel_ratio) {
  const forms::Control& control = *move.control;
  // A fractional ratio such as 1.5 gives no copy.
  if (pixel_ratio != std::floor(pixel_ratio)) return std::nullopt;
  if (control.kind() != forms::ControlKind::panel_3d || control.container() != nullptr ||
      !control.children().empty()) {
    return std::nullopt;
  }
  const PixelMove pixels{pixels_of(scale, move.from), pixels_of(scale, move.to)};
  // Scaled bounds can round to different sizes at different places, and then the copy would not
  // match.
  if (pixels.from.size() != pixels.to.size()) return std::nullopt;
  // The two places are tested as one bounding rectangle, so a later control lying between them
  // also blocks the copy.
  if (painted_over(form, control, pixels.from | pixels.to, scale)) return std::nullopt;
  return pixels;
}

}  // namespace platform::qt
