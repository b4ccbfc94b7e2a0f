/*
 * Turns a called number into covered squares on every card in play, with a per-game rule for which
 * squares may be covered. call_marking_for maps the game table's marking kind to one of twelve
 * constant CallMarking values, ten of them for pattern games. mark_called_number then looks only
 * at the called number's column, and within it only at the squares that marking compares. It ORs
 * the matches, plus the centre bit when the marking asks, into each card's covered mask. Marking
 * only ever adds covers; clear_centres is the one routine here that takes a cover away.
 */
#include "game/play/call_marking.h"

#include "game/state/game_shapes.h"

namespace callora {
namespace {

// The ten pattern games' markings: the squares of the game's named shape that a call compares.
constexpr CallMarking kSmallPictureFrameMarking{.compared = kSmallPictureFrame};
// Taking kCentreBit out of the compared squares means a call never covers the centre by matching
// its stored number; the centre is then covered only through covers_centre or cover_centres.
constexpr CallMarking kLucky7Marking{.compared = kLucky7 & ~kCentreBit};
constexpr CallMarking kLargeCrossMarking{
    .compared = kLargeCross, .covers_centre = true, .repaints_after_analysis = true};
constexpr CallMarking kLargePictureFrameMarking{.compared = kLargePictureFrame};
constexpr CallMarking kLetterXMarking{
    .compared = kLetterX & ~kCentreBit, .covers_centre = true, .repaints_after_analysis = true};
constexpr CallMarking kFieldGoalMarking{.compared = kFieldGoal & ~kCentreBit};
constexpr CallMarking kLargeDiamondMarking{.compared = kLargeDiamond};
// The stamps are merged into one mask, so a call covers a matching square of any stamp; the
// centres these cover are cleared again after the analysis.
constexpr CallMarking kDoublePostageStampMarking{.compared = union_of(kDoublePostageStamps),
                                                 .clears_centres_after_analysis = true};
constexpr CallMarking kLayerCakeMarking{
    .compared = kLayerCake & ~kCentreBit, .covers_centre = true, .repaints_after_analysis = true};
// Any of the four kites, the centre left out.
constexpr CallMarking kKiteWithTailMarking{
    .compared =
        (kite_squares(1) | kite_squares(5) | kite_squares(21) | kite_squares(25)) & ~kCentreBit};

// Because the centre bit alone makes the OR non-zero, this marking covers every card's centre on
// each call, even a call that matches no square on that card.
constexpr CallMarking kGeneralMarking{.covers_centre = true};
// The general marking of the games whose centre a call leaves alone.
constexpr CallMarking kGeneralMarkingCentreUntouched{};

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
  // Reached only for a value outside the enumerators, which falls back to the general marking.
  return kGeneralMarking;
}

void mark_called_number(CardTables& cards, int number, const CallMarking& marking) {
  // A number outside 1 to 75, such as 0 from an empty draw, marks nothing, not even the centres.
  if (number < 1 || number > kNumbers) return;
  const int column = column_of_number(number);
  // Only the called number's column is searched: for a pattern game, a column holding none of the
  // pattern's squares gives an empty mask, so the call covers nothing there.
  const SquareMask looked_at = marking.compared & column_squares(column);
  // The five squares of a column are numbered in one run starting at square_at(column, 0), so the
  // loop walks exactly that column.
  const int first_square = square_at(column, 0);
  const SquareMask centre = marking.covers_centre ? kCentreBit : 0;
  const int last_card = cards.in_play();
  for (int card = 1; card <= last_card; ++card) {
    const CardTables::CardRow& numbers = cards.numbers_of(card);
    SquareMask hits = 0;
    for (int square = first_square; square < first_square + 5; ++square) {
      if (has_square(looked_at, square) && numbers[square] == number) {
        hits |= square_bit(square);
      }
    }
    // The mask is written only when there is something to add; OR keeps every earlier cover.
    if ((hits | centre) != 0)
      cards.set_covered_mask(card, cards.covered_mask(card) | hits | centre);
  }
}

// Only cards 1 to in_play are touched; cards beyond them keep their centre bits.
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
