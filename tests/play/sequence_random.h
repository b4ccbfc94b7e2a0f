#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace callora::testing_support {

// Gives the values of a fixed list in turn, wrapping at its end, and records every reseed.
class SequenceRandom {
 public:
  explicit SequenceRandom(std::vector<double> values) : values_(std::move(values)) {}

  double next() {
    const double value = values_[position_ % values_.size()];
    ++position_;
    return value;
  }
  void reseed(long long seed) { reseeds_.push_back(seed); }

  std::size_t draws() const { return position_; }
  const std::vector<long long>& reseeds() const { return reseeds_; }

 private:
  std::vector<double> values_;
  std::size_t position_ = 0;
  std::vector<long long> reseeds_;
};

// The value r that makes floor(range * r) + base give `integer`.
inline double value_giving(int integer, int range, int base) {
  return (static_cast<double>(integer - base) + 0.5) / static_cast<double>(range);
}

}  // namespace callora::testing_support
