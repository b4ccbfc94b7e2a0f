#pragma once

#include <cstddef>
#include <unordered_set>
#include <vector>

#include "platform/forms/control.h"

namespace platform::forms {

// What of a form needs repainting: the whole form, or a few areas of its design area in twips.
// A control that looks different from when it was last painted records where it is, and where it
// was if it moved; one that only moved (the menu's marquee, each tick) records a move instead,
// which a window may copy rather than repaint; a change of the form itself (its colour, size,
// printed text, a new control) records the whole form. A call on a board changes a few hundred
// squares, most of them side by side, which repaint in a few rectangles; past some hundreds of
// areas the whole form is cheaper to repaint than the list is to keep, so the list never grows
// beyond that.
class ChangedAreas {
 public:
  // The most areas kept before the whole form counts as changed.
  static constexpr std::size_t kMostAreas = 512;

  // The most moves kept: past them, a control that only moved records both its places as areas.
  static constexpr std::size_t kMostMoves = 16;

  // A control shown at both places with the same size and look; `from` is where it was, in its
  // container as the container is now.
  struct Move {
    const Control* control = nullptr;
    Bounds from;
    Bounds to;
  };

  static ChangedAreas everything() {
    ChangedAreas changed;
    changed.add_whole();
    return changed;
  }

  bool whole() const { return whole_; }
  // The areas to repaint, besides the places of the moves.
  const std::vector<Bounds>& areas() const { return areas_; }
  // The controls that only moved: a window copies each one's pixels from where it was to where it
  // is and repaints what that uncovers, or repaints both its places.
  const std::vector<Move>& moves() const { return moves_; }
  bool empty() const { return !whole_ && areas_.empty() && moves_.empty(); }

  void add_whole() {
    whole_ = true;
    areas_.clear();
    kept_.clear();
    moves_.clear();
  }
  // An empty area adds nothing; one that lies inside an area already kept adds nothing either
  // (past the first few dozen areas, only inside one of the newest or the same as any).
  void add(const Bounds& area);
  void add_move(const Control& control, const Bounds& from, const Bounds& to);

 private:
  // Up to this many areas, a new one is compared with every area kept.
  static constexpr std::size_t kComparedWithAll = 64;
  // Past that, with the newest few: a control changed again is most often the one changed last.
  static constexpr std::size_t kComparedWithNewest = 16;

  struct BoundsHash {
    std::size_t operator()(const Bounds& area) const;
  };

  bool whole_ = false;
  std::vector<Bounds> areas_;
  std::unordered_set<Bounds, BoundsHash> kept_;
  std::vector<Move> moves_;
};

}  // namespace platform::forms
