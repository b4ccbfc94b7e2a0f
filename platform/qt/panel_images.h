#pragma once

#include <QImage>
#include <QRgb>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "platform/forms/panel3d.h"
#include "platform/qt/keyed_by_view.h"
#include "platform/qt/text_key.h"

namespace platform::qt {

// What a panel's picture shows besides its caption, and the picture's size and pixel format.
struct PanelFace {
  int width = 0;  // logical pixels
  int height = 0;
  int pixel_ratio = 1;
  QImage::Format format = QImage::Format_RGB32;
  QRgb back = 0;
  QRgb fore = 0;
  forms::Bevel bevel = forms::Bevel::none;
  int bevel_pixels = 0;
  bool usable = true;

  friend bool operator==(const PanelFace&, const PanelFace&) = default;
};

// Everything a panel's picture depends on; a view for lookups, so that asking copies nothing.
struct PanelLookView {
  TextKeyView caption;
  PanelFace face;

  friend bool operator==(const PanelLookView&, const PanelLookView&) = default;
};

std::size_t hash_of(const PanelLookView& look);

// A window's pictures of its 3-D panels, kept from one paint to the next: a panel is drawn once
// for each look (its size, colours, bevel, caption and font, and whether it is enabled) and then
// only copied, which costs a fraction of filling, bevelling and drawing its glyphs anew. A board
// shows a few hundred squares in a few dozen looks. Pictures are drawn only while the program
// waits, never during a paint: a paint draws in place the looks that have none, and those it
// asks for in a second paint (or that the form foresees) are drawn afterwards; a look shown once
// (a card number, a count) never takes room. Once the pictures take more than three quarters of
// their room, those copied longest ago are dropped until half of it is free (never those the
// last paint copied); a look that finds no room is drawn directly.
class PanelImages {
 public:
  static constexpr std::size_t kMostBytes = std::size_t{32} << 20;
  // Panels larger than this many device pixels are drawn directly: their fill is most of their
  // cost, and their pictures would take much of the room.
  static constexpr int kLargestArea = 256 * 256;

  explicit PanelImages(std::size_t most_bytes = kMostBytes) : most_bytes_(most_bytes) {}

  // Marks the start of a paint (the pictures it copies are the ones kept when room runs short).
  void begin_paint();

  // The picture of a look, or null: the caller draws the panel itself. `copied` (if given) is
  // set to what `copy_again` needs to count the picture copied by a later paint.
  const QImage* image(const PanelLookView& look, std::uint64_t** copied = nullptr);
  // Counts a picture found before (while `generation` stays the same) as copied by this paint.
  void copy_again(std::uint64_t* copied) const { *copied = paint_; }
  // Whether a look without a picture was asked for in an earlier paint too (and so deserves
  // one); remembers that this paint asked for it.
  bool wanted(const PanelLookView& look);
  // Draws the picture of a look by `draw`, into a new image of the look's size, format and pixel
  // ratio (the origin at its top-left corner), unless it has one. Null where a picture is not
  // kept (too large, or no room left).
  const QImage* prepare(const PanelLookView& look, const std::function<void(QImage&)>& draw);

  std::size_t size() const { return images_.size(); }
  std::size_t bytes() const { return bytes_; }
  // Grows whenever pictures are dropped: a picture found before stays valid while it is the same.
  std::uint64_t generation() const { return generation_; }
  // How many pictures were drawn since this cache was made.
  std::uint64_t images_made() const { return images_made_; }

 private:
  struct PanelLook {
    explicit PanelLook(const PanelLookView& look) : caption(look.caption), face(look.face) {}
    TextKey caption;
    PanelFace face;
    PanelLookView view() const { return {caption.view(), face}; }
  };
  struct Entry {
    QImage image;
    std::uint64_t last_paint = 0;
  };

  void drop_least_recent();

  // How many looks seen once are remembered; past it they are forgotten all at once.
  static constexpr std::size_t kMostSeenOnce = 4096;

  std::size_t most_bytes_;
  KeyedByView<PanelLook, Entry> images_;
  // The hashes of the looks asked for in one paint and not given a picture, with that paint.
  std::unordered_map<std::size_t, std::uint64_t> seen_once_;
  std::size_t bytes_ = 0;
  std::uint64_t paint_ = 0;
  std::uint64_t images_made_ = 0;
  std::uint64_t generation_ = 0;
};

}  // namespace platform::qt
