#pragma once

#include <string_view>

#include "platform/forms/color.h"

namespace callora {

using platform::forms::Color;

// The few things of the board window that the analyses, the win highlighting and the preview
// change. The board window implements them; tests record them. Keeping the game's logic behind
// these lets it run and be tested without any window.

// What an analysis writes: the status lines and the colours of the displayed free squares.
class AnalysisSurface {
 public:
  virtual ~AnalysisSurface() = default;
  // `Text2` to `Text5`: line is 2, 3, 4 or 5.
  virtual void set_status_text(int line, std::string_view text) = 0;
  virtual void TurnOnFree() = 0;
  virtual void TurnOffFree() = 0;
};

// The squares of the ten display slots: slot 1..10 is `BingoCard1`..`BingoCard10`, square 1..25.
class SlotSurface {
 public:
  virtual ~SlotSurface() = default;
  virtual void set_square_colors(int slot, int square, Color fore, Color back) = 0;
};

// The 25 squares `BingoCombinations`(1..25) of the pattern preview.
class PreviewSurface {
 public:
  virtual ~PreviewSurface() = default;
  virtual void set_preview_square_back_color(int square, Color back) = 0;
};

}  // namespace callora
