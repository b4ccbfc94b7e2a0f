#pragma once

#include <chrono>
#include <cstdint>

#include "platform/loop/clock.h"

namespace platform::loop {

// The real monotonic clock, counted from the moment this object was made.
class SteadyClock : public Clock {
 public:
  SteadyClock();
  std::int64_t now_ms() const override;
  void sleep_ms(std::int64_t ms) override;

 private:
  std::chrono::steady_clock::time_point start_;
};

}  // namespace platform::loop
