#pragma once

#include "game/state/game_shapes.h"

namespace callora {

// The one shape of each fixed-shape game as its analysis counts it: the named shape, the centre
// left out where the game does not count it.

constexpr SquareMask kOldFashionedBOShape = kOldFashionedBO;
constexpr SquareMask kLetterXShape = kLetterX & ~kCentreBit;
constexpr SquareMask kLargeCrossShape = kLargeCross & ~kCentreBit;
constexpr SquareMask kFieldGoalShape = kFieldGoal & ~kCentreBit;
constexpr SquareMask kLucky7Shape = kLucky7;
constexpr SquareMask kLargePictureFrameShape = kLargePictureFrame;
constexpr SquareMask kBlackoutShape = kBlackout;
constexpr SquareMask kLargeDiamondShape = kLargeDiamond;
constexpr SquareMask kSmallPictureFrameShape = kSmallPictureFrame;
constexpr SquareMask kLayerCakeShape = kLayerCake;

}  // namespace callora
