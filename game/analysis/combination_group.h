#pragma once

namespace callora {

// A run of combinations of one size, numbered first..last from 1, of `size` squares each.
struct CombinationGroup {
  int first;
  int last;
  int size;
};

}  // namespace callora
