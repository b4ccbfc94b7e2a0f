#pragma once

#include <cstdint>
#include <functional>

#include "platform/random/random_source.h"

namespace platform::random {

// A value in [0, 1) from 64 random bits: the top 53 bits scaled by 2^-53, exact in a double, so
// even all-ones bits give (2^53 - 1) / 2^53 and never round up to 1.
constexpr double unit_interval(std::uint64_t bits) {
  return static_cast<double>(bits >> 11) * (1.0 / 9007199254740992.0);
}

// The program's generator: SplitMix64 over a 64-bit state. A value is the top 53 bits of the
// output scaled by 2^-53, so it is exact and always below 1. A reseed mixes the value into the
// current state (it never replaces it), so reseeding from the generator's own output keeps the
// full period instead of falling into short cycles.
class Generator : public RandomSource {
 public:
  // Reads the clock for `reseed_from_clock`: nanoseconds of the system's real-time clock.
  using ClockReading = std::function<std::uint64_t()>;

  explicit Generator(std::uint64_t state = kDefaultState, ClockReading clock = system_time_ns);

  double next() override;
  void reseed(double value) override;
  void reseed_from_clock() override;

  std::uint64_t state() const { return state_; }

  static constexpr std::uint64_t kDefaultState = 0x5DEECE66D2B7E151ull;
  static std::uint64_t system_time_ns();

 private:
  void mix(std::uint64_t value);

  std::uint64_t state_;
  ClockReading clock_;
};

}  // namespace platform::random
