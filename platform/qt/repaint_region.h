#pragma once

#include <QRect>
#include <QRegion>
#include <vector>

#include "platform/forms/changed_areas.h"
#include "platform/qt/design_scale.h"

namespace platform::qt {

// The pixels of a client area that show the changed areas of a form, a pixel wider on every
// side than their rounded rectangles: its areas, and both places of each move but those `copied`.
QRegion repaint_region(const forms::ChangedAreas& changed, const DesignScale& scale,
                       const std::vector<const forms::ChangedAreas::Move*>& copied = {});

// The union of rectangles, built in one go (rather than by uniting them one by one).
QRegion region_of(std::vector<QRect> rects);

}  // namespace platform::qt
