/*
 * Tests how the event loop delivers queued input to forms. Clicks, list clicks, keys and menu
 * choices wait in a queue and reach their handlers only when the loop runs, in the order they were
 * posted and ahead of ticks due at the same time. Each input is checked against the form as it
 * stands at delivery, so a control hidden or disabled while a handler paused gets nothing, and a
 * click dropped at delivery isn't kept for later. Keys go to whichever list holds the form's
 * keyboard at delivery, and the choose key acts as the list's Click. After a handler requests
 * quit, nothing queued behind the request is delivered; a handler's exception is reported and
 * input after it still runs.
 */
#include <cstdint>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/forms/frame.h"
#include "platform/forms/list_box.h"
#include "platform/forms/menu_item.h"
#include "platform/forms/panel3d.h"
#include "tests/platform/loop/loop_fixture.h"

namespace platform::loop {
namespace {

// A click on a control inside a frame, with counters of what reached whom.
class InputTest : public LoopTest {
 protected:
  InputTest() {
    panel.on_click = [this] { ++panel_clicks; };
    // The list's handler records list_index at delivery, so chosen shows what each click chose;
    // entries "1" to "3" are indices 0 to 2.
    list.on_click = [this] { chosen.push_back(list.list_index()); };
    for (const char* entry : {"1", "2", "3"}) list.add_item(entry);
  }

  forms::Frame& frame = form.add<forms::Frame>("Frame2");
  // The panel sits inside frame so the blocker cases can hide or disable its container.
  forms::Panel3D& panel = form.add<forms::Panel3D>("Panel", &frame);
  forms::ListBox& list = form.add<forms::ListBox>("NumberofPlayers");
  int panel_clicks = 0;
  std::vector<int> chosen;
};

TEST_F(InputTest, AClickRunsTheHandlerWhenDelivered) {
  loop.post_click(panel);
  // post_click only queues; the handler runs in run_until_idle, which leaves the queue empty.
  EXPECT_EQ(panel_clicks, 0);
  loop.run_until_idle();
  EXPECT_EQ(panel_clicks, 1);
  EXPECT_EQ(loop.queued_input(), 0u);
}

TEST_F(InputTest, NothingQueuedBehindAQuitRequestIsDelivered) {
  forms::Panel3D& quit = form.add<forms::Panel3D>("Quit");
  quit.on_click = [this] { loop.quit(); };
  std::vector<std::int64_t> ticks;
  recorded_timer(100, ticks);
  loop.post_click(quit);
  loop.post_click(panel);
  loop.post_list_click(list, 1);
  clock.advance(500);
  loop.run_until_idle();
  // The quit request comes from the first click: the panel and list clicks behind it and the timer
  // due since 100 never run, even under run_for, and the queue is emptied rather than kept.
  loop.run_for(1000);
  EXPECT_TRUE(loop.quit_requested());
  EXPECT_EQ(panel_clicks, 0);
  EXPECT_TRUE(chosen.empty());
  EXPECT_TRUE(ticks.empty());
  EXPECT_EQ(loop.queued_input(), 0u);
}

TEST_F(InputTest, AClickHandlerThatThrowsIsReportedWithItsControlAndTheNextInputStillRuns) {
  forms::Panel3D& square = form.add_element<forms::Panel3D>("BingoCard1", 7);
  square.on_click = [] { throw std::runtime_error("square 7 is not on the card"); };
  loop.post_click(square);
  loop.post_click(panel);
  testing::internal::CaptureStderr();
  loop.run_until_idle();
  // The report names form and control, with the element index in parentheses, then the exception's
  // message.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "event loop: the Click handler of form.BingoCard1(7) ended with an exception: square "
            "7 is not on the card\n");
  // The panel click queued after the throwing one still runs, and the failure is counted once.
  EXPECT_EQ(panel_clicks, 1);
  EXPECT_EQ(loop.handler_failures(), 1);
}

struct BlockerCase {
  std::string name;
  // Changes the form, the frame or the panel while the click waits.
  std::function<void(forms::Form&, forms::Frame&, forms::Panel3D&)> change;
  bool delivered;

