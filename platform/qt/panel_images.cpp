#include "platform/qt/panel_images.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace platform::qt {

std::size_t hash_of(const PanelLookView& look) {
  const PanelFace& face = look.face;
  std::size_t seed = hash_of(look.caption);
  for (const std::size_t part :
       {static_cast<std::size_t>(face.width), static_cast<std::size_t>(face.height),
        static_cast<std::size_t>(face.pixel_ratio), static_cast<std::size_t>(face.format),
        static_cast<std::size_t>(face.back), static_cast<std::size_t>(face.fore),
        static_cast<std::size_t>(face.bevel), static_cast<std::size_t>(face.bevel_pixels),
        static_cast<std::size_t>(face.usable)}) {
    seed = mixed_hash(seed, part);
  }
  return seed;
}

void PanelImages::begin_paint() {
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
  ++generation_;
  // Erasing one entry leaves the others' iterators valid.
  for (const auto& entry : by_age) {
    if (bytes_ <= most_bytes_ / 2 || entry->second.last_paint == paint_) break;
    bytes_ -= static_cast<std::size_t>(entry->second.image.sizeInBytes());
    images_.erase(entry);
  }
}

const QImage* PanelImages::image(const PanelLookView& look, std::uint64_t** copied) {
  const auto found = images_.find(look);
  if (found == images_.end()) return nullptr;
  found->second.last_paint = paint_;
  if (copied != nullptr) *copied = &found->second.last_paint;
  return &found->second.image;
}

bool PanelImages::wanted(const PanelLookView& look) {
  // A look met again in the same paint (a panel across two of its rectangles) is not yet wanted.
  const std::size_t hash = hash_of(look);
  const auto [seen, first] = seen_once_.try_emplace(hash, paint_);
  if (first && seen_once_.size() > kMostSeenOnce) {
    seen_once_.clear();
    seen_once_.emplace(hash, paint_);
  }
  return !first && seen->second != paint_;
}

const QImage* PanelImages::prepare(const PanelLookView& look,
                                   const std::function<void(QImage&)>& draw) {
  auto found = images_.find(look);
  if (found == images_.end()) {
    const PanelFace& face = look.face;
    const std::int64_t width = std::int64_t{face.width} * face.pixel_ratio;
    const std::int64_t height = std::int64_t{face.height} * face.pixel_ratio;
    if (width <= 0 || height <= 0 || width * height > kLargestArea) return nullptr;
    QImage picture(static_cast<int>(width), static_cast<int>(height), face.format);
    const auto bytes = static_cast<std::size_t>(picture.sizeInBytes());
    if (picture.isNull() || bytes_ + bytes > most_bytes_) return nullptr;
    picture.setDevicePixelRatio(face.pixel_ratio);
    draw(picture);
    bytes_ += bytes;
    found = images_.emplace(PanelLook(look), Entry{std::move(picture)}).first;
    seen_once_.erase(hash_of(look));
    ++images_made_;
  }
  found->second.last_paint = paint_;
  return &found->second.image;
}

}  // namespace platform::qt
