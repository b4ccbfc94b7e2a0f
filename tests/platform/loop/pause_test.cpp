/*
 * Checks that pause blocks by moving the manual clock forward and logs each call as its start time
 * and length, and that a pause inside a click handler lets no timer tick run, the missed ticks
 * then coming as one.
 */
#include <cstdint>
#include <vector>

#include "platform/forms/panel3d.h"
#include "tests/platform/loop/loop_fixture.h"

namespace platform::loop {
namespace {

TEST_F(LoopTest, APauseBlocksAndIsRecorded) {
  loop.pause(2000);
  loop.pause(500);
  EXPECT_EQ(clock.now_ms(), 2500);
  EXPECT_EQ(loop.pauses(), (std::vector<PauseRecord>{{0, 2000}, {2000, 500}}));
}

TEST_F(LoopTest, NoTickRunsDuringAPauseInsideAHandler) {
  std::vector<std::int64_t> ticks;
  forms::Timer& marquee = form.add_timer("Timer1", 1, true);
  marquee.on_tick = [&] { ticks.push_back(clock.now_ms()); };
  forms::Panel3D& game = form.add<forms::Panel3D>("SingleBingo");
  std::size_t ticks_seen_in_handler = 99;
  game.on_click = [&] {
    loop.pause(2000);
    ticks_seen_in_handler = ticks.size();
  };
  loop.run_for(30);  // ticks at 15 and 30
  loop.post_click(game);
  loop.run_until_idle();
  loop.run_for(25);
  // The handler saw 2 ticks, those at 15 and 30, and none during its own 2000 ms pause.
  EXPECT_EQ(ticks_seen_in_handler, 2u);
  // One coalesced tick right after the pause, then the timer's 15 ms grid again.
  EXPECT_EQ(ticks, (std::vector<std::int64_t>{15, 30, 2030, 2040, 2055}));
}

}  // namespace
}  // namespace platform::loop