  friend void PrintTo(const BlockerCase& c, std::ostream* out) { *out << c.name; }
};

class HitTestAtDelivery : public InputTest, public ::testing::WithParamInterface<BlockerCase> {};

TEST_P(HitTestAtDelivery, AClickQueuedDuringAPauseSeesTheStateAfterIt) {
  // A handler pauses; the user clicks meanwhile; the handler then changes the board.
  forms::Panel3D& busy = form.add<forms::Panel3D>("Busy");
  bool finished = false;
  busy.on_click = [this, &finished] {
    // Queued from inside busy's handler, so this click is hit-tested only after the handler's
    // change has been made.
    loop.post_click(panel);  // arrives while the handler blocks
    // Input posted during the pause waits; it isn't delivered inside the handler.
    loop.pause(2000);
    GetParam().change(form, frame, panel);
    finished = true;
  };
  loop.post_click(busy);
  loop.run_until_idle();
  EXPECT_TRUE(finished);
  EXPECT_EQ(panel_clicks, GetParam().delivered ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, HitTestAtDelivery,
    ::testing::Values(
        BlockerCase{"unchanged", [](auto&, auto&, auto&) {}, true},
        BlockerCase{"disabled", [](auto&, auto&, auto& panel) { panel.set_enabled(false); }, false},
        BlockerCase{"hidden", [](auto&, auto&, auto& panel) { panel.set_visible(false); }, false},
        BlockerCase{"container_hidden", [](auto&, auto& frame, auto&) { frame.set_visible(false); },
                    false},
        BlockerCase{"container_disabled",
                    [](auto&, auto& frame, auto&) { frame.set_enabled(false); }, false},
        BlockerCase{"form_hidden", [](auto& form, auto&, auto&) { form.hide(); }, false},
        BlockerCase{"form_unloaded", [](auto& form, auto&, auto&) { form.unload(); }, false},
        BlockerCase{"enabled_again",
                    [](auto&, auto&, auto& panel) {
                      // Disabled and enabled again before delivery: only the state at delivery
                      // counts, so the click goes through.
                      panel.set_enabled(false);
                      panel.set_enabled(true);
                    },
                    true}),
    [](const auto& info) { return info.param.name; });

TEST_F(InputTest, AClickOnADisabledControlIsDroppedNotKept) {
  panel.set_enabled(false);
  loop.post_click(panel);
  loop.run_until_idle();
  panel.set_enabled(true);
  // The click was dropped at the first run, so re-enabling finds nothing queued and the count
  // stays 0.
  loop.run_until_idle();
  EXPECT_EQ(panel_clicks, 0);
}

TEST_F(InputTest, AListClickChoosesTheEntryThenRunsTheHandler) {
  loop.post_list_click(list, 2);
  loop.post_list_click(list, 0);
  loop.run_until_idle();
  // Each list click sets list_index before on_click, so the handler reads 2, then 0.
  EXPECT_EQ(chosen, (std::vector<int>{2, 0}));
}

// Below the last entry (-1), or on an entry gone meanwhile (3): the list takes the keyboard, and
// nothing is chosen.
TEST_F(InputTest, AListClickOutsideTheEntriesChoosesNothingButTakesTheKeyboard) {
  forms::ListBox& other = form.add<forms::ListBox>("Other");
  // Entry 3 is past the entries 0 to 2, and -1 stands for below them; after each, end and choose
  // prove the list got the keyboard by choosing entry 2.
  for (const int entry : {3, -1}) {
    other.take_keyboard();
    list.set_list_index(-1);
    loop.post_list_click(list, entry);
    // The keyboard only moves when the click is delivered, not when it is posted.
    EXPECT_FALSE(list.has_keyboard()) << "only when delivered";
    loop.run_until_idle();
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(list.list_index(), -1);
    EXPECT_TRUE(list.has_keyboard()) << entry;
    loop.post_key(form, forms::ListKey::end);
    loop.post_key(form, forms::ListKey::choose);
    loop.run_until_idle();
    EXPECT_EQ(chosen, std::vector<int>{2});
    chosen.clear();
  }
}

TEST_F(InputTest, AListClickOnAHiddenListChangesNothing) {
  list.set_visible(false);
  loop.post_list_click(list, 1);
  loop.run_until_idle();
  EXPECT_EQ(list.list_index(), -1);
  EXPECT_TRUE(chosen.empty());
}

TEST_F(InputTest, MenuChoicesFollowTheEnabledAndVisibleRulesOfTheirMenus) {
  forms::MenuItem& file = form.add_menu("File", "File");
  forms::MenuItem& end = file.add_item("End_Form", "Return to Main Menu");
  int ends = 0;
  end.on_click = [&] { ++ends; };
  // Delivered only while the entry and its menu are enabled and visible: the first choice runs,
  // the one under a disabled File and the one on the hidden entry don't, so ends is 1.
  loop.post_menu_choice(end);
  loop.run_until_idle();
  file.set_enabled(false);
  loop.post_menu_choice(end);
  loop.run_until_idle();
  file.set_enabled(true);
  end.set_visible(false);
  loop.post_menu_choice(end);
  loop.run_until_idle();
  EXPECT_EQ(ends, 1);
}

TEST_F(InputTest, InputComesBeforeTicksDueAtTheSameTime) {
  std::vector<char> order;
  forms::Timer& timer = form.add_timer("Timer", 100, true);
  timer.on_tick = [&] { order.push_back('t'); };
  panel.on_click = [&] { order.push_back('c'); };
  // The tick and the click are both due at 100; the click runs first.
  clock.advance(100);
  loop.post_click(panel);
  loop.run_until_idle();
  EXPECT_EQ(order, (std::vector<char>{'c', 't'}));
}

TEST_F(InputTest, InputIsDeliveredInTheOrderItCame) {
  std::string order;
  forms::Panel3D& other = form.add<forms::Panel3D>("Other");
  panel.on_click = [&] { order += 'p'; };
  other.on_click = [&] { order += 'o'; };
  loop.post_click(other);
  loop.post_click(panel);
  loop.post_click(other);
  loop.run_until_idle();
  // First in, first out: other, panel, other gives "opo".
  EXPECT_EQ(order, "opo");
}

// Keys of a form reach the list that has the form's keyboard, through the same queue as clicks.
class KeyInputTest : public InputTest {
 protected:
  KeyInputTest() {
    other.on_click = [this] { chosen_other.push_back(other.list_index()); };
    for (const char* entry : {"100", "200", "300", "400"}) other.add_item(entry);
  }

  forms::ListBox& other = form.add<forms::ListBox>("NumberofCards");
  std::vector<int> chosen_other;
};

TEST_F(KeyInputTest, KeysReachTheListClickedLastAsItStandsWhenTheyAreDelivered) {
  loop.post_key(form, forms::ListKey::down);  // no list has the keyboard yet
  loop.run_until_idle();
  EXPECT_EQ(list.current_index(), -1);
  EXPECT_EQ(other.current_index(), -1);

  loop.post_list_click(other, 1);
  // This down reaches other, which holds the keyboard after the click on entry 1 is delivered:
  // current 1 becomes 2. The click on list then takes the keyboard at 0, and the two downs move
  // list to 2.
  loop.post_key(form, forms::ListKey::down);  // queued before the click gave the keyboard
  loop.post_list_click(list, 0);
  loop.post_key(form, forms::ListKey::down);
  loop.post_key(form, forms::ListKey::down);
  loop.run_until_idle();
  EXPECT_EQ(other.current_index(), 2);
  EXPECT_EQ(list.current_index(), 2);
  EXPECT_TRUE(list.has_keyboard());
  EXPECT_FALSE(other.has_keyboard());
  // Moving chose nothing: the lists keep the entries their clicks chose.
  EXPECT_EQ(chosen_other, std::vector<int>{1});
  EXPECT_EQ(chosen, std::vector<int>{0});
  EXPECT_EQ(other.list_index(), 1);
}

TEST_F(KeyInputTest, AKeyPressedDuringAPauseIsDeliveredAfterTheHandler) {
  list.take_keyboard();
  int current_when_done = -2;
  panel.on_click = [&] {
    loop.post_key(form, forms::ListKey::end);  // arrives while the handler blocks
    loop.pause(3000);
    current_when_done = list.current_index();
  };
  loop.post_click(panel);
  loop.run_until_idle();
  // The end key waits until the handler returns, so current is still -1 inside it; afterwards end
  // moves it to the last entry, 2.
  EXPECT_EQ(current_when_done, -1);
  EXPECT_EQ(list.current_index(), 2);
}

TEST_F(KeyInputTest, ChoosingByKeyIsTheClickOnTheCurrentEntry) {
  list.take_keyboard();
  loop.post_key(form, forms::ListKey::choose);  // no current entry: nothing to choose
  loop.post_key(form, forms::ListKey::end);
  loop.post_key(form, forms::ListKey::choose);
  loop.post_key(form, forms::ListKey::up);
  loop.post_key(form, forms::ListKey::choose);
  loop.run_until_idle();
  // The first choose finds no current entry; end then choose chooses 2, and up then choose chooses
  // 1.
  EXPECT_EQ(chosen, (std::vector<int>{2, 1}));
  EXPECT_EQ(list.list_index(), 1);

  // It is reported as the list's Click, as a click on the entry would be.
  list.on_click = [] { throw std::runtime_error("no such count"); };
  loop.post_key(form, forms::ListKey::choose);
  testing::internal::CaptureStderr();
  loop.run_until_idle();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "event loop: the Click handler of form.NumberofPlayers ended with an exception: no "
            "such count\n");
}

struct KeyBlockerCase {
  std::string name;
  std::function<void(forms::Form&, forms::ListBox&)> change;

