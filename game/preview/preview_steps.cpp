/*
 * Computes, for each preview, the shape a step shows and the step that follows, reading the tables
 * of preview_shapes.h through `shape_at` and moving counters on through `next_in_cycle`. Nothing
 * here keeps state: each Shape function reads the counters, and each Next function returns the
 * counters to store for the next tick.
 */
#include "game/preview/preview_steps.h"

namespace callora::preview {
namespace {

// Entry `step` of a table whose steps count from 1; the empty shape outside it.
SquareMask shape_at(std::span<const SquareMask> table, int step) {
  // A step of 0, a negative step or one past the end gives the empty mask, so a Las Vegas stamp or
  // line of 0 adds nothing.
  if (step < 1 || static_cast<std::size_t>(step) > table.size()) return 0;
  return table[static_cast<std::size_t>(step) - 1];
}

// step + 1, and `restart` once that passes `last`.
constexpr int next_in_cycle(int step, int last, int restart) {
  // For example, next_in_cycle(1, 2, 1) gives 2 and next_in_cycle(2, 2, 1) gives 1.
  return step + 1 > last ? restart : step + 1;
}

constexpr int kDoubleLineSteps = static_cast<int>(kDoubleLineShapes.size());
// Reno's restart skips steps 1 to 12, the line-plus-corners shapes.
constexpr int kFirstRenoStep = 13;
constexpr int kThreeLineSteps = static_cast<int>(kThreeLineShapes.size());
constexpr int kStamps = static_cast<int>(kCornerStamps.size());

}  // namespace

SquareMask BlinkingPreviewShape(const BlinkingPreview& preview, int step) {
  // Even phase shows the shape on steps 0 and 2; odd phase shows it on step 1 only, and a stray
  // step 2 there shows nothing and leads back to 0.
  const bool shows_shape = preview.phase == BlinkPhase::even ? step % 2 == 0 : step == 1;
  if (shows_shape) return preview.shape;
  return preview.centre_stays_on ? square_bit(kCentreSquare) : 0;
}

int BlinkingPreviewNext(const BlinkingPreview& preview, int step) {
  // Even phase runs 0, 1, 2, 1, 2, ...; odd phase 0, 1, 0, 1, ...
  return preview.phase == BlinkPhase::even ? next_in_cycle(step, 2, 1) : next_in_cycle(step, 1, 0);
}

SquareMask SteppingPreviewShape(SteppingPreview preview, int step) {
  return shape_at(preview, step);
}

int SteppingPreviewNext(SteppingPreview preview, int step) {
  return next_in_cycle(step, static_cast<int>(preview.size()), 1);
}

SquareMask DoubleBingoPreviewShape(int step) {
  return shape_at(kDoubleLineShapes, step);
}

int DoubleBingoPreviewNext(int step, GamePreview preview) {
  // Step 0 still goes to 1 for Reno, so steps 1 to 12 show once before the cycle of 13 to 78.
  return next_in_cycle(step, kDoubleLineSteps, preview == GamePreview::reno ? kFirstRenoStep : 1);
}

SquareMask LasVegasPreviewShape(int step, int stamp) {
  return shape_at(kCornerStamps, stamp) | shape_at(kLineSquares, step);
}

LasVegasStep LasVegasPreviewNext(int step, int stamp) {
  const int lines = static_cast<int>(kLineSquares.size());
  if (step + 1 <= lines) return {step + 1, stamp};
  return {1, next_in_cycle(stamp, kStamps, 1)};
}

SquareMask CrazyRenoPreviewShape(int step) {
  return shape_at(kThreeLineShapes, step);
}

int CrazyRenoPreviewNext(int step) {
  return next_in_cycle(step, kThreeLineSteps, 1);
}

}  // namespace callora::preview
