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
    list.on_click = [this] { chosen.push_back(list.list_index()); };
    for (const char* entry : {"1", "2", "3"}) list.add_item(entry);
  }

  forms::Frame& frame = form.add<forms::Frame>("Frame2");
  forms::Panel3D& panel = form.add<forms::Panel3D>("Panel", &frame);
  forms::ListBox& list = form.add<forms::ListBox>("NumberofPlayers");
  int panel_clicks = 0;
  std::vector<int> chosen;
};

TEST_F(InputTest, AClickRunsTheHandlerWhenDelivered) {
  loop.post_click(panel);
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
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "event loop: the Click handler of form.BingoCard1(7) ended with an exception: square "
            "7 is not on the card\n");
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
    loop.post_click(panel);  // arrives while the handler blocks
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
  loop.run_until_idle();
  EXPECT_EQ(panel_clicks, 0);
}

TEST_F(InputTest, AListClickChoosesTheEntryThenRunsTheHandler) {
  loop.post_list_click(list, 2);
  loop.post_list_click(list, 0);
  loop.run_until_idle();
  EXPECT_EQ(chosen, (std::vector<int>{2, 0}));
}

TEST_F(InputTest, AListClickOutsideTheEntriesGoesNowhere) {
  loop.post_list_click(list, 3);
  loop.post_list_click(list, -1);
  loop.run_until_idle();
  EXPECT_TRUE(chosen.empty());
  EXPECT_EQ(list.list_index(), -1);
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
  EXPECT_EQ(order, "opo");
}

}  // namespace
}  // namespace platform::loop
