/*
 * Checks how DesignScale maps a design area in twips onto a client area in pixels with one uniform
 * zoom set by the tighter side, and how it converts positions, rectangles and font sizes. At 100 %
 * a pixel is 15 twips, so 12180 x 8520 twips give 812 x 568 pixels.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "platform/qt/design_scale.h"

namespace platform::qt {
namespace {

// For example, 406 x 2000 is limited by its width, 406 / 812 = 0.5, and 1920 x 1080 by its height,
// since 1080 / 568 ≈ 1.90 is below 1920 / 812 ≈ 2.36.
struct FitCase {
  int client_width;
  int client_height;
  double zoom;

  friend void PrintTo(const FitCase& c, std::ostream* out) {
    *out << c.client_width << "x" << c.client_height;
  }
};

class FitTest : public ::testing::TestWithParam<FitCase> {};

// The menu's design area is 12180 x 8520 twips: 812 x 568 pixels at 100 %.
TEST_P(FitTest, ScalesUniformlyToTheLargestSizeThatFits) {
  const DesignScale scale(12180, 8520, GetParam().client_width, GetParam().client_height);
  EXPECT_NEAR(scale.zoom(), GetParam().zoom, 1e-9);
  EXPECT_LE(scale.to_pixels(12180), GetParam().client_width);
  EXPECT_LE(scale.to_pixels(8520), GetParam().client_height);
}

INSTANTIATE_TEST_SUITE_P(Clients, FitTest,
                         ::testing::Values(FitCase{812, 568, 1.0}, FitCase{1624, 1136, 2.0},
                                           FitCase{406, 2000, 0.5}, FitCase{4000, 284, 0.5},
                                           FitCase{1920, 1080, 1080.0 / 568.0}),
                         [](const ::testing::TestParamInfo<FitCase>& info) {
                           return std::to_string(info.param.client_width) + "x" +
                                  std::to_string(info.param.client_height);
                         });

TEST(DesignScaleTest, NeighboursShareTheirEdgesWithoutGaps) {
  const DesignScale scale(15240, 8805, 1366, 700);
  // Number panels: 405 wide every 420 twips; letters then numbers side by side.
  const PixelRect letter = scale.to_pixels(forms::Bounds{2460, 2970, 780, 345});
  const PixelRect number = scale.to_pixels(forms::Bounds{3240, 2970, 405, 345});
  // The letter ends at twip 3240, where the number begins, so both rectangles must round that
  // shared edge to the same pixel.
  EXPECT_EQ(letter.left + letter.width, number.left);
}

TEST(DesignScaleTest, FontsScaleWithTheLayout) {
  const DesignScale normal(12180, 8520, 812, 568);
  const DesignScale double_size(12180, 8520, 1624, 1136);
  // 12 pt is 16 pixels at 100 %, and even a tenth of a point still gives one pixel.
  EXPECT_EQ(normal.font_pixels(12), 16);
  EXPECT_EQ(double_size.font_pixels(12), 32);
  EXPECT_EQ(normal.font_pixels(0.1), 1);
}

TEST(DesignScaleTest, TwipsAndPixelsConvertBothWays) {
  const DesignScale scale(12180, 8520, 812, 568);
  // 1500 twips / 15 = 100 pixels, and 100 pixels convert back to exactly 1500 twips.
  EXPECT_EQ(scale.to_pixels(1500), 100);
  EXPECT_DOUBLE_EQ(scale.to_twips(100), 1500);
}

}  // namespace
}  // namespace platform::qt
