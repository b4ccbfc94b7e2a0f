#pragma once

#include <cstddef>
#include <vector>

#include "platform/random/random_source.h"

namespace platform::random {

// A random source for tests: returns the given values in order, starting over after the last,
// and records the reseeds it is asked for.
class ScriptedRandom : public RandomSource {
 public:
  explicit ScriptedRandom(std::vector<double> values);

  double next() override;
  void reseed(double value) override { reseeds_.push_back(value); }
  void reseed_from_clock() override { ++clock_reseeds_; }

  std::size_t draws() const { return draws_; }
  const std::vector<double>& reseeds() const { return reseeds_; }
  int clock_reseeds() const { return clock_reseeds_; }

 private:
  std::vector<double> values_;
  std::size_t draws_ = 0;
  std::vector<double> reseeds_;
  int clock_reseeds_ = 0;
};

}  // namespace platform::random
