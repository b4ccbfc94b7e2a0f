#include "game/play/call_marking.h"

#include <algorithm>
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

struct KeyedMarking {
  std::string_view game_key;
  CallMarking marking;
};

// The ten pattern games: the squares each compares per column of the called number.
constexpr std::array<KeyedMarking, 10> kPatternMarkings = {{
    {"SmallPictureFrame",
     {"EnterNumberSmallPictureFrame",
      {0, squares({7, 8, 9}), squares({12, 14}), squares({17, 18, 19}), 0}}},
    {"Lucky7",
     {"EnterNumberLucky7",
      {squares({1, 5}), squares({6, 9}), squares({11}), squares({16, 17}), squares({21})}}},
    {"LargeCross",
     {"EnterNumberLargeCross",
      {squares({3}), squares({8}), squares({11, 12, 13, 14, 15}), squares({18}), squares({23})},
      true,
      false,
      true}},
    {"LargePictureFrameBingo",
     {"EnterNumberLargePictureFrameBingo",
      {column_squares(0), squares({6, 10}), squares({11, 15}), squares({16, 20}),
       column_squares(4)}}},
    {"LetterX",
     {"EnterNumberLetterX",
      {squares({1, 5}), squares({7, 9}), 0, squares({17, 19}), squares({21, 25})},
      true,
      false,
      true}},
    {"FieldGoal",
     {"EnterNumberFieldGoal",
      {squares({1, 2, 3}), squares({8}), squares({14, 15}), squares({18}), squares({21, 22, 23})}}},
    {"LargeDiamond",
     {"EnterNumberLargeDiamond",
      {squares({3}), squares({7, 9}), squares({11, 15}), squares({17, 19}), squares({23})}}},
    {"DoublePostageStamp",
     {"EnterNumberDoublePostageStamp",
      {squares({1, 2, 4, 5}), squares({6, 7, 9, 10}), 0, squares({16, 17, 19, 20}),
       squares({21, 22, 24, 25})},
      false,
      true,
      false}},
    {"LayerCake",
     {"EnterNumberLayerCake",
      {squares({1, 3, 5}), squares({6, 8, 10}), squares({11, 15}), squares({16, 18, 20}),
       squares({21, 23, 25})},
      true,
      false,
      true}},
    {"KiteWithTail",
     {"EnterNumberKiteWithTail",
      {squares({1, 2, 4, 5}), squares({6, 7, 9, 10}), 0, squares({16, 17, 19, 20}),
       squares({21, 22, 24, 25})}}},
}};

constexpr CallMarking kGeneralMarking{"", kWholeColumns, true, false, false};
// The two general-marking games whose centre a call leaves alone.
constexpr CallMarking kGeneralMarkingFreeCentreUntouched{"", kWholeColumns, false, false, false};

}  // namespace

const CallMarking& call_marking_for(std::string_view game_key) {
  for (const KeyedMarking& keyed : kPatternMarkings) {
    if (keyed.game_key == game_key) return keyed.marking;
  }
  if (game_key == "OldFashionedB&O" || game_key == "SingleHardway") {
    return kGeneralMarkingFreeCentreUntouched;
  }
  return kGeneralMarking;
}

void MarkCalledNumber(CardTables& cards, int cards_in_play, int number,
                      const CallMarking& marking) {
  if (number < 1 || number > 75) return;
  const int column = column_of_number(number);
  const SquareMask looked_at = marking.squares_by_column[column];
  const int first_square = column * 5 + 1;
  const SquareMask centre = marking.cover_centre ? square_bit(kCentreSquare) : 0;
  const int last_card = std::min(cards_in_play, cards.card_capacity());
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

void ClearCentres(CardTables& cards, int cards_in_play) {
  const int last_card = std::min(cards_in_play, cards.card_capacity());
  for (int card = 1; card <= last_card; ++card) {
    cards.set_covered_mask(card, cards.covered_mask(card) & ~square_bit(kCentreSquare));
  }
}

void CoverCentres(CardTables& cards, int cards_in_play) {
  const int last_card = std::min(cards_in_play, cards.card_capacity());
  for (int card = 1; card <= last_card; ++card) {
    cards.set_covered_mask(card, cards.covered_mask(card) | square_bit(kCentreSquare));
  }
}

}  // namespace callora
