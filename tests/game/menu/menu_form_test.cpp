// The menu window: its game panels, the marquee on the loop's timer, a game panel's click and Quit.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "game/board/board_form.h"
#include "game/menu/board_windows.h"
#include "game/menu/menu_form.h"
#include "game/sounds/sound_object.h"
#include "platform/loop/event_loop.h"
#include "platform/loop/form_observer.h"
#include "platform/loop/manual_clock.h"
#include "platform/random/scripted_random.h"
#include "platform/sound/recording_sound_player.h"
#include "tests/support/board_fixture.h"
#include "tests/support/game_test_name.h"

namespace callora {
namespace {

using callora::testing::DestroyedFlag;
using platform::forms::MousePointer;
using platform::forms::Panel3D;
using platform::sound::PlayRecord;

// A program without a display, its menu window loaded and shown.
class MenuTest : public ::testing::Test {
 protected:
  // Clips are registered before show() so that the opening cue played on load is recorded and can
  // be checked.
  MenuTest() {
    register_embedded_clips(sound);
    menu.show();
  }

  platform::loop::ManualClock clock;
  platform::sound::RecordingSoundPlayer sound{clock};
  // Scripted random that returns the single value 0.25.
  platform::random::ScriptedRandom random{{0.25}};
  ProgramState program;
  BoardState state;
  platform::loop::EventLoop loop{clock};  // destroys the windows before the state goes
  // Members are built in declaration order, so boards must come before menu, whose services hold a
  // reference to it.
  BoardWindows boards{{program, state, loop, sound, random}};
  // The loop owns the menu window; the fixture keeps only a reference into it.
  MenuForm& menu = loop.open<MenuForm>(MenuServices{program, loop, sound, boards});
};

TEST_F(MenuTest, LoadPlaysTheOpeningCueAndShowsTheWindowAsDesigned) {
  // The opening cue must be the only sound started by load.
  EXPECT_EQ(sound.started(), std::vector<std::string>{"PlayBingo"});
  EXPECT_EQ(menu.caption(), "JUBILO BINGO");
  EXPECT_TRUE(menu.maximized());
  EXPECT_EQ(menu.back_color(), 0x80FF80u);
  EXPECT_EQ(menu.mouse_pointer(), MousePointer::arrow);
  EXPECT_EQ(menu.marquee().MarqueeLeft, 12300);
  EXPECT_EQ(menu.Marquee->left(), 180);  // the panel keeps its design place until the first tick
  EXPECT_EQ(menu.Marquee->caption(), "Jubilo Bingo");
  EXPECT_EQ(menu.Marquee->fore_color(), platform::forms::kButtonTextColor);
  // The menu bar holds only Quit, and Quit has no sub-items, so choosing it acts at once.
  ASSERT_EQ(menu.menu_bar().size(), 1u);
  EXPECT_EQ(menu.Quit->caption(), "Quit");
  EXPECT_TRUE(menu.Quit->items().empty());
}

TEST_F(MenuTest, ShowsOnePanelForEveryGame) {
  int panels = 0;
  // Counts only panels that are both present and visible, so a null slot or a hidden panel lowers
  // the count below the number of games.
  for (const auto* panel : menu.GamePanels) panels += panel != nullptr && panel->visible() ? 1 : 0;
  EXPECT_EQ(panels, static_cast<int>(kGameTable.size()));
}

// The panel of `game` in the menu's grid.
const MenuPanel& design_of(GameId game) {
  // Linear search of the grid by game id.
  for (const MenuPanel& panel : kMenuPanels) {
    if (panel.game == game) return panel;
  }
  // A game with no grid row fails the test loudly instead of returning a dangling reference.
  throw std::logic_error("no menu panel for this game");
}

// Runs the fixture once per game id.
class EveryGamePanel : public MenuTest, public ::testing::WithParamInterface<GameId> {};

// Each panel is built from its row of the grid, and its click opens the board of its own game,
// titled as that game's row says.
TEST_P(EveryGamePanel, StandsAsDesignedAndOpensTheBoardOfItsOwnGame) {
  const GameRow& game = game_row(GetParam());
  const MenuPanel& design = design_of(GetParam());
  // The control is looked up by its design name, and dynamic_cast gives null if the control is not
  // a Panel3D.
  auto* panel = dynamic_cast<Panel3D*>(menu.find(std::string(design.name)));
  ASSERT_NE(panel, nullptr) << design.name;
  // Lookup by game key and lookup by name must reach the same panel.
  EXPECT_EQ(panel, menu.game_panel(game.key));
  EXPECT_EQ(panel->caption(), design.caption);
  // Only left and top come from the grid; every panel shares the same width and height.
  EXPECT_EQ(panel->bounds(), (platform::forms::Bounds{design.left, design.top, 2385, 1005}));
  EXPECT_EQ(panel->fore_color(), design.fore);
  EXPECT_EQ(panel->back_color(), design.back);
  EXPECT_EQ(panel->font(), (platform::forms::Font{"Arial", design.font_size, true, false}));
  EXPECT_TRUE(panel->visible());
  EXPECT_TRUE(panel->enabled());

  loop.post_click(*panel);
  loop.run_until_idle();
  EXPECT_EQ(program.GameKey, game.key);
  ASSERT_NE(boards.board(), nullptr);
  const std::string caption = boards.board()->caption();
  const std::string title(game.title);
  // Requiring the caption to be longer than the title keeps the subtraction below from wrapping
  // and proves the caption carries something in front of the title.
  ASSERT_GT(caption.size(), title.size());
  EXPECT_EQ(caption.substr(caption.size() - title.size()), title);
  EXPECT_EQ(boards.board()->Text1->text(), game.rules);
  EXPECT_FALSE(boards.board()->NumberofCards->items().empty());
}

INSTANTIATE_TEST_SUITE_P(TheGrid, EveryGamePanel,
                         ::testing::ValuesIn(callora::testing::EveryGame()),
                         [](const ::testing::TestParamInfo<GameId>& info) {
                           // Each instance is named after its game, so a failure points to the
                           // game's panel.
                           return callora::testing::GameTestName(info.param);
                         });

TEST_F(MenuTest, MarqueeTicksEvery15MsAndMovesThePanel) {
  // Ten ticks of 15 ms move the marquee 35 each: 12300 - 10 * 35 = 12300 - 350.
  loop.run_for(15 * 10);
  EXPECT_EQ(menu.marquee().MarqueeLeft, 12300 - 350);
  EXPECT_EQ(menu.Marquee->left(), 12300 - 350);
  // The first colour change comes on the tick after the first wrap: tick 544.
  loop.run_for(15 * 533);
  EXPECT_EQ(menu.Marquee->left(), 12000);
  EXPECT_EQ(menu.Marquee->fore_color(), platform::forms::kButtonTextColor);
  // Tick 544 moves the panel on from 12000 by 35, to 11965, and changes the colour.
  loop.run_for(15);
  EXPECT_EQ(menu.Marquee->left(), 11965);
  EXPECT_EQ(menu.Marquee->fore_color(), 0x0000FFu);
}

TEST_F(MenuTest, GamePanelPausesPlaysPleaseWaitAndOpensTheBoardForItsGame) {
  // Clearing drops the opening cue, so requests hold only what the click causes.
  sound.clear();
  loop.post_click(*menu.game_panel("LasVegas"));
  loop.run_until_idle();

  ASSERT_GE(loop.pauses().size(), 2u);
  // The click pauses at once, at time 0, before anything else happens.
  EXPECT_EQ(loop.pauses()[0].start_ms, 0);
  EXPECT_EQ(loop.pauses()[0].length_ms, 2000);
  EXPECT_EQ(loop.pauses()[1].length_ms, 500);  // the board's own set-up
  ASSERT_EQ(sound.requests().size(), 2u);
  EXPECT_EQ(sound.requests()[0].name, "PleaseWait");
  // The please-wait cue is requested when the 2000 ms pause ends.
  EXPECT_EQ(sound.requests()[0].time_ms, 2000);
  EXPECT_EQ(sound.requests()[1].name, "ClickCardSound");

  EXPECT_EQ(program.GameKey, "LasVegas");
  ASSERT_NE(boards.board(), nullptr);
  EXPECT_EQ(boards.board()->caption().substr(12), std::string(71, ' ') + "LAS VEGAS BINGO");
  EXPECT_EQ(menu.mouse_pointer(), MousePointer::arrow);
  EXPECT_TRUE(menu.loaded());
}

// Records every change of a window's mouse pointer with the moment and the pauses made so far.
class PointerLog : public platform::loop::FormObserver {
 public:
  // One pointer change: the form's name, the new pointer, the clock time and how many pauses the
  // loop had made by then.
  struct Change {
    std::string form;
    MousePointer pointer;
    std::int64_t time_ms;
    std::size_t pauses_before;
  };
  // Registers itself as the loop's observer; the destructor clears it so the loop keeps no pointer
  // to a destroyed log.
  explicit PointerLog(platform::loop::EventLoop& loop) : loop_(loop) { loop_.set_observer(this); }
  ~PointerLog() override { loop_.set_observer(nullptr); }

