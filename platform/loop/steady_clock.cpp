/*
 * Milliseconds are counted on the monotonic steady clock from construction; sleeping blocks the
 * calling thread.
 */
#include "platform/loop/steady_clock.h"

#include <thread>

namespace platform::loop {

SteadyClock::SteadyClock() : start_(std::chrono::steady_clock::now()) {}

std::int64_t SteadyClock::now_ms() const {
  const auto elapsed = std::chrono::steady_clock::now() - start_;
  return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
}

// Zero or negative lengths return at once without sleeping.
void SteadyClock::sleep_ms(std::int64_t ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace platform::loop
