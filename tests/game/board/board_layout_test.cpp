// The board's controls stand where the design puts them, with its colours and fonts.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/board_fixture.h"

namespace callora {
namespace {

using platform::forms::Bounds;
using platform::forms::Control;
using platform::forms::ControlKind;
using testing::BoardFixture;

// One expected placement: the control's name, its index in a control array (kNoIndex for a single
// control) and its rectangle measured on the form, not inside its container.
struct PlaceCase {
  const char* name;
  int index;
  Bounds on_form;
};

TEST(BoardLayout, ControlsStandAtTheirDesignPlaces) {
  BoardFixture fixture;
  BoardForm& board = fixture.open(GameId::single_bingo);
  using platform::forms::kNoIndex;
  // Number panels step 420 twips per column and 360 per row: BingoNumbers15 sits at 3240 + 420 ×
  // 14 = 9120, and BingoNumbers75, four rows down, at top 2970 + 4 × 360 = 4410.
  const PlaceCase cases[] = {
      {"BingoNumbers1", kNoIndex, {3240, 2970, 405, 345}},
      {"BingoNumbers15", kNoIndex, {3240 + 420 * 14, 2970, 405, 345}},
      {"BingoNumbers16", kNoIndex, {3240, 3330, 405, 345}},
      {"BingoNumbers75", kNoIndex, {9120, 4410, 405, 345}},
      {"Bingo_O", kNoIndex, {2460, 4410, 765, 345}},
      {"BingoNumbersBackColor", kNoIndex, {2460, 2970, 7065, 1815}},
      {"WildNumber", kNoIndex, {2460, 5070, 1410, 345}},
      {"NumberCards", kNoIndex, {3870, 5070, 1545, 345}},
      {"NumberPlayers", 1, {5430, 5070, 1485, 345}},
      {"NumbersCalled", kNoIndex, {6930, 5070, 1410, 345}},
      {"CompGenNo", kNoIndex, {8340, 5070, 1170, 345}},
      {"NumberofCards", kNoIndex, {4290, 5370, 825, 2790}},
      {"NumberofPlayers", kNoIndex, {5820, 5370, 735, 2790}},
      {"Text1", kNoIndex, {2460, 4740, 7065, 315}},
      {"Text5", kNoIndex, {9660, 2970 + 630, 2265, 225}},
      {"ShowGeneratedNumber", kNoIndex, {9660, 2970 + 870, 2265, 1305}},
      {"Text7", kNoIndex, {9690, 2970 + 2160, 2235, 285}},
      {"BingoWord", 4, {9660, 120, 2265, 2775}},
      {"BingoWord", 5, {60, 5520, 2265, 2775}},
      {"BingoWord", 9, {9690, 5520, 2265, 2775}},
      {"BingoCard6", 25, {60 + 1800, 5520 + 360 + 1680, 435, 405}},
      {"BingoCard1", 1, {60, 120 + 360, 435, 405}},
      {"BingoCaption1", 49, {9690 + 1800, 5520, 465, 375}},
      {"BingoCaption1", 0, {60, 120, 435, 375}},
      {"PlayerNumber", 3, {7260, 120 + 2460, 1275, 315}},
      {"BingoCombinations", 25, {60 + 1800, 3000 + 1560, 435, 375}},
      {"PossibleCombinations", kNoIndex, {60, 3000 + 1950, 2265, 465}},
      {"ReturnMain", kNoIndex, {5040, 3270, 1965, 1455}},
      {"TotalNumbersCalledEnd", kNoIndex, {7440, 3360, 3015, 1185}},
      {"LastNumberCalled", kNoIndex, {1740, 3360, 2775, 1095}},
  };
  // ASSERT ends the test at the first control not found, because the next line would dereference a
  // null pointer.
  for (const PlaceCase& place : cases) {
    const Control* control = board.find(place.name, place.index);
    ASSERT_NE(control, nullptr) << place.name << "(" << place.index << ")";
    EXPECT_EQ(control->bounds_on_form(), place.on_form) << place.name << "(" << place.index << ")";
  }
}

// bounds() is relative to the container, so each control is checked against its container's width
// and height, or against the 15240 by 8805 design area when it has none.
TEST(BoardLayout, EveryControlLiesInsideItsContainerAndTheDesignArea) {
  BoardFixture fixture;
  BoardForm& board = fixture.open(GameId::single_bingo);
  EXPECT_EQ(board.design_width(), 15240);
  EXPECT_EQ(board.design_height(), 8805);
  for (const auto& control : board.controls()) {
    // Menu items are left out of this check.
    if (control->kind() == ControlKind::menu_item) continue;
    const Bounds& own = control->bounds();
    const int outer_width =
        control->container() ? control->container()->width() : board.design_width();
    const int outer_height =
        control->container() ? control->container()->height() : board.design_height();
    EXPECT_GE(own.left, 0) << control->name() << "(" << control->index() << ")";
    EXPECT_GE(own.top, 0) << control->name();
    // A control exactly filling its container passes, since left + width may equal the outer
    // width.
    EXPECT_LE(own.left + own.width, outer_width)
        << control->name() << "(" << control->index() << ")";
    EXPECT_LE(own.top + own.height, outer_height)
        << control->name() << "(" << control->index() << ")";
  }
}

TEST(BoardLayout, ColoursAndFontsOfTheDesign) {
  BoardFixture fixture;
  BoardForm& board = fixture.open(GameId::single_bingo);
  EXPECT_EQ(board.back_color(), 0xFFFF80u);
  EXPECT_EQ(board.font().name, "MS Sans Serif");
  EXPECT_EQ(board.font().size, 12);

  // Each block of 15 numbers shares one colour: (number - 1) / 15 sends 1–15 to 0 and 16–30 to 1,
  // so 31 gives 30 / 15 = 2, the third colour, and 75 gives 4.
  const Color columns[] = {0x0080FF, 0xFF80FF, 0x80FF80, 0x8080FF, 0x00FFFF};
  for (int number = 1; number <= 75; ++number) {
    EXPECT_EQ(board.BingoNumbers[number]->back_color(), columns[(number - 1) / 15]) << number;
  }
  const BoardForm::Panel3D* letters[] = {board.Bingo_B, board.Bingo_I, board.Bingo_N, board.Bingo_G,
                                         board.Bingo_O};
  // Letter row r takes the colour of number block r, and BingoCaption1 entries 45 to 49 carry the
  // same colours with the letters B, I, N, G, O as captions.
  for (int row = 0; row < 5; ++row) {
    EXPECT_EQ(letters[row]->back_color(), columns[row]);
    EXPECT_EQ(letters[row]->fore_color(), 0x000000u);
    EXPECT_EQ(letters[row]->font().name, "Arial");
    EXPECT_EQ(letters[row]->font().size, 12.75);
    // The cast matches the array's std::size_t index; 45 + row runs from 45 to 49.
    EXPECT_EQ(board.BingoCaption1[static_cast<std::size_t>(45 + row)]->back_color(), columns[row]);
    EXPECT_EQ(board.BingoCaption1[static_cast<std::size_t>(45 + row)]->caption(),
              std::string(1, "BINGO"[row]));
  }
  EXPECT_EQ(board.ShowGeneratedNumber->font().name, "Times New Roman");
  EXPECT_EQ(board.ShowGeneratedNumber->font().size, 47.25);
  EXPECT_FALSE(board.ShowGeneratedNumber->font().bold);
  EXPECT_EQ(board.ShowGeneratedNumber->fore_color(), 0x80FFFFu);
  EXPECT_EQ(board.ShowGeneratedNumber->back_color(), 0xFFC0C0u);
  EXPECT_TRUE(board.ReturnMain->font().italic);
  EXPECT_EQ(board.ReturnMain->back_color(), 0x0000C0u);
  // Square 13 is the centre of the 5 by 5 grid, the only square captioned FREE; square 12 beside
  // it is blank.
  EXPECT_EQ(board.BingoCombinations[13]->caption(), "FREE");
  EXPECT_FALSE(board.BingoCombinations[13]->font().bold);
  EXPECT_EQ(board.BingoCombinations[12]->caption(), "");
  EXPECT_FALSE(board.BingoCombinations[1]->enabled());
  EXPECT_EQ(board.NumberCards->font(), (platform::forms::Font{"MS Sans Serif", 8.25, true, false}));
  EXPECT_FALSE(board.NumberofCards->font().bold);
}

TEST(BoardLayout, MenusCarryTheirCaptions) {
  BoardFixture fixture;
  BoardForm& board = fixture.open(GameId::single_bingo);
  // ASSERT guards the three indexed reads below from running past a shorter menu bar.
  ASSERT_EQ(board.menu_bar().size(), 3u);
  EXPECT_EQ(board.menu_bar()[0]->caption(), "File");
  EXPECT_EQ(board.menu_bar()[1]->caption(), "Options");
  EXPECT_EQ(board.menu_bar()[2]->caption(), "Window");
  EXPECT_TRUE(board.Window->items().empty());
  EXPECT_EQ(board.End_Form->caption(), "Return to Main Menu");
  // ASSERT on the File menu's eight items comes first, so a wrong item count stops this test
  // before the point-size items are read.
  ASSERT_EQ(board.BingoCardNumbers->items().size(), 8u);
  EXPECT_EQ(board.TenPoint->caption(), "10 Point ");
  EXPECT_EQ(board.ThirteenPoint->caption(), "13 Point  (Default)");
}

}  // namespace
}  // namespace callora
