/*
 * Keeps one picture per panel look and pixel layout from paint to paint, within a byte budget.
 * begin_paint opens each paint and trims the cache when it is too full; image finds a kept
 * picture; wanted tells whether a look with no picture was also asked for in an earlier paint;
 * prepare draws and keeps a picture. A shared paint counter stamps every picture that is found or
 * drawn, and the trim keeps the most recently stamped ones. generation_ grows with each trim,
 * telling holders of a found pointer that pictures may be gone.
 */
#include "platform/qt/panel_images.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::qt {

std::size_t hash_of(const PanelKeyView& key) {
  const forms::PanelLookView& look = key.look;
  const PanelPixels& pixels = key.pixels;
  std::size_t seed = std::hash<std::string_view>{}(look.caption);
  seed = mixed_hash(seed, std::hash<std::string_view>{}(look.font.name));
  seed = mixed_hash(seed, std::hash<double>{}(look.font.size));
  // Bold and italic are packed as bold*2+italic, so all four combinations hash apart.
  for (const std::size_t part :
       {static_cast<std::size_t>(look.font.bold) * 2 + static_cast<std::size_t>(look.font.italic),
        static_cast<std::size_t>(look.back_color), static_cast<std::size_t>(look.fore_color),
        static_cast<std::size_t>(look.bevel), static_cast<std::size_t>(look.enabled),
        static_cast<std::size_t>(pixels.width), static_cast<std::size_t>(pixels.height),
        static_cast<std::size_t>(pixels.pixel_ratio), static_cast<std::size_t>(pixels.format),
        static_cast<std::size_t>(pixels.bevel_pixels),
        static_cast<std::size_t>(pixels.font_pixels)}) {
    seed = mixed_hash(seed, part);
  }
  return seed;
}

void PanelImages::begin_paint() {
  // With the default 32 MiB, a trim starts past 24 MiB and drops down to 16 MiB. It runs before
  // the counter advances, so pictures stamped by the previous paint still equal paint_ and are
  // kept.
  if (bytes_ > most_bytes_ / 4 * 3) drop_least_recent();
  ++paint_;
}

// Drops the pictures copied longest ago until half the room is free, keeping those the last
// paint copied. A call repaints part of a board: what it did not copy may be copied by the next.
void PanelImages::drop_least_recent() {
  std::vector<decltype(images_)::iterator> by_age;
  by_age.reserve(images_.size());
  for (auto entry = images_.begin(); entry != images_.end(); ++entry) by_age.push_back(entry);
  std::sort(by_age.begin(), by_age.end(), [](const auto& a, const auto& b) {
    return a->second.last_paint < b->second.last_paint;
  });
  // Grows even when the loop below erases nothing.
  ++generation_;
  // Erasing one entry leaves the others' iterators valid.
  for (const auto& entry : by_age) {
    // The entries are sorted oldest first, so the first one stamped by the last paint means every
    // later one was stamped by it too.
    if (bytes_ <= most_bytes_ / 2 || entry->second.last_paint == paint_) break;
    bytes_ -= static_cast<std::size_t>(entry->second.image.sizeInBytes());
    images_.erase(entry);
  }
}

const QImage* PanelImages::image(const PanelKeyView& key, std::uint64_t** copied) {
  const auto found = images_.find(key);
  if (found == images_.end()) return nullptr;
  found->second.last_paint = paint_;
  // Points into the entry, so copy_again can stamp it without a lookup. It holds only until a
  // trim, which generation_ signals.
  if (copied != nullptr) *copied = &found->second.last_paint;
  return &found->second.image;
}

bool PanelImages::wanted(const PanelKeyView& key) {
  // A look met again in the same paint (a panel across two of its rectangles) is not yet wanted.
  const std::size_t hash = hash_of(key);
  // Only a look's first sight is recorded. For example, first asked in paint 5, the look gives
  // false when asked again in paint 5 and true in paint 6.
  const auto [seen, first] = seen_once_.try_emplace(hash, paint_);
  // Past 4096 hashes everything is forgotten except the new hash, which bounds memory but makes
  // earlier looks start over.
  if (first && seen_once_.size() > kMostSeenOnce) {
    seen_once_.clear();
    seen_once_.emplace(hash, paint_);
  }
  return !first && seen->second != paint_;
}

const QImage* PanelImages::prepare(const PanelKeyView& key,
                                   const std::function<void(QImage&)>& draw) {
  auto found = images_.find(key);
  if (found == images_.end()) {
    const PanelPixels& pixels = key.pixels;
    // Computed in 64 bits, so neither the sides nor their product overflow. For example, 100x80 at
    // ratio 2 is 32000 device pixels and is kept, while 200x200 at ratio 2 is 160000 and is drawn
    // directly.
    const std::int64_t width = std::int64_t{pixels.width} * pixels.pixel_ratio;
    const std::int64_t height = std::int64_t{pixels.height} * pixels.pixel_ratio;
    if (width <= 0 || height <= 0 || width * height > kLargestArea) return nullptr;
    QImage picture(static_cast<int>(width), static_cast<int>(height), pixels.format);
    const auto bytes = static_cast<std::size_t>(picture.sizeInBytes());
    // A picture that would exceed the room is refused, and the caller draws the panel itself.
    if (picture.isNull() || bytes_ + bytes > most_bytes_) return nullptr;
    picture.setDevicePixelRatio(pixels.pixel_ratio);
    draw(picture);
    bytes_ += bytes;
    found = images_.emplace(KeptKey(key), Entry{std::move(picture)}).first;
    // A look that now has a picture no longer needs its seen-once record.
    seen_once_.erase(hash_of(key));
    ++images_made_;
  }
  found->second.last_paint = paint_;
  return &found->second.image;
}

}  // namespace platform::qt
