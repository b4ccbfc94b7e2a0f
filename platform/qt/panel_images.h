#pragma once

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "platform/forms/panel_look.h"
#include "platform/qt/keyed_by_view.h"

namespace platform::qt {

// How a panel's picture is drawn besides its look: its size and pixel format, and the widths of
// its bevel and of its caption's font in pixels at the window's scale.
struct PanelPixels {
  int width = 0;  // logical pixels
  int height = 0;
  int pixel_ratio = 1;
  QImage::Format format = QImage::Format_RGB32;
  int bevel_pixels = 0;
  int font_pixels = 0;

  friend bool operator==(const PanelPixels&, const PanelPixels&) = default;
};

// Everything a panel's picture depends on, as a cache keeps it.
struct PanelKey {
  forms::PanelLook look;
  PanelPixels pixels;
};

// The same as a view for lookups, so that asking copies nothing.
struct PanelKeyView {
  forms::PanelLookView look;
  PanelPixels pixels;

  PanelKeyView(forms::PanelLookView look, const PanelPixels& pixels) : look(look), pixels(pixels) {}
  // A kept key converts to its view, as a kept look does.
  PanelKeyView(const PanelKey& key) : look(key.look), pixels(key.pixels) {}

  friend bool operator==(const PanelKeyView&, const PanelKeyView&) = default;
};

std::size_t hash_of(const PanelKeyView& key);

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
  const QImage* image(const PanelKeyView& key, std::uint64_t** copied = nullptr);
  // Counts a picture found before (while `generation` stays the same) as copied by this paint.
  void copy_again(std::uint64_t* copied) const { *copied = paint_; }
  // Whether a look without a picture was asked for in an earlier paint too (and so deserves
  // one); remembers that this paint asked for it.
  bool wanted(const PanelKeyView& key);
  // Draws the picture of a look by `draw`, into a new image of the look's size, format and pixel
  // ratio (the origin at its top-left corner), unless it has one. Null where a picture is not
  // kept (too large, or no room left).
  const QImage* prepare(const PanelKeyView& key, const std::function<void(QImage&)>& draw);

  std::size_t size() const { return images_.size(); }
  std::size_t bytes() const { return bytes_; }
  // Grows whenever pictures are dropped: a picture found before stays valid while it is the same.
  std::uint64_t generation() const { return generation_; }
  // How many pictures were drawn since this cache was made.
  std::uint64_t images_made() const { return images_made_; }

 private:
  // A key as the map keeps it, looked up by its view.
  struct KeptKey : PanelKey {
    explicit KeptKey(const PanelKeyView& key) : PanelKey{key.look.owned(), key.pixels} {}
    PanelKeyView view() const { return *this; }
  };
  struct Entry {
    QImage image;
    std::uint64_t last_paint = 0;
  };

  void drop_least_recent();

  // How many looks seen once are remembered; past it they are forgotten all at once.
  static constexpr std::size_t kMostSeenOnce = 4096;

  std::size_t most_bytes_;
  KeyedByView<KeptKey, Entry> images_;
  // The hashes of the looks asked for in one paint and not given a picture, with that paint.
  std::unordered_map<std::size_t, std::uint64_t> seen_once_;
  std::size_t bytes_ = 0;
  std::uint64_t paint_ = 0;
  std::uint64_t images_made_ = 0;
  std::uint64_t generation_ = 0;
};

}  // namespace platform::qt
