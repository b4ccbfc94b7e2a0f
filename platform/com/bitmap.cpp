/*
 * Draws a region of a palette bitmap onto a canvas by nearest-pixel sampling, one target pixel at
 * a time.
 */
#include "platform/com/bitmap.h"

#include <algorithm>

namespace platform::com {

void render_bitmap(const Bitmap& bitmap, const Rect& source, Canvas& canvas, const Rect& target) {
  if (target.width() <= 0 || target.height() <= 0 || source.width() <= 0 || source.height() <= 0 ||
      bitmap.width <= 0 || bitmap.height <= 0) {
    return;
  }
  for (int y = 0; y < target.height(); ++y) {
    // Integer scaling picks the source row: 4 source rows over an 8-row target give offsets
    // 0,0,1,1,2,2,3,3. The clamp keeps each sample inside the bitmap even when `source` reaches
    // past its edge.
    int source_y = source.top + y * source.height() / target.height();
    source_y = std::clamp(source_y, 0, bitmap.height - 1);
    for (int x = 0; x < target.width(); ++x) {
      int source_x = source.left + x * source.width() / target.width();
      source_x = std::clamp(source_x, 0, bitmap.width - 1);
      canvas.set_pixel(target.left + x, target.top + y, bitmap.colour_at(source_x, source_y));
    }
  }
}

}  // namespace platform::com
