#include "platform/forms/changed_areas.h"

#include <algorithm>

namespace platform::forms {

namespace {

bool inside(const Bounds& inner, const Bounds& outer) {
  return inner.left >= outer.left && inner.top >= outer.top &&
         inner.left + inner.width <= outer.left + outer.width &&
         inner.top + inner.height <= outer.top + outer.height;
}

}  // namespace

void ChangedAreas::add(const Bounds& area) {
  if (whole_ || area.width <= 0 || area.height <= 0) return;
  // A control changed again is most often the one changed last: the newest areas are looked at
  // first.
  if (std::any_of(areas_.rbegin(), areas_.rend(),
                  [&](const Bounds& kept) { return inside(area, kept); })) {
    return;
  }
  if (areas_.size() == kMostAreas) {
    add_whole();
    return;
  }
  areas_.push_back(area);
}

}  // namespace platform::forms
