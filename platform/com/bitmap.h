// Pictures of a control: a bitmap with a 16-colour palette (the control's face, its toolbox
// picture) and the canvas a container draws into. Colours are 0x00RRGGBB.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace platform::com {

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int width() const { return right - left; }
  int height() const { return bottom - top; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// 4 bits a pixel: each pixel is an index into the 16 colours of the palette.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::array<std::uint32_t, 16> palette{};
  std::vector<std::uint8_t> pixels;  // row by row from the top, width * height indices

  std::uint32_t colour_at(int x, int y) const {
    return palette[pixels[static_cast<std::size_t>(y * width + x)] & 0x0F];
  }
};

class Canvas {
 public:
  Canvas(int width, int height, std::uint32_t background = 0x00FFFFFF)
      : width_(width),
        height_(height),
        pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), background) {}

  int width() const { return width_; }
  int height() const { return height_; }
  std::uint32_t pixel(int x, int y) const { return pixels_[index(x, y)]; }
  // Points outside the canvas are ignored.
  void set_pixel(int x, int y, std::uint32_t colour) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[index(x, y)] = colour;
  }

 private:
  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }
  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
};

// Draws the part `source` of the bitmap stretched or shrunk to fill `target` on the canvas.
void render_bitmap(const Bitmap& bitmap, const Rect& source, Canvas& canvas, const Rect& target);

}  // namespace platform::com
