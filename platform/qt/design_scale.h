#pragma once

#include "platform/forms/control.h"

namespace platform::qt {

// Twips per pixel at 100 %.
constexpr double kTwipsPerPixel = 15.0;

// A pixel rectangle on the window's client area.
struct PixelRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// How a form's design area maps onto a client area: scaled uniformly to the largest size that
// fits, anchored at the top-left corner.
class DesignScale {
 public:
  DesignScale(int design_width_twips, int design_height_twips, int client_width_px,
              int client_height_px);

  // Pixels per twip.
  double pixels_per_twip() const { return pixels_per_twip_; }
  // The layout's size relative to 100 % (15 twips per pixel).
  double zoom() const { return pixels_per_twip_ * kTwipsPerPixel; }

  int to_pixels(double twips) const;
  double to_twips(int pixels) const;
  // A rectangle whose edges are rounded on their own, so neighbours share edges without gaps.
  PixelRect to_pixels(const forms::Bounds& twips) const;
  // A font size in points as a pixel size, scaled with the layout (20 twips per point).
  int font_pixels(double points) const;

 private:
  double pixels_per_twip_;
};

}  // namespace platform::qt
