/*
 * Keeps a form's list of areas to repaint, and the controls that only moved. `add` drops empty
 * areas, exact duplicates (found through `kept_`) and areas inside one already kept. When the list
 * is full, `add` turns the whole form changed instead. `add_move` keeps moves up to their cap,
 * then records both places as areas. Once `whole_` is set, both calls do nothing, since
 * `add_whole` already cleared the areas, moves and set.
 */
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

// Mixes the four fields in turn, each with the seed shifted both ways, so equal bounds hash alike
// and `kept_` finds exact duplicates in any list size.
std::size_t ChangedAreas::BoundsHash::operator()(const Bounds& area) const {
  std::size_t seed = 0;
  for (const int value : {area.left, area.top, area.width, area.height}) {
    seed ^= static_cast<std::size_t>(static_cast<unsigned>(value)) + 0x9E3779B97F4A7C15ULL +
            (seed << 6) + (seed >> 2);
  }
  return seed;
}

void ChangedAreas::add(const Bounds& area) {
  if (whole_ || area.width <= 0 || area.height <= 0) return;
  if (kept_.count(area) != 0) return;
  // A board's call changes a few hundred squares: comparing each with all the others would cost
  // more than repainting the few areas kept twice.
  const std::size_t compared = std::min(
      areas_.size(), areas_.size() <= kComparedWithAll ? areas_.size() : kComparedWithNewest);
  // Example: with 70 areas kept, `compared` is 16, so only the 16 newest, read from the back, are
  // checked; with 40 kept, all 40 are.
  if (std::any_of(areas_.rbegin(), areas_.rbegin() + static_cast<std::ptrdiff_t>(compared),
                  [&](const Bounds& kept) { return inside(area, kept); })) {
    return;
  }
  // A full list becomes the whole form, which also clears the areas, the set and the moves.
  if (areas_.size() == kMostAreas) {
    add_whole();
    return;
  }
  areas_.push_back(area);
  kept_.insert(area);
}

void ChangedAreas::add_move(const Control& control, const Bounds& from, const Bounds& to) {
  if (whole_) return;
  if (moves_.size() == kMostMoves) {
    add(from);
    add(to);
    return;
  }
  moves_.push_back(Move{&control, from, to});
}

}  // namespace platform::forms
