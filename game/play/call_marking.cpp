#include "game/play/call_marking.h"

#include "game/state/card_shapes.h"

namespace callora {
namespace {

// The ten pattern games' markings: the squares each compares, in the shapes' own words where
// the pattern is made of them.
constexpr CallMarking kSmallPictureFrameMarking{.compared = kInnerBlock & ~kCentreBit};
constexpr CallMarking kLucky7Marking{.compared = (row_squares(0) | kRisingDiagonal) & ~kCentreBit};
constexpr CallMarking kLargeCrossMarking{.compared = column_squares(2) | row_squares(2),
                                         .covers_centre = true,
                                         .repaints_after_analysis = true};
constexpr CallMarking kLargePictureFrameMarking{.compared = kAllSquares & ~kInnerBlock};
constexpr CallMarking kLetterXMarking{
    .compared = (kFallingDiagonal | kRisingDiagonal) & ~kCentreBit,
    .covers_centre = true,
    .repaints_after_analysis = true};
constexpr CallMarking kFieldGoalMarking{.compared =
                                            squares_mask({1, 2, 3, 8, 14, 15, 18, 21, 22, 23})};
constexpr CallMarking kLargeDiamondMarking{.compared = squares_mask({3, 7, 9, 11, 15, 17, 19, 23})};
constexpr SquareMask kFourStamps =
    kTopLeftStamp | kBottomLeftStamp | kTopRightStamp | kBottomRightStamp;
constexpr CallMarking kDoublePostageStampMarking{.compared = kFourStamps,
                                                 .clears_centres_after_analysis = true};
constexpr CallMarking kLayerCakeMarking{
    .compared = (row_squares(0) | row_squares(2) | row_squares(4)) & ~kCentreBit,
    .covers_centre = true,
    .repaints_after_analysis = true};
constexpr CallMarking kKiteWithTailMarking{.compared = kFourStamps};

constexpr CallMarking kGeneralMarking{.covers_centre = true};
// The general marking of the games whose centre a call leaves alone.
constexpr CallMarking kGeneralMarkingCentreUntouched{};

// What each pattern compares, square by square.
static_assert(kSmallPictureFrameMarking.compared == squares_mask({7, 8, 9, 12, 14, 17, 18, 19}));
static_assert(kLucky7Marking.compared == squares_mask({1, 5, 6, 9, 11, 16, 17, 21}));
static_assert(kLargeCrossMarking.compared == squares_mask({3, 8, 11, 12, 13, 14, 15, 18, 23}));
static_assert(kLargePictureFrameMarking.compared ==
              squares_mask({1, 2, 3, 4, 5, 6, 10, 11, 15, 16, 20, 21, 22, 23, 24, 25}));
static_assert(kLetterXMarking.compared == squares_mask({1, 5, 7, 9, 17, 19, 21, 25}));
static_assert(kFourStamps ==
              squares_mask({1, 2, 4, 5, 6, 7, 9, 10, 16, 17, 19, 20, 21, 22, 24, 25}));
static_assert(kLayerCakeMarking.compared ==
              squares_mask({1, 3, 5, 6, 8, 10, 11, 15, 16, 18, 20, 21, 23, 25}));

}  // namespace

const CallMarking& call_marking_for(GameMarking marking) {
  switch (marking) {
    case GameMarking::general:
      return kGeneralMarking;
    case GameMarking::general_centre_untouched:
      return kGeneralMarkingCentreUntouched;
    case GameMarking::small_picture_frame:
      return kSmallPictureFrameMarking;
    case GameMarking::lucky7:
      return kLucky7Marking;
    case GameMarking::large_cross:
      return kLargeCrossMarking;
    case GameMarking::large_picture_frame:
      return kLargePictureFrameMarking;
    case GameMarking::letter_x:
      return kLetterXMarking;
    case GameMarking::field_goal:
      return kFieldGoalMarking;
    case GameMarking::large_diamond:
      return kLargeDiamondMarking;
    case GameMarking::double_postage_stamp:
      return kDoublePostageStampMarking;
    case GameMarking::layer_cake:
      return kLayerCakeMarking;
    case GameMarking::kite_with_tail:
      return kKiteWithTailMarking;
  }
  return kGeneralMarking;
}

void mark_called_number(CardTables& cards, int number, const CallMarking& marking) {
  if (number < 1 || number > 75) return;
  const int column = column_of_number(number);
  const SquareMask looked_at = marking.compared & column_squares(column);
  const int first_square = square_at(column, 0);
  const SquareMask centre = marking.covers_centre ? kCentreBit : 0;
  const int last_card = cards.in_play();
  for (int card = 1; card <= last_card; ++card) {
    const CardTables::CardRow& numbers = cards.numbers_of(card);
    SquareMask hits = 0;
    for (int square = first_square; square < first_square + 5; ++square) {
      if ((looked_at & square_bit(square)) != 0 && numbers[square] == number) {
        hits |= square_bit(square);
      }
    }
    if ((hits | centre) != 0)
      cards.set_covered_mask(card, cards.covered_mask(card) | hits | centre);
  }
}

void clear_centres(CardTables& cards) {
  const int last_card = cards.in_play();
  for (int card = 1; card <= last_card; ++card) {
    cards.set_covered_mask(card, cards.covered_mask(card) & ~kCentreBit);
  }
}

void cover_centres(CardTables& cards) {
  const int last_card = cards.in_play();
  for (int card = 1; card <= last_card; ++card) {
    cards.set_covered_mask(card, cards.covered_mask(card) | kCentreBit);
  }
}

}  // namespace callora
