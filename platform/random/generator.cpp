#include "platform/random/generator.h"

#include <bit>
#include <chrono>
#include <utility>

namespace platform::random {

namespace {

constexpr std::uint64_t kGoldenGamma = 0x9E3779B97F4A7C15ull;

// The SplitMix64 output function.
constexpr std::uint64_t finalize(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

Generator::Generator(std::uint64_t state, ClockReading clock)
    : state_(state), clock_(std::move(clock)) {}

double Generator::next() {
  state_ += kGoldenGamma;
  return unit_interval(finalize(state_));
}

void Generator::reseed(double value) {
  mix(std::bit_cast<std::uint64_t>(value + 0.0));
}

void Generator::reseed_from_clock() {
  mix(clock_ ? clock_() : system_time_ns());
}

std::uint64_t Generator::system_time_ns() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count());
}

void Generator::mix(std::uint64_t value) {
  // The value is scrambled on its own, then folded into the state through one more scramble, so
  // equal reseed values taken at different states lead to different sequences.
  state_ = finalize(state_ ^ finalize(value + kGoldenGamma));
}

}  // namespace platform::random
