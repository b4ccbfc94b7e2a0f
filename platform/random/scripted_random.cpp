/*
 * Replays a fixed list of values as a random source for tests, cycling through them and counting
 * draws.
 */
#include "platform/random/scripted_random.h"

#include <utility>

namespace platform::random {

ScriptedRandom::ScriptedRandom(std::vector<double> values) : values_(std::move(values)) {}

double ScriptedRandom::next() {
  if (values_.empty()) return 0.0;
  const double value = values_[draws_ % values_.size()];
  ++draws_;
  return value;
}

}  // namespace platform::random
