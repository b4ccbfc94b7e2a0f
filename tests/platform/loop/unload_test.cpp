/*
 * Checks form unloading through a board form that flags its own destruction and an observer that
 * logs the forms the loop adds and removes. Unload from inside that form's handler hides and
 * detaches the form at once but destroys it only when the handler returns. Unload outside any
 * handler destroys it immediately. Unloading also stops the form's timers, drops its queued input
 * and runs on_unload once. Quit only sets a request flag.
 */
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/menu_item.h"
#include "platform/forms/panel3d.h"
#include "tests/platform/loop/loop_fixture.h"

namespace platform::loop {
namespace {

// Records which forms the loop adds and removes.
class RecordingObserver : public FormObserver {
 public:
  // Added forms are logged as "+" and removed ones as "-", each followed by the form's name.
  void form_added(forms::Form& form) override { events.push_back("+" + form.name()); }
  void form_removed(forms::Form& form) override { events.push_back("-" + form.name()); }
  std::vector<std::string> events;
};

// A board form whose destruction is observed from outside.
class BoardForm : public forms::Form {
 public:
  explicit BoardForm(bool& destroyed) : Form("form2"), destroyed_(destroyed) {
    end_form = &add_menu("File", "File").add_item("End_Form", "Return to Main Menu");
    return_main = &add<forms::Panel3D>("ReturnMain");
    preview = &add_timer("Timer1", 1014, true);
  }
  // Sets the caller's flag so a test can tell when the loop has actually destroyed the form.
  ~BoardForm() override { destroyed_ = true; }

  forms::MenuItem* end_form;
  forms::Panel3D* return_main;
  forms::Timer* preview;

 private:
  bool& destroyed_;
};

class UnloadTest : public LoopTest {
 protected:
  // The board is opened before the observer is set, so its own "+form2" is never logged.
  UnloadTest() : board(loop.open<BoardForm>(destroyed)) {
    loop.set_observer(&observer);
    board.show();
  }
  // The loop is a base-class member and so outlives the observer member, which is why it is
  // detached first.
  ~UnloadTest() override { loop.set_observer(nullptr); }

  RecordingObserver observer;
  bool destroyed = false;
  BoardForm& board;
};

TEST_F(UnloadTest, AFormUnloadedInItsOwnHandlerGoesAwayWhenTheHandlerReturns) {
  bool alive_after_unload = false;
  board.return_main->on_click = [&] {
    board.unload();
    // The handler still runs on a live form.
    board.return_main->set_caption("after unload");
    // Unloaded but not yet destroyed: hidden and no longer among the loop's forms.
    alive_after_unload = !destroyed && !board.visible() && !loop.contains(board);
  };
  loop.post_click(*board.return_main);
  loop.run_until_idle();
  EXPECT_TRUE(alive_after_unload);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(observer.events, (std::vector<std::string>{"-form2"}));
  // Only the fixture's own form is left.
  EXPECT_EQ(loop.forms(), (std::vector<forms::Form*>{&form}));
}

TEST_F(UnloadTest, AMenuChoiceCanUnloadItsForm) {
  board.end_form->on_click = [&] { board.unload(); };
  loop.post_menu_choice(*board.end_form);
  loop.run_until_idle();
  EXPECT_TRUE(destroyed);
}

TEST_F(UnloadTest, UnloadOutsideAnyHandlerTakesEffectAtOnce) {
  board.unload();
  EXPECT_TRUE(destroyed);
}

TEST_F(UnloadTest, AnUnloadedFormsTimersStopAndItsQueuedInputIsDropped) {
  int ticks = 0;
  int clicks = 0;
  board.preview->on_tick = [&] { ++ticks; };
  board.return_main->on_click = [&] { ++clicks; };
  forms::Panel3D& game = form.add<forms::Panel3D>("SingleBingo");
  game.on_click = [&] {
    loop.post_click(*board.return_main);  // the user clicks the old board meanwhile
    loop.pause(2000);
    board.unload();
  };
  loop.post_click(game);
  loop.run_until_idle();
  loop.run_for(5000);
  EXPECT_EQ(ticks, 0);
  // The board's 1014 ms timer would be due during the 2000 ms pause, but no tick runs in a pause.
  // After unload, neither that tick nor the queued click is ever delivered.
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(destroyed);
}

TEST_F(UnloadTest, AnotherFormsHandlerCanCloseTheBoardAndOpenANewOne) {
  bool second_destroyed = false;
  BoardForm* second = nullptr;
  forms::Panel3D& game = form.add<forms::Panel3D>("SingleBingo");
  game.on_click = [&] {
    board.unload();
    second = &loop.open<BoardForm>(second_destroyed);
    second->show();
  };
  loop.post_click(game);
  loop.run_until_idle();
  EXPECT_TRUE(destroyed);
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second_destroyed);
  EXPECT_EQ(loop.forms(), (std::vector<forms::Form*>{&form, second}));
  // Only the second board's addition is logged, and the first board's removal comes after it. The
  // first board was unloaded first but destroyed only when the handler returned.
  EXPECT_EQ(observer.events, (std::vector<std::string>{"+form2", "-form2"}));
}

TEST_F(UnloadTest, UnloadRunsTheUnloadHandlerOnce) {
  int unloads = 0;
  board.on_unload = [&] { ++unloads; };
  board.return_main->on_click = [&] {
    board.unload();
    board.unload();
  };
  loop.post_click(*board.return_main);
  loop.run_until_idle();
  // The second unload of an already unloaded form runs no handler.
  EXPECT_EQ(unloads, 1);
}

TEST_F(LoopTest, QuitIsARequestTheBackendSees) {
  EXPECT_FALSE(loop.quit_requested());
  loop.quit();
  // quit only raises the request flag for a backend to act on.
  EXPECT_TRUE(loop.quit_requested());
}

}  // namespace
}  // namespace platform::loop
