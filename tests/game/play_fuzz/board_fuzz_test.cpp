// A bounded fuzz run of the whole program without a display: random clicks on any control of
// the board, list entries, menu choices, draws, calls and the passing of time, for every game.
// Under the sanitizers nothing may crash or read out of range, and the board's invariants hold
// after every step.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game/app/callora_program.h"
#include "game/state/game_table.h"
#include "platform/loop/manual_clock.h"
#include "platform/random/generator.h"
#include "platform/sound/recording_sound_player.h"
#include "tests/support/board_invariants.h"
#include "tests/support/game_test_name.h"

namespace callora {
namespace {

constexpr int kSteps = 2500;

class BoardFuzz : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override { program.Start(); }

  BoardForm* board() { return program.boards().board(); }

  void OpenGame() {
    program.loop().post_click(*program.menu().game_panel(GetParam()));
    program.loop().run_until_idle();
  }

  platform::forms::Control& AnyControl(BoardForm& form) {
    const auto& controls = form.controls();
    return *controls[pick(controls.size())];
  }

  std::size_t pick(std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(choices);
  }

  void Step() {
    BoardForm* form = board();
    if (form == nullptr) {
      OpenGame();
      return;
    }
    auto& loop = program.loop();
    const std::size_t action = pick(1000) / 10;
    if (action < 30) {
      platform::forms::Control& control = AnyControl(*form);
      if (auto* list = dynamic_cast<platform::forms::ListBox*>(&control)) {
        // Small counts keep the run short; -1 is a click beside every entry.
        loop.post_list_click(*list, static_cast<int>(pick(7)) - 1);
      } else if (auto* item = dynamic_cast<platform::forms::MenuItem*>(&control)) {
        loop.post_menu_choice(*item);
      } else {
        loop.post_click(control);
      }
    } else if (action < 45) {
      loop.post_click(*form->CompGenNo);
    } else if (action < 50) {
      loop.post_click(*form->BingoNumbers[1 + pick(75)]);
    } else if (action < 65) {
      // The drawn number, when there is one to call.
      for (int number = 1; number <= 75; ++number) {
        auto* panel = form->BingoNumbers[number];
        if (panel->visible() && panel->enabled()) loop.post_click(*panel);
      }
    } else if (action < 68) {
      loop.post_click(*form->NumberCards);
      loop.post_list_click(*form->NumberofCards, static_cast<int>(pick(5)));
      loop.post_click(*form->NumberPlayers[1]);
      loop.post_list_click(*form->NumberofPlayers, static_cast<int>(pick(100)));
    } else if (action < 72) {
      loop.post_click(*form->WildNumber);
    } else if (pick(1000) < 3) {
      loop.post_menu_choice(*form->End_Form);
    } else {
      loop.run_for(static_cast<std::int64_t>(pick(400)));
    }
    loop.run_until_idle();
  }

  void CheckInvariants() { callora::testing::CheckBoardInvariants(program); }

  // Counts the boards opened, the calls and the wins the run went through.
  void Tally() {
    BoardForm* form = board();
    if (form != last_board) {
      last_board = form;
      boards_opened += form != nullptr ? 1 : 0;
      last_count = 0;
      won = false;
    }
    if (form == nullptr) return;
    const BoardState& state = program.board_state();
    if (state.NumbersCalledCount > last_count) calls += 1;
    last_count = state.NumbersCalledCount;
    if (state.WinnerCount > 0 && !won) {
      won = true;
      ++wins;
    }
  }
  BoardForm* last_board = nullptr;
  int boards_opened = 0, calls = 0, wins = 0, last_count = 0;
  bool won = false;

  platform::loop::ManualClock clock;
  platform::sound::RecordingSoundPlayer sound{clock};
  platform::random::Generator random{0x1234 + std::hash<std::string>{}(GetParam())};
  CalloraProgram program{clock, sound, random};
  std::mt19937_64 choices{std::hash<std::string>{}(GetParam())};
};

TEST_P(BoardFuzz, RandomClicksAndTicksKeepTheBoardSound) {
  OpenGame();
  ASSERT_NE(board(), nullptr);
  for (int step = 0; step < kSteps; ++step) {
    Step();
    ASSERT_NO_FATAL_FAILURE(CheckInvariants()) << "step " << step;
    Tally();
  }
  // The run reached the game itself, not only its set-up.
  EXPECT_GT(calls, 0);
  RecordProperty("boards", boards_opened);
  RecordProperty("calls", calls);
  RecordProperty("wins", wins);
  EXPECT_EQ(program.loop().handler_failures(), 0);
}

std::vector<std::string> every_game_key() {
  std::vector<std::string> keys;
  for (const GameRow& game : kGameTable) keys.emplace_back(game.key);
  return keys;
}

INSTANTIATE_TEST_SUITE_P(EveryGame, BoardFuzz, ::testing::ValuesIn(every_game_key()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return callora::testing::GameTestName(info.param);
                         });

}  // namespace
}  // namespace callora