  friend void PrintTo(const KeyBlockerCase& c, std::ostream* out) { *out << c.name; }
};

class KeysHitTestedAtDelivery : public KeyInputTest,
                                public ::testing::WithParamInterface<KeyBlockerCase> {};

TEST_P(KeysHitTestedAtDelivery, AListThatCannotTakeInputThenGetsNoKey) {
  list.take_keyboard();
  list.set_current_index(1);
  forms::Panel3D& busy = form.add<forms::Panel3D>("Busy");
  busy.on_click = [this] {
    // Both keys wait out the pause; after the change the list can't take input, so both are
    // dropped, nothing is chosen and current stays 1.
    loop.post_key(form, forms::ListKey::down);
    loop.post_key(form, forms::ListKey::choose);
    loop.pause(2000);
    GetParam().change(form, list);
  };
  loop.post_click(busy);
  loop.run_until_idle();
  EXPECT_TRUE(chosen.empty());
  EXPECT_EQ(loop.queued_input(), 0u);
  if (!loop.forms().empty()) {  // else the list is gone
    EXPECT_EQ(list.current_index(), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KeysHitTestedAtDelivery,
    ::testing::Values(KeyBlockerCase{"hidden", [](auto&, auto& list) { list.set_visible(false); }},
                      KeyBlockerCase{"disabled",
                                     [](auto&, auto& list) { list.set_enabled(false); }},
                      KeyBlockerCase{"form_hidden", [](auto& form, auto&) { form.hide(); }},
                      KeyBlockerCase{"form_unloaded", [](auto& form, auto&) { form.unload(); }}),
    [](const auto& info) { return info.param.name; });

TEST_F(KeyInputTest, KeysForAFormThatIsGoneAreForgotten) {
  list.take_keyboard();
  loop.post_key(form, forms::ListKey::end);
  loop.post_click(panel);
  form.unload();  // destroyed at once: no handler runs
  // The unload removes the key for the form at once, leaving only the panel's click counted in the
  // queue.
  EXPECT_EQ(loop.queued_input(), 1u);
}

}  // namespace
}  // namespace platform::loop
