#pragma once

namespace callora::testing_support {

// The value r that makes floor(range * r) + base give `integer`.
inline double value_giving(int integer, int range, int base) {
  return (static_cast<double>(integer - base) + 0.5) / static_cast<double>(range);
}

}  // namespace callora::testing_support