  void form_added(platform::forms::Form&) override {}
  void form_removed(platform::forms::Form&) override {}
  void mouse_pointer_changed(platform::forms::Form& form) override {
    changes.push_back({form.name(), form.mouse_pointer(), loop_.now_ms(), loop_.pauses().size()});
  }

  std::vector<Change> changes;

 private:
  platform::loop::EventLoop& loop_;
};

TEST_F(MenuTest, TheMenuShowsTheHourglassFromBeforeItsPauseUntilTheBoardIsSetUp) {
  PointerLog log(loop);
  loop.post_click(*menu.game_panel("Lucky7"));
  loop.run_until_idle();

  std::vector<PointerLog::Change> menu_changes;
  for (const auto& change : log.changes) {
    // The menu window's name is Form1; changes made by the board are dropped.
    if (change.form == "Form1") menu_changes.push_back(change);
  }
  ASSERT_EQ(menu_changes.size(), 2u);
  EXPECT_EQ(menu_changes[0].pointer, MousePointer::hourglass);
  EXPECT_EQ(menu_changes[0].pauses_before, 0u);  // before the 2,000 ms pause
  EXPECT_EQ(menu_changes[1].pointer, MousePointer::arrow);
  // 2500 = the 2000 ms pause plus the board's 500 ms pause.
  EXPECT_EQ(menu_changes[1].time_ms, 2500);  // after the board's set-up and its own pause
  EXPECT_EQ(menu_changes[1].pauses_before, 2u);
}

TEST_F(MenuTest, AnotherGameClosesTheOpenBoardFirstAndTheSameGameStartsAfresh) {
  loop.post_click(*menu.game_panel("Reno"));
  loop.run_until_idle();
  BoardForm* first = boards.board();
  ASSERT_NE(first, nullptr);
  bool first_destroyed = false;
  // The flag is set when the first board is destroyed, which shows that the second click replaced
  // that board instead of reusing it.
  first->attach(std::make_unique<DestroyedFlag>(first_destroyed));
  // Text typed mid-game lets the test see whether the next board starts fresh.
  first->Text2->set_text("mid-game");

  loop.post_click(*menu.game_panel("LetterX"));
  loop.run_until_idle();
  EXPECT_TRUE(first_destroyed);
  ASSERT_NE(boards.board(), nullptr);
  EXPECT_EQ(program.GameKey, "LetterX");
  EXPECT_FALSE(boards.board()->BingoNumbers[31]->visible());
  EXPECT_EQ(loop.forms().size(), 2u);  // the menu and one board

  boards.board()->Text2->set_text("mid-game");
  loop.post_click(*menu.game_panel("LetterX"));
  loop.run_until_idle();
  ASSERT_NE(boards.board(), nullptr);
  // Clicking the open game again restores the board's starting text instead of keeping the typed
  // text.
  EXPECT_EQ(boards.board()->Text2->text(), "Click on # Cards ");
  EXPECT_EQ(loop.forms().size(), 2u);
}

TEST_F(MenuTest, ClosingTheBoardKeepsTheGameKeyAndTheMarqueeColourStep) {
  // 544 ticks reach the first colour change, so the colour step is 1 before the board opens.
  loop.run_for(15 * 544);
  ASSERT_EQ(menu.marquee().MarqueeColorStep, 1);
  loop.post_click(*menu.game_panel("FieldGoal"));
  loop.run_until_idle();
  ASSERT_NE(boards.board(), nullptr);
  loop.post_menu_choice(*boards.board()->End_Form);
  loop.run_until_idle();
  EXPECT_EQ(boards.board(), nullptr);
  EXPECT_EQ(program.GameKey, "FieldGoal");
  EXPECT_EQ(menu.marquee().MarqueeColorStep, 1);
}

TEST_F(MenuTest, ClicksDuringTheGamePanelsPauseWaitAndAreHandledAfterwards) {
  int clicks_seen = 0;
  // Replacing the Arrow panel's handler lets the test count clicks and nest a direct call.
  menu.game_panel("Arrow")->on_click = [&] {
    ++clicks_seen;
    if (clicks_seen == 1) {
      // Posted while the handler is still running, so it waits in the queue.
      loop.post_click(*menu.game_panel("Lucky7"));  // arrives while the handler pauses
      // A direct call that pauses; the queued Lucky7 click must not run inside this call, since
      // GameKey is still Arrow right after it.
      menu.GamePanel_Click("Arrow");
      EXPECT_EQ(program.GameKey, "Arrow");
    }
  };
  loop.post_click(*menu.game_panel("Arrow"));
  loop.run_until_idle();
  EXPECT_EQ(clicks_seen, 1);
  // The queued click ran afterwards and set Lucky7 last; the count stays 1 because that click goes
  // to Lucky7's own handler.
  EXPECT_EQ(program.GameKey, "Lucky7");
}

TEST_F(MenuTest, QuitEndsTheProgramWithABoardOpen) {
  loop.post_click(*menu.game_panel("NinePack"));
  loop.run_until_idle();
  ASSERT_NE(boards.board(), nullptr);
  loop.post_menu_choice(*menu.Quit);
  loop.run_until_idle();
  EXPECT_TRUE(loop.quit_requested());
}

// Quit ends the program at once: game panel clicks already queued behind it (an impatient
// operator, or clicks made while an earlier pause blocked) pause nothing, play nothing and open
// no board, and a board that is open stays as it was.
class QuitTest : public MenuTest {
 protected:
  // Takes the pause count and clock time first, so the checks compare against the state before
  // Quit, even with a board already open.
  void QuitWithGamePanelClicksQueuedBehind() {
    pauses_before = loop.pauses().size();
    time_before = loop.now_ms();
    sound.clear();
    // Quit is queued first, so both game panel clicks wait behind it.
    loop.post_menu_choice(*menu.Quit);
    loop.post_click(*menu.game_panel("Lucky7"));
    loop.post_click(*menu.game_panel("Arrow"));
    loop.run_until_idle();
  }
  void ExpectNothingButTheEnd() {
    EXPECT_TRUE(loop.quit_requested());
    // No new pause and no time passed show that the queued clicks were dropped, not just delayed.
    EXPECT_EQ(loop.pauses().size(), pauses_before);
    EXPECT_EQ(loop.now_ms(), time_before);
    EXPECT_TRUE(sound.requests().empty());
    EXPECT_EQ(menu.mouse_pointer(), MousePointer::arrow);
  }

  std::size_t pauses_before = 0;
  std::int64_t time_before = 0;
};

TEST_F(QuitTest, GamePanelClicksQueuedBehindQuitOpenNoBoard) {
  QuitWithGamePanelClicksQueuedBehind();
  ExpectNothingButTheEnd();
  EXPECT_EQ(boards.board(), nullptr);
  // No click ran, so no game key was ever set.
  EXPECT_EQ(program.GameKey, "");
}

TEST_F(QuitTest, GamePanelClicksQueuedBehindQuitLeaveTheOpenBoardAsItWas) {
  loop.post_click(*menu.game_panel("NinePack"));
  loop.run_until_idle();
  BoardForm* const open_board = boards.board();
  ASSERT_NE(open_board, nullptr);
  QuitWithGamePanelClicksQueuedBehind();
  ExpectNothingButTheEnd();
  EXPECT_EQ(boards.board(), open_board);
  EXPECT_EQ(program.GameKey, "NinePack");
}

}  // namespace
}  // namespace callora
