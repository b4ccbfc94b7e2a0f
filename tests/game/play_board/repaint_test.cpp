// The repaint after an analysis, driven with hand-made results: the centre rules of three
// games, the highlighting chosen by the number of winners, more than ten winners, and results
// that point outside the card tables.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/play_fixture.h"

namespace callora {
namespace {

using play_testing::PlayFixture;

// In these tests kBlue marks covered squares and kPaleYellow uncovered ones, while kBlack with
// kWhite text marks highlighted winning squares.
constexpr Color kBlack = 0x000000;
constexpr Color kBlue = 0xFF0000;
constexpr Color kPaleYellow = 0xC0FFFF;
constexpr Color kWhite = 0xFFFFFF;

// Builds a mask from 1-based square numbers. An empty list gives 0, and a repeated square adds its
// bit only once.
SquareMask squares(std::initializer_list<int> list) {
  SquareMask mask = 0;
  for (const int square : list) mask |= square_bit(square);
  return mask;
}

class Repaint : public ::testing::Test {
 protected:
  // A new board of 100 cards and one player, with `winners` winners and cards 1 to 10 shown.
  BoardForm& Deal(const std::string& game, int winners) {
    // Replaces the whole fixture, so each pass of a loop starts from a fresh program. A board
    // taken from an earlier Deal must not be used after this.
    fixture_ = std::make_unique<PlayFixture>();
    BoardForm& board = fixture().deal(game, 0, 0);
    // WinnerCount and TopCards are written directly, with no draw or analysis, so slot n shows
    // card n and the repaint reads these hand-made results.
    fixture().state.WinnerCount = static_cast<std::int16_t>(winners);
    for (int slot = 1; slot <= 10; ++slot) {
      fixture().state.TopCards[slot] = static_cast<std::int16_t>(slot);
    }
    return board;
  }
  Color back(int slot, int square) {
    return fixture().board().BingoCard[slot][square]->back_color();
  }

  Color fore(int slot, int square) {
    return fixture().board().BingoCard[slot][square]->fore_color();
  }
  // The repaint of the game: the small picture frame has its own.
  void RepaintFor(const std::string& game) {
    // The small picture frame has its own repaint, so tests covering both games go through here.
    if (game == "SmallPictureFrame") {
      fixture().play->PrintToScreenSmallPictureFrame();
    } else {
      fixture().play->PrintToScreen();
    }
  }

