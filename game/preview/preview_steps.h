#pragma once

#include <span>

#include "game/preview/preview_shapes.h"
#include "game/state/game_table.h"

// The logic of every preview: the shape that a step shows and the step that follows. Pure
// functions of the step counters; a step outside a cycle shows the empty shape, and the next
// step leads back into the cycle.
namespace callora::preview {

SquareMask BlinkingPreviewShape(const BlinkingPreview& preview, int step);
int BlinkingPreviewNext(const BlinkingPreview& preview, int step);

// Steps 1 to n show the list's shapes; step 0 is empty.
using SteppingPreview = std::span<const SquareMask>;
SquareMask SteppingPreviewShape(SteppingPreview preview, int step);
int SteppingPreviewNext(SteppingPreview preview, int step);

// Steps 1 to 78 of the double-line table; Reno's preview (`GamePreview::reno`) cycles through
// steps 13 to 78 only.
SquareMask DoubleBingoPreviewShape(int step);
int DoubleBingoPreviewNext(int step, GamePreview preview);

// The corner stamp `stamp` (1 to 4) with line `step` (1 to 12; 0 adds no line).
struct LasVegasStep {
  int step;
  int stamp;
};
SquareMask LasVegasPreviewShape(int step, int stamp);
LasVegasStep LasVegasPreviewNext(int step, int stamp);

// Steps 1 to 160 of the three-line table.
SquareMask CrazyRenoPreviewShape(int step);
int CrazyRenoPreviewNext(int step);

}  // namespace callora::preview
