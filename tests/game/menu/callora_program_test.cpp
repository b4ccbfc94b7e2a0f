// The assembled program without a display: start, a game, the preview on the board's Timer1.
#include <gtest/gtest.h>

#include "game/app/callora_program.h"
#include "platform/loop/manual_clock.h"
#include "platform/random/scripted_random.h"
#include "platform/sound/recording_sound_player.h"

namespace callora {
namespace {

// Members build in declaration order, so the clock, sound player and scripted random exist before
// the program that takes them; the scripted random holds a single value, 0.5.
struct ProgramFixture {
  platform::loop::ManualClock clock;
  platform::sound::RecordingSoundPlayer sound{clock};
  platform::random::ScriptedRandom random{{0.5}};
  CalloraProgram program{clock, sound, random};
};

TEST(CalloraProgram, StartsWithTheMenuAloneAndItsOpeningCue) {
  ProgramFixture fixture;
  fixture.program.Start();
  EXPECT_TRUE(fixture.program.menu().visible());
  EXPECT_EQ(fixture.program.loop().forms().size(), 1u);
  // Start plays exactly one cue, "PlayBingo", and shows only the menu form.
  EXPECT_EQ(fixture.sound.started(), std::vector<std::string>{"PlayBingo"});
  // No game is chosen yet, so the key is empty.
  EXPECT_EQ(fixture.program.program().GameKey, "");
}

TEST(CalloraProgram, EveryBoardGetsThePreviewOnItsTimer1) {
  ProgramFixture fixture;
  fixture.program.Start();
  auto& loop = fixture.program.loop();
  loop.post_click(*fixture.program.menu().game_panel("Reno"));
  loop.run_until_idle();
  BoardForm* board = fixture.program.boards().board();
  ASSERT_NE(board, nullptr);
  // Reno's preview starts at step 13 with every combination square at 0xFFFFC0.
  ASSERT_EQ(fixture.program.board_state().PatternStep, 13);
  for (int square = 1; square <= 25; ++square) {
    ASSERT_EQ(board->BingoCombinations[square]->back_color(), 0xFFFFC0u);
  }

  // Advancing the manual clock by 1014 lets the board's Timer1 fire; each square then shows
  // 0xFF0000 or 0xFFC0C0, with at least one on.
  loop.run_for(1014);
  int on = 0;
  int off = 0;
  for (int square = 1; square <= 25; ++square) {
    const auto back = board->BingoCombinations[square]->back_color();
    on += back == 0xFF0000u ? 1 : 0;
    off += back == 0xFFC0C0u ? 1 : 0;
  }
  EXPECT_GT(on, 0);
  EXPECT_EQ(on + off, 25);
  EXPECT_NE(fixture.program.board_state().PatternStep, 13);

  // The next game's board has its own preview; the old one is gone with its board.
  loop.post_click(*fixture.program.menu().game_panel("Arrow"));
  loop.run_until_idle();
  // Arrow's new board starts its own preview at step 0, and the same advance moves it.
  EXPECT_EQ(fixture.program.board_state().PatternStep, 0);
  loop.run_for(1014);
  EXPECT_NE(fixture.program.board_state().PatternStep, 0);
}

}  // namespace
}  // namespace callora
