// The count of an opened book's rows as its walk finds them. AddressCount holds a 32-bit signed
// number, and an engine may keep answering with its cursor on a row without ever moving it: the
// count stops at the largest value AddressCount holds, and the walk ends there.
#pragma once

#include <cstdint>
#include <limits>

namespace controls::contactra {

inline constexpr std::int32_t kLargestRowCount = std::numeric_limits<std::int32_t>::max();

// Goes on from `counted` rows: adds one for each `step()` that finds a row, until a step finds
// none or the count is kLargestRowCount, at which no further step is taken.
template <typename Step>
std::int32_t count_further_rows(std::int32_t counted, Step step) {
  while (counted < kLargestRowCount && step()) ++counted;
  return counted;
}

}  // namespace controls::contactra
