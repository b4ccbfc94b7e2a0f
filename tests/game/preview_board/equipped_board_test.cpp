// The preview on a board equipped as the program equips it (the preview on `Timer1`, the game's
// steps beside it), driven only by the virtual clock: each family's colours at its first ticks
// and at its wrap, and the standstill while the real card generator deals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/callora_program.h"
#include "game/preview/preview.h"
#include "tests/game/preview_board/lit_preview_squares.h"
#include "tests/support/game_test_name.h"
#include "tests/support/play_fixture.h"
#include "tests/support/square_list.h"

namespace callora {
namespace {

using callora::testing::LitPreviewSquares;
using callora::testing::squares;
using callora::testing::squares_from_to;

constexpr int kPreviewIntervalMs = 1014;

// A program without a display whose boards get the program's own equipment.
class EquippedBoardTest : public ::testing::Test {
 protected:
  EquippedBoardTest() {
    register_embedded_clips(sound_);
    boards_.add_equipper(equip_board);
  }

  // Opens the board for `game` (or `key`) and counts the preview timer's ticks from then on.
  BoardForm& Open(GameId game) { return Open(std::string(game_row(game).key)); }
  BoardForm& Open(const std::string& key) {
    program_.GameKey = key;
    boards_.show_board();
    BoardForm& board = *boards_.board();
    auto preview_tick = board.Timer1->on_tick;
    board.Timer1->on_tick = [this, preview_tick] {
      ++preview_ticks_;
      preview_tick();
    };
    return board;
  }

  void click(platform::forms::Control& control) {
    loop_.post_click(control);
    loop_.run_until_idle();
  }
  void choose(platform::forms::ListBox& list, int entry) {
    loop_.post_list_click(list, entry);
    loop_.run_until_idle();
  }

