/*
 * Checks how the wild-number sets are built and how they are applied to cards. Odd and even split
 * the numbers 1 to 75. A digit in front or back, or a last digit, picks out its own numbers.
 * cover_wild_numbers marks only those squares of cards in play that hold a member of the set. Each
 * set is a NumberSet bitset. Members turns it into an ascending list of the set bits, so the
 * expected vectors must be written in ascending order.
 */
#include "game/play/wild_numbers.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace callora {
namespace {

// Scans bits 0 through 75 inclusive, so a stray bit at 0 would appear in the list and fail a case
// that expects an empty set. The scan's order makes the result ascending.
std::vector<int> Members(const NumberSet& set) {
  std::vector<int> members;
  for (int number = 0; number <= 75; ++number) {
    if (set.test(static_cast<std::size_t>(number))) members.push_back(number);
  }
  return members;
}

// Even runs 2..74, which is 37 numbers, and odd runs 1..75, which is 38. Bit 0 is outside both
// sets, and the two sets must not overlap.
TEST(OddEvenWildNumbers, EvenGives37AndOddGives38) {
  const NumberSet even = odd_even_wild_numbers(Parity::even);
  const NumberSet odd = odd_even_wild_numbers(Parity::odd);
  EXPECT_EQ(even.count(), 37u);
  EXPECT_EQ(odd.count(), 38u);
  EXPECT_TRUE(even.test(2) && even.test(74) && !even.test(75) && !even.test(0));
  EXPECT_TRUE(odd.test(1) && odd.test(75) && !odd.test(74));
  EXPECT_TRUE((even & odd).none());
}

// One expected set per digit, listed in ascending order to match what Members returns.
struct DigitCase {
  int digit;
  std::vector<int> numbers;

  // Failure messages name only the digit, which is enough to tell the cases apart.
  friend void PrintTo(const DigitCase& c, std::ostream* out) { *out << "digit " << c.digit; }
};

class FrontOrBack : public testing::TestWithParam<DigitCase> {};

// For digit 1 the expected set is 1, then 10..19, then 21, 31, …, 71, which is 17 numbers with 11
// counted once. Digit 6 stops at 69 because 75 is the top number. The cases pin both 0 and 10 to
// empty sets.
TEST_P(FrontOrBack, GivesTheNumbersHoldingTheDigitInFrontOrBack) {
  EXPECT_EQ(Members(front_or_back_wild_numbers(GetParam().digit)), GetParam().numbers);
}

INSTANTIATE_TEST_SUITE_P(
    Digits, FrontOrBack,
    testing::Values(
        DigitCase{1, {1, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 31, 41, 51, 61, 71}},
        DigitCase{2, {2, 12, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 32, 42, 52, 62, 72}},
        DigitCase{3, {3, 13, 23, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 43, 53, 63, 73}},
        DigitCase{4, {4, 14, 24, 34, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 54, 64, 74}},
        DigitCase{5, {5, 15, 25, 35, 45, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 65, 75}},
        DigitCase{6, {6, 16, 26, 36, 46, 56, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69}},
        DigitCase{0, {}}, DigitCase{10, {}}),
    [](const testing::TestParamInfo<DigitCase>& info) {
      // gtest names may hold only letters, digits and underscores, so a negative digit becomes
      // "Minus" followed by its absolute value.
      return (info.param.digit < 0 ? "Minus" : "Digit") +
             std::to_string(info.param.digit < 0 ? -info.param.digit : info.param.digit);
    });

class LastDigit : public testing::TestWithParam<DigitCase> {};

// Digit 0 gives 10..70 without 0 itself. Digit 5 reaches 75 and gives eight numbers, while 6 and 9
// stop at 66 and 69. Digit 10 and digit -1 both give empty sets.
TEST_P(LastDigit, GivesTheNumbersEndingInTheDigit) {
  EXPECT_EQ(Members(last_digit_wild_numbers(GetParam().digit)), GetParam().numbers);
}

INSTANTIATE_TEST_SUITE_P(Digits, LastDigit,
                         testing::Values(DigitCase{0, {10, 20, 30, 40, 50, 60, 70}},
                                         DigitCase{5, {5, 15, 25, 35, 45, 55, 65, 75}},
                                         DigitCase{6, {6, 16, 26, 36, 46, 56, 66}},
                                         DigitCase{9, {9, 19, 29, 39, 49, 59, 69}},
                                         DigitCase{10, {}}, DigitCase{-1, {}}),
                         [](const testing::TestParamInfo<DigitCase>& info) {
                           // Uses the same naming rule as above: "Minus1" for -1 and "Digit10" for
                           // 10.
                           return (info.param.digit < 0 ? "Minus" : "Digit") +
                                  std::to_string(info.param.digit < 0 ? -info.param.digit
                                                                      : info.param.digit);
                         });

TEST(CoverWildNumbers, CoversExactlyTheSquaresHoldingAWildNumber) {
  CardTables cards;
  cards.resize(2 + 100);
  for (int card = 1; card <= 3; ++card) {
    for (int square = 1; square <= kSquares; ++square) {
      // Card 1 holds 1..5 per column, card 2 holds 11..15, card 3 is left out of play.
      const int number = 15 * column_of(square) + row_of(square) + 1 + (card == 2 ? 10 : 0);
      cards.set_number(square, card, static_cast<std::int16_t>(number));
    }
  }
  // Only cards 1 and 2 are put in play. Card 3 holds the same numbers as card 1, which lets the
  // test show that an out-of-play card stays uncovered.
  cards.set_in_play(2);
  cover_wild_numbers(cards, front_or_back_wild_numbers(3));
  for (int card = 1; card <= 3; ++card) {
    for (int square = 1; square <= kSquares; ++square) {
      const int number = cards.number(square, card);
      // This is the same rule as front_or_back: a units digit of 3 or a tens digit of 3. Card 1's
      // column N holds 31..35, so all five of its squares are covered, while its column B (1..5)
      // covers only 3.
      const bool wild = card <= 2 && (number % 10 == 3 || number / 10 == 3);
      EXPECT_EQ(cards.covered(square, card), wild ? 1 : 0)
          << "card " << card << " square " << square << " number " << number;
    }
  }
}

}  // namespace
}  // namespace callora
