#include "game/play/call_marking.h"

#include <initializer_list>

namespace callora {
namespace {

constexpr SquareMask squares(std::initializer_list<int> list) {
  SquareMask mask = 0;
  for (const int square : list) mask |= square_bit(square);
  return mask;
}

constexpr SquareMask column_squares(int column) {
  return 0x1Fu << (column * 5);
}

constexpr std::array<SquareMask, 5> kWholeColumns = {
    column_squares(0), column_squares(1), column_squares(2), column_squares(3), column_squares(4)};

// The ten pattern games' variants: the squares each compares per column of the called number.
constexpr CallMarking kSmallPictureFrameMarking{
    "EnterNumberSmallPictureFrame",
    {0, squares({7, 8, 9}), squares({12, 14}), squares({17, 18, 19}), 0}};
constexpr CallMarking kLucky7Marking{
    "EnterNumberLucky7",
    {squares({1, 5}), squares({6, 9}), squares({11}), squares({16, 17}), squares({21})}};
constexpr CallMarking kLargeCrossMarking{
    "EnterNumberLargeCross",
    {squares({3}), squares({8}), squares({11, 12, 13, 14, 15}), squares({18}), squares({23})},
    true,
    false,
    true};
constexpr CallMarking kLargePictureFrameBingoMarking{
    "EnterNumberLargePictureFrameBingo",
    {column_squares(0), squares({6, 10}), squares({11, 15}), squares({16, 20}), column_squares(4)}};
constexpr CallMarking kLetterXMarking{
    "EnterNumberLetterX",
    {squares({1, 5}), squares({7, 9}), 0, squares({17, 19}), squares({21, 25})},
    true,
    false,
    true};
constexpr CallMarking kFieldGoalMarking{
    "EnterNumberFieldGoal",
    {squares({1, 2, 3}), squares({8}), squares({14, 15}), squares({18}), squares({21, 22, 23})}};
constexpr CallMarking kLargeDiamondMarking{
    "EnterNumberLargeDiamond",
    {squares({3}), squares({7, 9}), squares({11, 15}), squares({17, 19}), squares({23})}};
constexpr CallMarking kDoublePostageStampMarking{
    "EnterNumberDoublePostageStamp",
    {squares({1, 2, 4, 5}), squares({6, 7, 9, 10}), 0, squares({16, 17, 19, 20}),
     squares({21, 22, 24, 25})},
    false,
    true,
    false};
constexpr CallMarking kLayerCakeMarking{"EnterNumberLayerCake",
                                        {squares({1, 3, 5}), squares({6, 8, 10}), squares({11, 15}),
                                         squares({16, 18, 20}), squares({21, 23, 25})},
                                        true,
                                        false,
                                        true};
constexpr CallMarking kKiteWithTailMarking{"EnterNumberKiteWithTail",
                                           {squares({1, 2, 4, 5}), squares({6, 7, 9, 10}), 0,
                                            squares({16, 17, 19, 20}), squares({21, 22, 24, 25})}};

constexpr CallMarking kGeneralMarking{"", kWholeColumns, true, false, false};
// The general marking of the games whose centre a call leaves alone.
constexpr CallMarking kGeneralMarkingFreeCentreUntouched{"", kWholeColumns, false, false, false};

}  // namespace

const CallMarking& call_marking_for(GameMarking marking) {
  switch (marking) {
    case GameMarking::general:
      return kGeneralMarking;
    case GameMarking::general_centre_untouched:
      return kGeneralMarkingFreeCentreUntouched;
    case GameMarking::small_picture_frame:
      return kSmallPictureFrameMarking;
    case GameMarking::lucky7:
      return kLucky7Marking;
    case GameMarking::large_cross:
      return kLargeCrossMarking;
    case GameMarking::large_picture_frame_bingo:
      return kLargePictureFrameBingoMarking;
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

const CallMarking& call_marking_for(std::string_view game_key) {
  return call_marking_for(game_row(game_key).marking);
}

void MarkCalledNumber(CardTables& cards, int number, const CallMarking& marking) {
  if (number < 1 || number > 75) return;
  const int column = column_of_number(number);
  const SquareMask looked_at = marking.squares_by_column[column];
  const int first_square = column * 5 + 1;
  const SquareMask centre = marking.cover_centre ? square_bit(kCentreSquare) : 0;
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

void ClearCentres(CardTables& cards) {
  const int last_card = cards.in_play();
  for (int card = 1; card <= last_card; ++card) {
    cards.set_covered_mask(card, cards.covered_mask(card) & ~square_bit(kCentreSquare));
  }
}

void CoverCentres(CardTables& cards) {
  const int last_card = cards.in_play();
  for (int card = 1; card <= last_card; ++card) {
    cards.set_covered_mask(card, cards.covered_mask(card) | square_bit(kCentreSquare));
  }
}

}  // namespace callora
