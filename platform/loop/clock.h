#pragma once

#include <cstdint>

namespace platform::loop {

// The event loop's sense of time, in milliseconds from an arbitrary start. The program uses the
// real clock; tests use a manual clock in which waiting costs no real time.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t now_ms() const = 0;
  // Blocks the calling thread for `ms` milliseconds (a manual clock just moves on).
  virtual void sleep_ms(std::int64_t ms) = 0;
};

}  // namespace platform::loop