  // Created at construction, so fixture() is usable before any Deal.
  std::unique_ptr<PlayFixture> fixture_ = std::make_unique<PlayFixture>();
  PlayFixture& fixture() { return *fixture_; }
};

TEST_F(Repaint, FieldGoalShowsTheCentreCoveredWithoutCoveringIt) {
  Deal("FieldGoal", 0);
  // Painting the centre blue with "F" leaves covered(13) at 0 for every shown card, so the paint
  // writes nothing into the cover table.
  fixture().play->PrintToScreen();
  for (int slot = 1; slot <= 10; ++slot) {
    EXPECT_EQ(back(slot, 13), kBlue);
    EXPECT_EQ(fixture().board().BingoCard[slot][13]->caption(), "F");
    EXPECT_EQ(fixture().program.Cards.covered(13, slot), 0);
  }
  EXPECT_EQ(fixture().sounds_asked().back(), "beep");
}

TEST_F(Repaint, KiteWithTailKeepsTheShownCentresCoveredAtAWin) {
  Deal("KiteWithTail", 1);
  fixture().play->PrintToScreen();
  // With one winner, the repaint sets the centre covered only on cards 1 to 10, the shown ones.
  // Card 11 stays 0.
  for (int card = 1; card <= 10; ++card) EXPECT_EQ(fixture().program.Cards.covered(13, card), 1);
  EXPECT_EQ(fixture().program.Cards.covered(13, 11), 0);
  EXPECT_EQ(fixture().sounds_asked().back(), "bingosound");
}

TEST_F(Repaint, SixPackHighlightsSlotPairsByTheNumberOfWinners) {
  // Card 3, in slot 3, holds a complete two-by-three block in the top-left corner.
  const SquareMask block = squares({1, 2, 3, 6, 7, 8});
  for (const auto& [winners, highlighted] :
       std::vector<std::pair<int, bool>>{{2, false}, {3, true}, {4, true}}) {
    Deal("SixPack", winners);
    fixture().program.Cards.set_covered_mask(3, block);
    fixture().play->PrintToScreen();
    // Slot 3's block is highlighted black from 3 winners up, and stays plain blue at 2. Square 4
    // lies outside the block and stays pale yellow either way.
    EXPECT_EQ(back(3, 1), highlighted ? kBlack : kBlue) << winners << " winners";
    EXPECT_EQ(back(3, 4), kPaleYellow);
  }
}

TEST_F(Repaint, SixPackHighlightsEachLaterSlotPairFromItsOwnWinnerCount) {
  const SquareMask block = squares({1, 2, 3, 6, 7, 8});
  struct PairCase {
    int slot;
    int winners;
    bool highlighted;
  };
  // Each odd slot's block turns black once WinnerCount reaches the slot number. For example, slot
  // 5 stays blue at 4 winners and turns black at 5.
  for (const PairCase& pair : std::vector<PairCase>{
           {5, 4, false}, {5, 5, true}, {7, 6, false}, {7, 7, true}, {9, 8, false}, {9, 9, true}}) {
    Deal("SixPack", pair.winners);
    fixture().program.Cards.set_covered_mask(pair.slot, block);
    fixture().play->PrintToScreen();
    EXPECT_EQ(back(pair.slot, 1), pair.highlighted ? kBlack : kBlue)
        << "slot " << pair.slot << ", " << pair.winners << " winners";
  }
}

TEST_F(Repaint, ArrowWinnersHaveTheirWholeArrowHighlighted) {
  // Card 1 holds arrow 1: the rising diagonal D2 (5, 9, 13, 17, 21) with its head in the
  // top-right corner 21, whose arms are 6, 11, 16 along the top row and 22, 23, 24 down column O.
  Deal("Arrow", 1);
  const std::vector<int> arrow = {5, 9, 13, 17, 21, 6, 11, 16, 22, 23, 24};
  SquareMask covered = 0;
  for (const int square : arrow) covered |= square_bit(square);
  fixture().program.Cards.set_covered_mask(1, covered);
  fixture().play->PrintToScreen();
  // All eleven squares of the arrow turn black, while square 1, outside it, keeps the uncovered
  // colour.
  for (const int square : arrow) EXPECT_EQ(back(1, square), kBlack) << square;
  EXPECT_EQ(back(1, 1), kPaleYellow);
}

TEST_F(Repaint, NinePackHighlightsTheSecondFiveSlotsFromSixWinners) {
  const SquareMask block = squares({1, 2, 3, 6, 7, 8, 11, 12, 13});
  for (const auto& [winners, highlighted] :
       std::vector<std::pair<int, bool>>{{5, false}, {6, true}}) {
    Deal("NinePack", winners);
    fixture().program.Cards.set_covered_mask(6, block);
    fixture().play->PrintToScreen();
    // Slot 6 is highlighted at 6 winners but not at 5.
    EXPECT_EQ(back(6, 7), highlighted ? kBlack : kBlue) << winners << " winners";
  }
}

// 15 winners exceed the ten BingoWord frames. All ten are shown and nothing reads past them. Only
// the non-small repaint shows TotalNumbersCalledEnd.
TEST_F(Repaint, FifteenWinnersShowTheTenFramesThatExist) {
  for (const bool small_picture_frame : {false, true}) {
    BoardForm& board = Deal(small_picture_frame ? "SmallPictureFrame" : "SingleBingo", 15);
    if (small_picture_frame) {
      fixture().play->PrintToScreenSmallPictureFrame();
    } else {
      fixture().play->PrintToScreen();
    }
    for (const auto* frame : board.BingoWord) EXPECT_TRUE(frame->visible());
    EXPECT_TRUE(board.Timer5->enabled());
    EXPECT_EQ(board.TotalNumbersCalledEnd->visible(), !small_picture_frame);
    EXPECT_FALSE(board.Frame2->visible());
  }
}

TEST_F(Repaint, ResultsOutsideTheTablesPaintNothingAndNeverFail) {
  BoardForm& board = Deal("KiteWithTail", 0);
  fixture().state.PlayersInPlay = 0;
  // The table holds cards 1 to 200, so 0, -1, 201 and 30000 fall outside it. Slot 5's card 200 is
  // still painted from the table.
  const std::array<int, 10> cards = {0, -1, 201, 30000, 200, 1, 2, 3, 4, 5};
  for (int slot = 1; slot <= 10; ++slot) {
    fixture().state.TopCards[slot] =
        static_cast<std::int16_t>(cards[static_cast<std::size_t>(slot - 1)]);
  }
  const std::string before = board.BingoCard[3][1]->caption();
  fixture().play->PrintToScreen();
  // Captions are written even for a card outside the table. Card[3] is slot 4, showing 30000, and
  // with PlayersInPlay at 0 its owner reads "Player 0".
  EXPECT_EQ(board.Card[3]->caption(), "30000");
  EXPECT_EQ(board.PlayerNumber[3]->caption(), "Player 0");
  // Slot 3 holds card 201, so its squares keep their old captions.
  EXPECT_EQ(board.BingoCard[3][1]->caption(), before);
  EXPECT_EQ(board.BingoCard[5][1]->caption(),
            std::to_string(fixture().program.Cards.number(1, 200)));
  EXPECT_TRUE(board.CompGenNo->enabled());
}

TEST_F(Repaint, TheWinSoundComesBeforeThePaintingAndTheBeepAfterIt) {
  // A square of each repaint's inner block, marked so that its painting shows.
  for (const auto& [game, square] :
       std::vector<std::pair<std::string, int>>{{"SingleBingo", 1}, {"SmallPictureFrame", 7}}) {
    for (const int winners : {1, 0}) {
      BoardForm& board = Deal(game, winners);
      auto* panel = board.BingoCard[1][square];
      panel->set_caption("unpainted");
      board.CompGenNo->set_enabled(false);  // as the draw before the call leaves it
      std::string caption_at_cue;
      bool board_shown_at_cue = false;
      bool draw_enabled_at_cue = true;
      // Records the square caption, the board's visibility and the draw button's state at the
      // moment bingosound or beep is asked for. Any other clip is ignored.
      fixture().sound.on_play = [&](std::string_view clip) {
        if (clip != "bingosound" && clip != "beep") return;
        caption_at_cue = panel->caption();
        board_shown_at_cue = board.Frame2->visible();
        draw_enabled_at_cue = board.CompGenNo->enabled();
      };
      RepaintFor(game);
      const std::string painted = std::to_string(fixture().program.Cards.number(square, 1));
      // With a winner the sound comes before painting, so the caption is still "unpainted".
      // Without one the beep comes after, so the card number is already there.
      EXPECT_EQ(caption_at_cue, winners > 0 ? "unpainted" : painted) << game << winners;
      EXPECT_TRUE(board_shown_at_cue) << game << winners;
      EXPECT_FALSE(draw_enabled_at_cue) << game << winners;  // the hand-back comes last
      EXPECT_TRUE(board.CompGenNo->enabled()) << game << winners;
    }
  }
}

TEST_F(Repaint, WithoutWinnersNoFrameIsShownOrHidden) {
  for (const std::string game : {"SingleBingo", "SmallPictureFrame"}) {
    BoardForm& board = Deal(game, 0);
    // With no winners, a hidden frame stays hidden and no frame is shown, so the repaint leaves
    // the frames alone.
    board.BingoWord[4]->set_visible(false);
    fixture().state.UsedNumbers[9] = 9;
    RepaintFor(game);
    for (std::size_t frame = 0; frame < board.BingoWord.size(); ++frame) {
      EXPECT_EQ(board.BingoWord[frame]->visible(), frame != 4) << game << " frame " << frame;
    }
    EXPECT_TRUE(board.Frame2->visible()) << game;
    EXPECT_FALSE(board.TotalNumbersCalledEnd->visible()) << game;
    EXPECT_FALSE(board.LastNumberCalled->visible()) << game;
    EXPECT_FALSE(board.Timer5->enabled()) << game;
    // UsedNumbers is cleared only on a win, so entry 9 keeps its value here.
    EXPECT_EQ(fixture().state.UsedNumbers[9], 9) << game;
    EXPECT_EQ(fixture().sounds_asked().back(), "beep") << game;
  }
}

TEST_F(Repaint, SmallPictureFrameWinnersKeepThePlainCoveredColours) {
  BoardForm& board = Deal("SmallPictureFrame", 1);
  // The mask leaves the centre uncovered, yet all nine inner squares show blue on white and none
  // turn black, and covered(13) stays 0.
  fixture().program.Cards.set_covered_mask(1, squares({7, 8, 9, 12, 14, 17, 18, 19}));
  fixture().state.UsedNumbers[20] = 20;
  fixture().play->PrintToScreenSmallPictureFrame();
  for (const int square : {7, 8, 9, 12, 13, 14, 17, 18, 19}) {
    EXPECT_EQ(back(1, square), kBlue) << square;
    EXPECT_EQ(fore(1, square), kWhite) << square;
  }
  EXPECT_EQ(board.BingoCard[1][13]->caption(), "F");
  EXPECT_EQ(fixture().program.Cards.covered(13, 1), 0);
  // With one winner only frame 0 shows. The end totals stay hidden, while Timer5 starts and
  // UsedNumbers is cleared as in other wins.
  EXPECT_TRUE(board.BingoWord[0]->visible());
  EXPECT_FALSE(board.BingoWord[1]->visible());
  EXPECT_FALSE(board.TotalNumbersCalledEnd->visible());
  EXPECT_FALSE(board.LastNumberCalled->visible());
  EXPECT_TRUE(board.Timer5->enabled());
  EXPECT_EQ(fixture().state.UsedNumbers[20], 0);
  EXPECT_EQ(fixture().sounds_asked().back(), "bingosound");
}

TEST_F(Repaint, KiteWithTailHighlightsTheDiagonalThroughTheCentreItCovers) {
  // Card 1 holds the top-left stamp and the falling diagonal, its centre uncovered as the
  // game's marking leaves it: the win covers the centre before the highlighting reads it.
  Deal("KiteWithTail", 1);
  // Square 13 is missing from the mask, yet it is expected black below, so the win covers the
  // centre before the highlighting reads the diagonal.
  fixture().program.Cards.set_covered_mask(1, squares({1, 2, 6, 7, 19, 25}));
  fixture().play->PrintToScreen();
  for (const int square : {1, 2, 6, 7, 13, 19, 25}) {
    EXPECT_EQ(back(1, square), kBlack) << square;
    EXPECT_EQ(fore(1, square), kWhite) << square;
  }
  EXPECT_EQ(back(1, 3), kPaleYellow);
}

// A slot that shows another card than before keeps none of the old card's blue: every square
// starts pale yellow again and only the new card's covered squares turn blue. The small picture
// frame's covered centre is its only blue square here.
TEST_F(Repaint, EverySquareStartsPaleYellowAgainWhenItsSlotShowsAnotherCard) {
  for (const std::string game : {"SingleBingo", "SmallPictureFrame"}) {
    Deal(game, 0);
    for (int card = 1; card <= 10; ++card) {
      // Cards 1 to 10 are covered everywhere, so the first repaint turns every shown square blue.
      fixture().program.Cards.set_covered_mask(card, kAllSquares);
    }
    RepaintFor(game);
    ASSERT_EQ(back(1, 7), kBlue) << game;  // the covered cards painted blue first
    for (int slot = 1; slot <= 10; ++slot) {
      // Slot n now shows card 10 + n, with nothing covered, so any blue left afterwards would be
      // carried over from the old card.
      const int card = 10 + slot;
      fixture().state.TopCards[slot] = static_cast<std::int16_t>(card);
      fixture().program.Cards.set_covered_mask(card, 0);
    }
    RepaintFor(game);
    for (int slot = 1; slot <= 10; ++slot) {
      for (int square = 1; square <= 25; ++square) {
        const bool shown_covered = game == "SmallPictureFrame" && square == 13;
        EXPECT_EQ(back(slot, square), shown_covered ? kBlue : kPaleYellow)
            << game << " slot " << slot << " square " << square;
        EXPECT_EQ(fore(slot, square), shown_covered ? kWhite : kBlack)
            << game << " slot " << slot << " square " << square;
      }
    }
  }
}

TEST_F(Repaint, OwnersOfTheShownCards) {
  BoardForm& board = Deal("SingleBingo", 0);
  // The owner is (card - 1) % PlayersInPlay + 1. Card 200 gives 199 % 100 + 1 = 100, card 100
  // gives 100, and card 101 gives 1.
  fixture().state.PlayersInPlay = 100;
  const std::array<int, 3> cards = {200, 100, 101};
  const std::array<std::string, 3> owners = {"Player 100", "Player 100", "Player 1"};
  for (std::size_t index = 0; index < 3; ++index) {
    fixture().state.TopCards[index + 1] = static_cast<std::int16_t>(cards[index]);
  }
  fixture().play->PrintToScreen();
  for (std::size_t index = 0; index < 3; ++index) {
    EXPECT_EQ(board.PlayerNumber[index]->caption(), owners[index]);
  }
}

}  // namespace
}  // namespace callora
