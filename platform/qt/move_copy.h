#pragma once

#include <QRect>
#include <QSize>
#include <optional>

#include "platform/forms/changed_areas.h"
#include "platform/forms/form.h"
#include "platform/qt/design_scale.h"

namespace platform::qt {

// A control that only moved, in a client area's pixels: where it was and where it is.
struct PixelMove {
  QRect from;
  QRect to;
};

// Where copying the pixels of a control that only moved gives the pixels of painting it afresh:
// a 3-D panel of the form itself, with nothing inside it and nothing painted over either of its
// places, that keeps its size in pixels, at a whole device pixel ratio (where a design pixel
// covers whole device pixels, so the copy lands where a paint would). None otherwise.
std::optional<PixelMove> copyable_move(const forms::Form& form,
                                       const forms::ChangedAreas::Move& move,
                                       const DesignScale& scale, qreal pixel_ratio);

}  // namespace platform::qt
