#pragma once

#include <cstdint>

#include "platform/loop/clock.h"

namespace platform::loop {

// A clock that moves only when told to: sleeping advances it at once.
class ManualClock : public Clock {
 public:
  explicit ManualClock(std::int64_t start_ms = 0) : now_ms_(start_ms) {}

  std::int64_t now_ms() const override { return now_ms_; }
  void sleep_ms(std::int64_t ms) override { advance(ms); }
  void advance(std::int64_t ms) {
    if (ms > 0) now_ms_ += ms;
  }

 private:
  std::int64_t now_ms_;
};

}  // namespace platform::loop
