#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/forms/form.h"
#include "platform/loop/event_loop.h"
#include "platform/loop/manual_clock.h"

namespace platform::loop {

// A loop on a manual clock with one shown form, and helpers that record when timers tick.
class LoopTest : public ::testing::Test {
 protected:
  LoopTest() : form(loop.open<forms::Form>("form")) { form.show(); }

  // Adds a timer whose ticks are recorded (clock times) in `ticks`.
  forms::Timer& recorded_timer(int interval_ms, std::vector<std::int64_t>& ticks,
                               bool enabled = true) {
    forms::Timer& timer = form.add_timer("Timer", interval_ms, enabled);
    timer.on_tick = [this, &ticks] { ticks.push_back(clock.now_ms()); };
    return timer;
  }

  ManualClock clock;
  EventLoop loop{clock};
  forms::Form& form;
};

}  // namespace platform::loop
