// The menu window: its game panels, the marquee on the loop's timer, a game panel's click and Quit.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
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
  MenuTest() {
    register_embedded_clips(sound);
    menu.show();
  }

  platform::loop::ManualClock clock;
  platform::sound::RecordingSoundPlayer sound{clock};
  platform::random::ScriptedRandom random{{0.25}};
  ProgramState program;
  BoardState state;
  platform::loop::EventLoop loop{clock};  // destroys the windows before the state goes
  BoardWindows boards{{program, state, loop, sound, random}};
  MenuForm& menu = loop.open<MenuForm>(MenuServices{program, loop, sound, boards});
};

TEST_F(MenuTest, LoadPlaysTheOpeningCueAndShowsTheWindowAsDesigned) {
  EXPECT_EQ(sound.started(), std::vector<std::string>{"PlayBingo"});
  EXPECT_EQ(menu.caption(), "JUBILO BINGO");
  EXPECT_TRUE(menu.maximized());
  EXPECT_EQ(menu.back_color(), 0x80FF80u);
  EXPECT_EQ(menu.mouse_pointer(), MousePointer::arrow);
  EXPECT_EQ(menu.marquee().MarqueeLeft, 12300);
  EXPECT_EQ(menu.Marquee->left(), 180);  // the panel keeps its design place until the first tick
  EXPECT_EQ(menu.Marquee->caption(), "Jubilo Bingo");
  EXPECT_EQ(menu.Marquee->fore_color(), platform::forms::kButtonTextColor);
  ASSERT_EQ(menu.menu_bar().size(), 1u);
  EXPECT_EQ(menu.Quit->caption(), "Quit");
  EXPECT_TRUE(menu.Quit->items().empty());
}

TEST_F(MenuTest, GamePanelsCarryTheirCaptionsColoursAndFonts) {
  struct Case {
    const char* key;
    const char* caption;
    int left, top;
    Color fore, back;
    double size;
  };
  const Case cases[] = {
      {"Arrow", "Arrow Bingo", 90, 645, 0x000000, 0xC0FFFF, 15.75},
      {"BackwardForward", "Backward/Forward Bingo", 120, 1800, 0x000000, 0x00C0C0, 11.25},
      {"KiteWithTail", "Kite With a Tail Bingo", 3255, 2865, 0xFFFFFF, 0x000000, 14.25},
      {"LetterH", "Letter \"H\" Bingo", 6375, 1755, 0xFFFFFF, 0x404080, 15.75},
      {"OldFashionedB&O", "Old Fashioned B and O Bingo", 9510, 645,
       platform::forms::kButtonTextColor, 0x00FFFF, 15},
      {"Triple", "Triple Bingo", 9510, 7305, 0xFFFFFF, 0x800000, 15.75},
  };
  for (const Case& game : cases) {
    const auto* panel = menu.game_panel(game.key);
    ASSERT_NE(panel, nullptr) << game.key;
    EXPECT_EQ(panel->caption(), game.caption);
    EXPECT_EQ(panel->bounds(), (platform::forms::Bounds{game.left, game.top, 2385, 1005}));
    EXPECT_EQ(panel->fore_color(), game.fore) << game.key;
    EXPECT_EQ(panel->back_color(), game.back) << game.key;
    EXPECT_EQ(panel->font().name, "Arial");
    EXPECT_EQ(panel->font().size, game.size) << game.key;
    EXPECT_TRUE(panel->font().bold);
  }
  int panels = 0;
  for (const auto* panel : menu.GamePanels) panels += panel != nullptr && panel->visible() ? 1 : 0;
  EXPECT_EQ(panels, static_cast<int>(kGameTable.size()));
}

// Every game panel of the grid as the menu shows it, with the board title its click must open.
struct PanelCase {
  GameId game;
  const char* name;
  const char* caption;
  int left, top;
  Color fore, back;
  double size;
  const char* board_title;
};

constexpr Color kButtonText = platform::forms::kButtonTextColor;

