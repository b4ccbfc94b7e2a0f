// A repaint region built in one go from its rectangles covers exactly their pixels, in the bands
// Qt itself would make of them.
#include <gtest/gtest.h>

#include <QRect>
#include <QRegion>
#include <random>
#include <string>
#include <vector>

#include "platform/qt/repaint_region.h"

namespace platform::qt {
namespace {

// The reference: QRegion itself unites the rectangles one at a time.
QRegion united(const std::vector<QRect>& rects) {
  QRegion region;
  for (const QRect& rect : rects) region += rect;
  return region;
}

// An empty symmetric difference means both regions cover the same pixels; equal rectangle counts
// then mean region_of cut them into the same bands as Qt, and the bounding rectangles must agree
// as well.
void expect_same(const std::vector<QRect>& rects, const std::string& what) {
  const QRegion expected = united(rects);
  const QRegion built = region_of(rects);
  EXPECT_TRUE((built ^ expected).isEmpty()) << what;
  EXPECT_EQ(built.rectCount(), expected.rectCount()) << what;
  EXPECT_EQ(built.boundingRect(), expected.boundingRect()) << what;
}

TEST(RegionOfTest, ShapesThatMakeOrMergeBands) {
  struct Case {
    std::string what;
    std::vector<QRect> rects;
  };
  // Each case either adds a band, splits one, or touches another so that the two should merge; the
  // empty rectangle must add nothing.
  const std::vector<Case> cases = {
      {"nothing", {}},
      {"an empty rectangle", {QRect(5, 5, 0, 10)}},
      {"one", {QRect(10, 20, 30, 40)}},
      {"side by side, touching", {QRect(0, 0, 10, 10), QRect(10, 0, 10, 10)}},
      {"one above the other, touching", {QRect(0, 0, 10, 10), QRect(0, 10, 10, 10)}},
      {"staggered", {QRect(0, 0, 10, 10), QRect(5, 5, 10, 10), QRect(20, 2, 5, 30)}},
      {"one inside another", {QRect(0, 0, 50, 50), QRect(10, 10, 5, 5)}},
      {"a gap between rows", {QRect(0, 0, 10, 10), QRect(0, 20, 10, 10), QRect(30, 0, 5, 30)}},
      {"a grid of squares",
       [] {
         std::vector<QRect> grid;
         for (int row = 0; row < 5; ++row) {
           for (int column = 0; column < 5; ++column) {
             // Squares 46 by 42 on a 47 by 43 pitch leave a one-pixel gap each way, so no two
             // touch.
             grid.emplace_back(100 + column * 47, 200 + row * 43, 46, 42);
           }
         }
         return grid;
       }()},
  };
  for (const Case& each : cases) expect_same(each.rects, each.what);
}

TEST(RegionOfTest, RandomRectanglesCoverTheirPixels) {
  // A fixed seed replays the same 200 trials on every run; extents from 0 let empty rectangles mix
  // with the rest.
  std::mt19937 random(2026);
  std::uniform_int_distribution<int> place(0, 300);
  std::uniform_int_distribution<int> extent(0, 80);
  std::uniform_int_distribution<int> count(1, 60);
  for (int trial = 0; trial < 200; ++trial) {
    std::vector<QRect> rects(static_cast<std::size_t>(count(random)));
    for (QRect& rect : rects)
      rect = QRect(place(random), place(random), extent(random), extent(random));
    expect_same(rects, "trial " + std::to_string(trial));
  }
}

}  // namespace
}  // namespace platform::qt
