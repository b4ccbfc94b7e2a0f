#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <unordered_set>
#include <vector>

#include "platform/random/generator.h"

namespace platform::random {
namespace {

TEST(UnitIntervalTest, CoversZeroToJustBelowOne) {
  EXPECT_EQ(unit_interval(0), 0.0);
  EXPECT_LT(unit_interval(std::numeric_limits<std::uint64_t>::max()), 1.0);
  EXPECT_EQ(unit_interval(std::numeric_limits<std::uint64_t>::max()), std::nextafter(1.0, 0.0));
  // The largest value still maps below every whole bound the program uses.
  const double top = unit_interval(std::numeric_limits<std::uint64_t>::max());
  for (double bound : {2.0, 6.0, 10.0, 15.0, 72.0, 75.0, 12000.0, 17000.0, 1e6, 5e6}) {
    EXPECT_LT(std::floor(bound * top), bound) << bound;
  }
}

TEST(GeneratorTest, ValuesStayInTheUnitIntervalAndSpreadOverIt) {
  Generator generator;
  std::vector<int> buckets(10, 0);
  for (int i = 0; i < 100000; ++i) {
    const double r = generator.next();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    ++buckets[static_cast<int>(r * 10)];
  }
  for (int count : buckets) {
    EXPECT_GT(count, 9000);
    EXPECT_LT(count, 11000);
  }
}

TEST(GeneratorTest, IsDeterministicForAStateAndAReseed) {
  Generator a(42);
  Generator b(42);
  a.reseed(1234);
  b.reseed(1234);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.next(), b.next());
}

TEST(GeneratorTest, AReseedMixesIntoTheStateInsteadOfReplacingIt) {
  Generator a(1);
  Generator b(2);
  a.reseed(777);
  b.reseed(777);
  EXPECT_NE(a.state(), b.state());
  EXPECT_NE(a.next(), b.next());
}

TEST(GeneratorTest, DifferentReseedValuesGiveDifferentSequences) {
  Generator a(5);
  Generator b(5);
  a.reseed(101);
  b.reseed(102);
  EXPECT_NE(a.next(), b.next());
}

TEST(GeneratorTest, ReseedFromTheClockMixesInTheClockReading) {
  std::uint64_t reading = 1000;
  Generator a(9, [&] { return reading; });
  Generator b(9, [&] { return reading; });
  a.reseed_from_clock();
  b.reseed_from_clock();
  EXPECT_EQ(a.state(), b.state());
  reading = 1001;
  a.reseed_from_clock();
  b.reseed(0);
  EXPECT_NE(a.state(), b.state());
  EXPECT_NE(a.state(), Generator(9).state());
}

// The program reseeds from the generator's own output before every computer draw (a whole
// number from 101 to 5,000,100) and draws 1 to 75 right after. A reseed that replaced the state
// would make the value after a reseed depend only on that whole number, a few million states at
// most; mixing keeps the walk through the 64-bit state space.
TEST(GeneratorTest, ReseedingFromItsOwnOutputDoesNotFallIntoShortCycles) {
  Generator generator;
  std::unordered_set<std::uint64_t> states;
  std::set<int> drawn;
  constexpr int kDraws = 200000;
  for (int i = 0; i < kDraws; ++i) {
    generator.reseed(std::floor(5000000 * generator.next()) + 101);
    drawn.insert(static_cast<int>(std::floor(75 * generator.next())) + 1);
    states.insert(generator.state());
  }
  EXPECT_EQ(states.size(), static_cast<std::size_t>(kDraws));
  EXPECT_EQ(drawn.size(), 75u);
  EXPECT_EQ(*drawn.begin(), 1);
  EXPECT_EQ(*drawn.rbegin(), 75);
}

TEST(GeneratorTest, CardBatchesAfterOwnReseedsDoNotRepeat) {
  // Card generation reseeds once per batch with 1 to 1,000,000 taken from the generator.
  Generator generator;
  std::set<std::vector<int>> batches;
  constexpr int kBatches = 20000;
  for (int batch = 0; batch < kBatches; ++batch) {
    generator.reseed(std::floor(1000000 * generator.next()) + 1);
    std::vector<int> numbers;
    for (int column = 1; column <= 5; ++column) {
      numbers.push_back(static_cast<int>(std::floor(15 * generator.next())) + 15 * column - 14);
    }
    batches.insert(numbers);
  }
  // 759,375 possible first rows: a few repeats by chance, never a cycle.
  EXPECT_GT(batches.size(), static_cast<std::size_t>(kBatches * 0.95));
}

}  // namespace
}  // namespace platform::random