  platform::loop::ManualClock clock_;
  platform::sound::RecordingSoundPlayer sound_{clock_};
  play_testing::TestRandom random_;
  ProgramState program_;
  BoardState state_;
  platform::loop::EventLoop loop_{clock_};  // destroys the windows before the state goes
  BoardWindows boards_{{program_, state_, loop_, sound_, random_}};
  int preview_ticks_ = 0;
};

struct TickColours {
  int tick;
  SquareMask lit;
};

struct FamilyCase {
  GameId game;
  std::vector<TickColours> ticks;  // in ascending tick order
};

void PrintTo(const FamilyCase& family, std::ostream* out) {
  *out << game_row(family.game).key;
}

class PreviewFamilyTest : public EquippedBoardTest,
                          public ::testing::WithParamInterface<FamilyCase> {};

// One tick per interval of the clock, and the listed colours after the listed ticks.
TEST_P(PreviewFamilyTest, OneStepAnIntervalWithTheFamilysOwnCycle) {
  BoardForm& board = Open(GetParam().game);
  EXPECT_EQ(board.BingoCombinations[13]->caption(), "FREE");
  loop_.run_for(kPreviewIntervalMs);
  ASSERT_EQ(preview_ticks_, 1);
  for (const TickColours& expected : GetParam().ticks) {
    while (preview_ticks_ < expected.tick) {
      const int before = preview_ticks_;
      loop_.run_for(kPreviewIntervalMs);
      ASSERT_EQ(preview_ticks_, before + 1);
    }
    EXPECT_EQ(LitPreviewSquares(board), expected.lit) << "tick " << expected.tick;
  }
  EXPECT_EQ(board.BingoCombinations[13]->caption(), "FREE");
}

constexpr SquareMask kLayerCake = squares({1, 3, 5, 6, 8, 10, 11, 13, 15, 16, 18, 20, 21, 23, 25});
constexpr SquareMask kD1PlusD2 = squares({1, 5, 7, 9, 13, 17, 19, 21, 25});
constexpr SquareMask kC1PlusC2PlusR1 = squares({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 21});

INSTANTIATE_TEST_SUITE_P(
    OneGamePerFamily, PreviewFamilyTest,
    ::testing::Values(
        FamilyCase{GameId::layer_cake, {{1, 0}, {2, kLayerCake}, {3, 0}, {4, kLayerCake}}},
        FamilyCase{GameId::odd_even_blackout_bingo,
                   {{1, kAllSquares}, {2, square_bit(13)}, {3, kAllSquares}}},
        FamilyCase{GameId::six_pack,
                   {{1, 0},
                    {2, squares({1, 2, 6, 7, 11, 12})},
                    {13, squares({14, 15, 19, 20, 24, 25})},
                    {14, squares({1, 2, 3, 6, 7, 8})},
                    {25, squares({18, 19, 20, 23, 24, 25})},
                    {26, squares({1, 2, 6, 7, 11, 12})}}},
        FamilyCase{GameId::double_bingo,
                   {{1, 0},
                    {2, squares({1, 2, 3, 4, 5, 21, 25})},
                    {14, squares_from_to(1, 10)},
                    {79, kD1PlusD2},
                    {80, squares({1, 2, 3, 4, 5, 21, 25})}}},
        FamilyCase{GameId::reno,
                   {{1, squares_from_to(1, 10)}, {66, kD1PlusD2}, {67, squares_from_to(1, 10)}}},
        FamilyCase{GameId::las_vegas,
                   {{1, squares({1, 2, 6, 7})},
                    {2, squares_from_to(1, 7)},
                    {14, squares({1, 2, 3, 4, 5, 9, 10})},
                    {49, squares({5, 9, 13, 17, 19, 20, 21, 24, 25})},
                    {50, squares_from_to(1, 7)}}},
        FamilyCase{GameId::backward_forward,
                   {{1, 0},
                    {2, kC1PlusC2PlusR1},
                    {161, squares({3, 4, 5, 8, 9, 10, 13, 14, 15, 18, 19, 20, 23, 24, 25})},
                    {162, kC1PlusC2PlusR1}}}),
    [](const ::testing::TestParamInfo<FamilyCase>& info) {
      return callora::testing::GameTestName(info.param.game);
    });

// The arrows of the arrow game's preview, steps 1 to 4.
const std::vector<SquareMask> kArrows = {squares({5, 6, 9, 11, 13, 16, 17, 21, 22, 23, 24}),
                                         squares({1, 7, 10, 13, 15, 19, 20, 22, 23, 24, 25}),
                                         squares({2, 3, 4, 5, 9, 10, 13, 15, 17, 20, 21}),
                                         squares({1, 2, 3, 4, 6, 7, 11, 13, 16, 19, 25})};

// 25,000 cards take the generator 501 ticks, over seven preview intervals: the preview stands
// still on its last shape all along and goes on with the next shape one interval after the
// last batch.
TEST_F(EquippedBoardTest, RealDealingHoldsThePreviewAndItResumesWithTheNextShape) {
  BoardForm& board = Open(GameId::arrow);
  loop_.run_for(2 * kPreviewIntervalMs);
  ASSERT_GE(preview_ticks_, 2);
  click(*board.NumberCards);
  choose(*board.NumberofCards, 249);
  click(*board.NumberPlayers[1]);

  int generator_ticks = 0;
  std::int64_t dealt_at = -1;
  int held_ticks = -1;
  std::int16_t held_step = -1;
  SquareMask held_lit = 0;
  auto deal = board.Timer3->on_tick;
  board.Timer3->on_tick = [&] {
    deal();
    ++generator_ticks;
    if (generator_ticks == 1) {
      held_ticks = preview_ticks_;
      held_step = state_.PatternStep;
      held_lit = LitPreviewSquares(board);
    }
    EXPECT_EQ(preview_ticks_, held_ticks) << "generator tick " << generator_ticks;
    EXPECT_EQ(state_.PatternStep, held_step);
    EXPECT_EQ(LitPreviewSquares(board), held_lit);
    if (!board.Timer3->enabled()) dealt_at = clock_.now_ms();
  };
  choose(*board.NumberofPlayers, 0);
  while (board.Timer3->enabled()) loop_.run_for(15);
  ASSERT_EQ(generator_ticks, 501);
  ASSERT_GE(held_step, 1);
  ASSERT_EQ(held_lit, kArrows[static_cast<std::size_t>(held_step == 1 ? 3 : held_step - 2)]);

  loop_.run_for(dealt_at + kPreviewIntervalMs - 1 - clock_.now_ms());
  EXPECT_EQ(preview_ticks_, held_ticks);
  EXPECT_EQ(LitPreviewSquares(board), held_lit);
  loop_.run_for(1);
  EXPECT_EQ(preview_ticks_, held_ticks + 1);
  EXPECT_EQ(LitPreviewSquares(board), kArrows[static_cast<std::size_t>(held_step - 1)]);
}

}  // namespace
}  // namespace callora