// clang-format off
const PanelCase kPanelCases[] = {
  {GameId::arrow, "ArrowBingo", "Arrow Bingo", 90, 645, 0x000000, 0xC0FFFF, 15.75, "ARROW BINGO"},
  {GameId::backward_forward, "BackwardsForward", "Backward/Forward Bingo", 120, 1800, 0x000000, 0x00C0C0, 11.25, "BACKWARD/FORWARD BINGO"},
  {GameId::blackout_bingo, "BlackoutBingo", "Blackout Bingo", 120, 2865, kButtonText, 0x0000FF, 15.75, "BLACKOUT BINGO"},
  {GameId::odd_even_blackout_bingo, "OddEvenBalckoutBingo", "Odd/Even Blackout Bingo", 120, 3975, kButtonText, 0x80C0FF, 12.75, "ODD/EVEN BLACKOUT BINGO"},
  {GameId::crazy_reno, "CrazyReno", "Crazy Reno Bingo", 120, 5085, 0xFFFFFF, 0x808080, 15.75, "CRAZY RENO BINGO"},
  {GameId::double_bingo, "DoubleBingo", "Double Bingo", 120, 6195, 0xFFFFFF, 0xFF0000, 15.75, "DOUBLE BINGO"},
  {GameId::double_horizontal, "DoubleHorizontal", "Double Horizontal Bingo", 120, 7305, 0x000000, 0xFFFFFF, 12, "DOUBLE HORIZONTAL BINGO"},
  {GameId::double_postage_stamp, "DoublePostageStamp", "Double Postage Stamp Bingo", 3255, 645, 0x000000, 0xC0C0FF, 12.75, "DOUBLE POSTAGE STAMP BINGO"},
  {GameId::field_goal, "FieldGoal", "Field Goal Bingo", 3240, 1740, 0xFFFFFF, 0xC000C0, 15.75, "FIELD GOAL BINGO"},
  {GameId::kite_with_tail, "KiteWithTail", "Kite With a Tail Bingo", 3255, 2865, 0xFFFFFF, 0x000000, 14.25, "KITE WITH A TAIL BINGO"},
  {GameId::large_cross, "LargeCrossBingo", "Large Cross Bingo", 3210, 3975, 0x000000, 0xFFC0FF, 15.75, "LARGE CROSS BINGO"},
  {GameId::large_diamond, "LargeDiamondBingo", "Large Diamond Bingo", 3210, 5085, 0xFFFFFF, 0x800000, 12.75, "LARGE DIAMOND BINGO"},
  {GameId::large_picture_frame, "LargePictureFrame", "Large Picture Frame Bingo", 3255, 6180, kButtonText, 0x8080FF, 14.25, "LARGE PICTURE FRAME BINGO"},
  {GameId::las_vegas, "LasVegasBingo", "Las Vegas Bingo", 3255, 7305, 0xFFFFFF, 0x808000, 15.75, "LAS VEGAS BINGO"},
  {GameId::layer_cake, "LayerCakeBingo", "Layer Cake Bingo", 6375, 645, 0xFFFFFF, 0x808080, 15.75, "LAYER CAKE BINGO"},
  {GameId::letter_h, "LetterHBingo", "Letter \"H\" Bingo", 6375, 1755, 0xFFFFFF, 0x404080, 15.75, "LETTER H BINGO"},
  {GameId::letter_l, "LetterL", "Letter \"L\" Bingo", 6375, 2850, 0x000000, 0xC0C0C0, 15.75, "LETTER L BINGO"},
  {GameId::letter_t, "LetterT", "Letter \"T\" Bingo", 6375, 3975, 0xFFFFFF, 0x004000, 15.75, "LETTER T BINGO"},
  {GameId::letter_x, "LetterXBingo", "Letter \"X\" Bingo", 6390, 5085, kButtonText, 0xFF80FF, 15.75, "LETTER X BINGO"},
  {GameId::lucky7, "Lucky7", "Lucky 7 Bingo", 6375, 6195, 0x000000, 0xC0FFC0, 15.75, "LUCKY 7 BINGO"},
  {GameId::nine_pack, "NinePackBingo", "Nine Pack Bingo", 6375, 7305, 0xFFFFFF, 0x0040C0, 15.75, "NINEPACK BINGO"},
  {GameId::old_fashioned_bo, "OldFashionedBOBingo", "Old Fashioned B and O Bingo", 9510, 645, kButtonText, 0x00FFFF, 15, "OLD FASHIONED B & O BINGO"},
  {GameId::reno, "RenoBingo", "Reno Bingo", 9510, 1755, 0xFFFFFF, 0x000080, 15.75, "RENO BINGO"},
  {GameId::single_bingo, "SingleBingo", "Single Bingo", 9510, 2865, kButtonText, 0xFF8080, 15.75, "SINGLE BINGO"},
  {GameId::single_hardway, "Hardway", "Single Hardway Bingo", 9510, 3975, 0xFFFFFF, 0x004080, 14.25, "SINGLE HARDWAY BINGO"},
  {GameId::six_pack, "SixPack", "Six Pack Bingo", 9510, 5085, 0xFFFFFF, 0x800080, 15.75, "SIXPACK BINGO"},
  {GameId::small_picture_frame, "SmallPictureFrame", "Small Picture Frame Bingo", 9510, 6150, kButtonText, 0xFFFF80, 15.75, "SMALL PICTURE FRAME BINGO"},
  {GameId::triple, "TripleBingo", "Triple Bingo", 9510, 7305, 0xFFFFFF, 0x800000, 15.75, "TRIPLE BINGO"},
};
// clang-format on

class EveryGamePanel : public MenuTest, public ::testing::WithParamInterface<GameId> {};

