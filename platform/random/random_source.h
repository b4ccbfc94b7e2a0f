#pragma once

namespace platform::random {

// The program's pseudo-random generator.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // The next value r, 0 <= r < 1; advances the generator.
  virtual double next() = 0;
  // Mixes a value into the generator's state.
  virtual void reseed(double value) = 0;
  // Mixes the current time into the generator's state.
  virtual void reseed_from_clock() = 0;
};

}  // namespace platform::random
