/*
 * Maps a form's twip design onto client pixels with one factor, the smaller of the width and
 * height ratios, so the design fits.
 */
#include "platform/qt/design_scale.h"

#include <algorithm>
#include <cmath>

namespace platform::qt {

DesignScale::DesignScale(int design_width_twips, int design_height_twips, int client_width_px,
                         int client_height_px) {
  // A sizeless design gets the 100 % factor, 1/15 pixel per twip.
  if (design_width_twips <= 0 || design_height_twips <= 0) {
    pixels_per_twip_ = 1.0 / kTwipsPerPixel;
    return;
  }
  // Clients below 1 pixel count as 1, keeping the factor positive; 6000×4500 twips in 800×500
  // pixels gives 0.133 across, 0.111 down, so 0.111.
  const double across = static_cast<double>(std::max(client_width_px, 1)) / design_width_twips;
  const double down = static_cast<double>(std::max(client_height_px, 1)) / design_height_twips;
  pixels_per_twip_ = std::min(across, down);
}

int DesignScale::to_pixels(double twips) const {
  return static_cast<int>(std::lround(twips * pixels_per_twip_));
}

double DesignScale::to_twips(int pixels) const {
  return pixels / pixels_per_twip_;
}

PixelRect DesignScale::to_pixels(const forms::Bounds& twips) const {
  const int left = to_pixels(twips.left);
  const int top = to_pixels(twips.top);
  const int right = to_pixels(static_cast<double>(twips.left) + twips.width);
  const int bottom = to_pixels(static_cast<double>(twips.top) + twips.height);
  return PixelRect{left, top, right - left, bottom - top};
}

int DesignScale::font_pixels(double points) const {
  return std::max(1, to_pixels(points * 20.0));
}

}  // namespace platform::qt