TEST_P(EveryGamePanel, StandsAsDesignedAndOpensTheBoardOfItsOwnGame) {
  const std::string_view key = game_row(GetParam()).key;
  const PanelCase* game = callora::testing::CaseOf(GetParam(), kPanelCases);
  ASSERT_NE(game, nullptr) << "no panel written down for " << key;
  auto* panel = dynamic_cast<Panel3D*>(menu.find(game->name));
  ASSERT_NE(panel, nullptr) << game->name;
  EXPECT_EQ(panel, menu.game_panel(key));
  EXPECT_EQ(panel->caption(), game->caption);
  EXPECT_EQ(panel->bounds(), (platform::forms::Bounds{game->left, game->top, 2385, 1005}));
  EXPECT_EQ(panel->fore_color(), game->fore);
  EXPECT_EQ(panel->back_color(), game->back);
  EXPECT_EQ(panel->font(), (platform::forms::Font{"Arial", game->size, true, false}));
  EXPECT_TRUE(panel->visible());
  EXPECT_TRUE(panel->enabled());

  loop.post_click(*panel);
  loop.run_until_idle();
  EXPECT_EQ(program.GameKey, key);
  ASSERT_NE(boards.board(), nullptr);
  const std::string caption = boards.board()->caption();
  const std::string title = game->board_title;
  ASSERT_GT(caption.size(), title.size());
  EXPECT_EQ(caption.substr(caption.size() - title.size()), title);
  EXPECT_FALSE(boards.board()->Text1->text().empty());
  EXPECT_FALSE(boards.board()->NumberofCards->items().empty());
}

INSTANTIATE_TEST_SUITE_P(TheGrid, EveryGamePanel,
                         ::testing::ValuesIn(callora::testing::EveryGame()),
                         [](const ::testing::TestParamInfo<GameId>& info) {
                           return callora::testing::GameTestName(info.param);
                         });

TEST_F(MenuTest, MarqueeTicksEvery15MsAndMovesThePanel) {
  loop.run_for(15 * 10);
  EXPECT_EQ(menu.marquee().MarqueeLeft, 12300 - 350);
  EXPECT_EQ(menu.Marquee->left(), 12300 - 350);
  // The first colour change comes on the tick after the first wrap: tick 544.
  loop.run_for(15 * 533);
  EXPECT_EQ(menu.Marquee->left(), 12000);
  EXPECT_EQ(menu.Marquee->fore_color(), platform::forms::kButtonTextColor);
  loop.run_for(15);
  EXPECT_EQ(menu.Marquee->left(), 11965);
  EXPECT_EQ(menu.Marquee->fore_color(), 0x0000FFu);
}

TEST_F(MenuTest, GamePanelPausesPlaysPleaseWaitAndOpensTheBoardForItsGame) {
  sound.clear();
  loop.post_click(*menu.game_panel("LasVegas"));
  loop.run_until_idle();

  ASSERT_GE(loop.pauses().size(), 2u);
  EXPECT_EQ(loop.pauses()[0].start_ms, 0);
  EXPECT_EQ(loop.pauses()[0].length_ms, 2000);
  EXPECT_EQ(loop.pauses()[1].length_ms, 500);  // the board's own set-up
  ASSERT_EQ(sound.requests().size(), 2u);
  EXPECT_EQ(sound.requests()[0].name, "PleaseWait");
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
  struct Change {
    std::string form;
    MousePointer pointer;
    std::int64_t time_ms;
    std::size_t pauses_before;
  };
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
    if (change.form == "Form1") menu_changes.push_back(change);
  }
  ASSERT_EQ(menu_changes.size(), 2u);
  EXPECT_EQ(menu_changes[0].pointer, MousePointer::hourglass);
  EXPECT_EQ(menu_changes[0].pauses_before, 0u);  // before the 2,000 ms pause
  EXPECT_EQ(menu_changes[1].pointer, MousePointer::arrow);
  EXPECT_EQ(menu_changes[1].time_ms, 2500);  // after the board's set-up and its own pause
  EXPECT_EQ(menu_changes[1].pauses_before, 2u);
}

TEST_F(MenuTest, AnotherGameClosesTheOpenBoardFirstAndTheSameGameStartsAfresh) {
  loop.post_click(*menu.game_panel("Reno"));
  loop.run_until_idle();
  BoardForm* first = boards.board();
  ASSERT_NE(first, nullptr);
  bool first_destroyed = false;
  first->attach(std::make_unique<DestroyedFlag>(first_destroyed));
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
  EXPECT_EQ(boards.board()->Text2->text(), "Click on # Cards ");
  EXPECT_EQ(loop.forms().size(), 2u);
}

TEST_F(MenuTest, ClosingTheBoardKeepsTheGameKeyAndTheMarqueeColourStep) {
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
  menu.game_panel("Arrow")->on_click = [&] {
    ++clicks_seen;
    if (clicks_seen == 1) {
      loop.post_click(*menu.game_panel("Lucky7"));  // arrives while the handler pauses
      menu.GamePanel_Click("Arrow");
      EXPECT_EQ(program.GameKey, "Arrow");
    }
  };
  loop.post_click(*menu.game_panel("Arrow"));
  loop.run_until_idle();
  EXPECT_EQ(clicks_seen, 1);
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
  void QuitWithGamePanelClicksQueuedBehind() {
    pauses_before = loop.pauses().size();
    time_before = loop.now_ms();
    sound.clear();
    loop.post_menu_choice(*menu.Quit);
    loop.post_click(*menu.game_panel("Lucky7"));
    loop.post_click(*menu.game_panel("Arrow"));
    loop.run_until_idle();
  }
  void ExpectNothingButTheEnd() {
    EXPECT_TRUE(loop.quit_requested());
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
