/*
 * Drives form timers on the fixture's manual clock and checks when they tick. The cases cover a
 * full first interval, intervals under 15 ms raised to 15, no ticks at interval zero, and restarts
 * on enabling or on a new interval. They also cover missed ticks coalescing into one, no re-entry
 * into a running handler, time order, counting from a form's load, reporting of throwing handlers,
 * and tick records kept only on request.
 */
#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

#include "tests/platform/loop/loop_fixture.h"

namespace platform::loop {
namespace {

using Ticks = std::vector<std::int64_t>;

TEST_F(LoopTest, TimerTicksEveryIntervalAfterAFullFirstInterval) {
  Ticks ticks;
  recorded_timer(123, ticks);
  loop.run_for(500);
  // The next tick would be at 615, past the 500 ms run.
  EXPECT_EQ(ticks, (Ticks{123, 246, 369, 492}));
}

struct FloorCase {
  int interval_ms;
  std::int64_t run_ms;
  std::size_t ticks;

  friend void PrintTo(const FloorCase& c, std::ostream* out) {
    *out << "every " << c.interval_ms << " ms";
  }
};

class GranularityTest : public LoopTest, public ::testing::WithParamInterface<FloorCase> {};

TEST_P(GranularityTest, ShortIntervalsTickEvery15Ms) {
  Ticks ticks;
  recorded_timer(GetParam().interval_ms, ticks);
  loop.run_for(GetParam().run_ms);
  EXPECT_EQ(ticks.size(), GetParam().ticks);
  ASSERT_GE(ticks.size(), 2u);
  // Each case's run holds exactly its tick count at the floored interval: 150 / 15 = 10 for
  // intervals 1 to 15, 160 / 16 = 10, 1000 / 50 = 20, and 2028 / 1014 = 2.
  EXPECT_EQ(ticks[1] - ticks[0], std::max(15, GetParam().interval_ms));
}

INSTANTIATE_TEST_SUITE_P(Intervals, GranularityTest,
                         ::testing::Values(FloorCase{1, 150, 10}, FloorCase{3, 150, 10},
                                           FloorCase{14, 150, 10}, FloorCase{15, 150, 10},
                                           FloorCase{16, 160, 10}, FloorCase{50, 1000, 20},
                                           FloorCase{1014, 2028, 2}),
                         [](const ::testing::TestParamInfo<FloorCase>& info) {
                           return "Every" + std::to_string(info.param.interval_ms) + "ms";
                         });

TEST_F(LoopTest, AOneMillisecondTimerTakesAbout8SecondsFor543Ticks) {
  Ticks ticks;
  recorded_timer(1, ticks);
  loop.run_for(543 * 15);
  EXPECT_EQ(ticks.size(), 543u);
  // 543 × 15 = 8145, so the 543rd tick lands at the very end of the run.
  EXPECT_EQ(ticks.back(), 8145);
}

TEST_F(LoopTest, IntervalZeroNeverTicks) {
  Ticks ticks;
  recorded_timer(0, ticks);
  loop.run_for(1000);
  EXPECT_TRUE(ticks.empty());
  // Interval zero gives the timer no due time at all, not just a late one.
  EXPECT_FALSE(loop.next_due_ms().has_value());
}

TEST_F(LoopTest, EnablingStartsAFullIntervalFromThatMoment) {
  Ticks ticks;
  forms::Timer& timer = recorded_timer(100, ticks, false);
  loop.run_for(250);
  timer.set_enabled(true);
  loop.run_for(250);
  // Enabled at 250, it ticks at 250 + 100 and 250 + 200, and 550 is past the run's end at 500.
  EXPECT_EQ(ticks, (Ticks{350, 450}));
}

TEST_F(LoopTest, DisablingStopsTicksAndReEnablingStartsOver) {
  Ticks ticks;
  forms::Timer& timer = recorded_timer(100, ticks);
  loop.run_for(150);
  timer.set_enabled(false);
  loop.run_for(500);
  timer.set_enabled(true);
  loop.run_for(150);
  // Disabled at 150 and re-enabled at 650, the next tick comes a full interval later at 750, not
  // on the old grid at 700.
  EXPECT_EQ(ticks, (Ticks{100, 750}));
}

TEST_F(LoopTest, EnablingAnEnabledTimerChangesNothing) {
  Ticks ticks;
  forms::Timer& timer = recorded_timer(100, ticks);
  loop.run_for(60);
  timer.set_enabled(true);
  loop.run_for(60);
  // Enabling again at 60 does not restart the interval: the tick stays at 100, not 160.
  EXPECT_EQ(ticks, (Ticks{100}));
}

TEST_F(LoopTest, ChangingTheIntervalOfARunningTimerStartsAFullNewInterval) {
  Ticks ticks;
  forms::Timer& timer = recorded_timer(100, ticks);
  loop.run_for(60);
  timer.set_interval_ms(50);
  loop.run_for(120);
  // The new 50 ms interval counts from 60, giving 110 and 160.
  EXPECT_EQ(ticks, (Ticks{110, 160}));
}

TEST_F(LoopTest, ATimerSwitchedOffAndOnInItsOwnHandlerStartsAFullIntervalFromThere) {
  Ticks ticks;
  forms::Timer& timer = form.add_timer("Timer5", 50, true);
  timer.on_tick = [&] {
    ticks.push_back(clock.now_ms());
    timer.set_enabled(false);
    loop.pause(20);
    timer.set_interval_ms(50);
    timer.set_enabled(true);
  };
  loop.run_for(200);
  // Each tick pauses 20 ms and re-enables at that moment, so ticks are 70 ms apart: 50, then 70 +
  // 50 = 120, then 140 + 50 = 190.
  EXPECT_EQ(ticks, (Ticks{50, 120, 190}));
}

TEST_F(LoopTest, MissedTicksCoalesceIntoOne) {
  Ticks ticks;
  recorded_timer(100, ticks);
  forms::Timer& slow = form.add_timer("Slow", 250, true);
  slow.on_tick = [&] {
    slow.set_enabled(false);
    loop.pause(1000);  // blocks from 250 to 1250
  };
  loop.run_for(1400);
  // Ticks due at 300 ... 1200 come as one at 1250; then the grid goes on.
  EXPECT_EQ(ticks, (Ticks{100, 200, 1250, 1300, 1400}));
}

TEST_F(LoopTest, ATimerWhoseHandlerOutlastsItsIntervalTicksOnceRightAfter) {
  Ticks ticks;
  forms::Timer& timer = form.add_timer("Timer3", 3, true);
  timer.on_tick = [&] {
    ticks.push_back(clock.now_ms());
    loop.pause(40);
  };
  loop.run_for(100);
  // The 3 ms interval is raised to 15. Each 40 ms pause misses the grid ticks in between, so the
  // next tick comes at once when the pause ends: 15 + 40 = 55 and 55 + 40 = 95.
  EXPECT_EQ(ticks, (Ticks{15, 55, 95}));
}

TEST_F(LoopTest, ATickNeverReEntersAHandler) {
  Ticks ticks;
  int depth = 0;
  int deepest = 0;
  forms::Timer& timer = form.add_timer("Timer", 15, true);
  timer.on_tick = [&] {
    ++depth;
    deepest = std::max(deepest, depth);
    ticks.push_back(clock.now_ms());
    loop.pause(100);
    loop.run_until_idle();  // no nested processing: returns at once
    loop.run_for(100);
    --depth;
  };
  loop.run_for(50);
  EXPECT_EQ(deepest, 1);
  EXPECT_EQ(ticks, (Ticks{15}));
  // The nested run_for does not move the clock either: it ends at 15 + 100, past the outer run's
  // 50.
  EXPECT_EQ(clock.now_ms(), 115);
}

TEST_F(LoopTest, DueTicksComeInTimeOrder) {
  std::vector<char> order;
  forms::Timer& a = form.add_timer("A", 30, true);
  forms::Timer& b = form.add_timer("B", 20, true);
  a.on_tick = [&] { order.push_back('a'); };
  b.on_tick = [&] { order.push_back('b'); };
  loop.run_for(60);
  // Both timers are due at 60, and A's tick runs before B's there.
  EXPECT_EQ(order, (std::vector<char>{'b', 'a', 'b', 'a', 'b'}));
}

TEST_F(LoopTest, TimersOfAFormCountFromItsLoad) {
  auto& later = loop.open<forms::Form>("later");
  Ticks ticks;
  forms::Timer& timer = later.add_timer("Timer1", 1014, true);
  timer.on_tick = [&] { ticks.push_back(clock.now_ms()); };
  loop.run_for(2000);
  EXPECT_TRUE(ticks.empty());
  later.on_load = [&] { loop.pause(500); };
  later.show();
  loop.run_for(1100);
  // The form was not shown for the first 2000 ms, so no tick. Its timer then counts from show at
  // 2000: 2000 + 1014 = 3014. It does not count from the end of on_load's 500 ms pause, which
  // would give 3514.
  EXPECT_EQ(ticks, (Ticks{3014}));
}

TEST_F(LoopTest, AThrowingHandlerIsReportedOnStandardErrorAndTheLoopGoesOn) {
  Ticks ticks;
  recorded_timer(100, ticks);
  forms::Timer& faulty = form.add_timer("Faulty", 100, true);
  faulty.on_tick = [] { throw 1; };
  testing::internal::CaptureStderr();
  loop.run_for(200);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ticks.size(), 2u);
  EXPECT_EQ(loop.handler_failures(), 2);
  const std::string line =
      "event loop: the Timer handler of form.Faulty ended with an exception: an exception of no "
      "standard type\n";
  // Each throw, at 100 and at 200, is counted and written as one line, and the other timer still
  // ticks at both.
  EXPECT_EQ(err, line + line);
}

}  // namespace
}  // namespace platform::loop

namespace platform::loop {
namespace {

TEST_F(LoopTest, TicksAreRecordedWhenAskedFor) {
  forms::Timer& preview = form.add_timer("Timer1", 1014, true);
  forms::Timer& blink = form.add_timer("Timer2", 123, true);
  preview.on_tick = [] {};
  blink.on_tick = [] {};
  loop.run_for(200);
  EXPECT_TRUE(loop.ticks().empty());
  loop.record_ticks(true);
  loop.run_for(900);
  EXPECT_EQ(loop.ticks().size(), 8u);
  EXPECT_EQ(loop.ticks().front(), (TickRecord{"form", "Timer2", 246}));
  // Timer2's tick at 123 came before recording began. From 200 to 1100, Timer2 ticks 7 times (246
  // to 984) and Timer1 once at 1014, so 8 records, with Timer1's last.
  EXPECT_EQ(loop.ticks().back(), (TickRecord{"form", "Timer1", 1014}));
}

}  // namespace
}  // namespace platform::loop
