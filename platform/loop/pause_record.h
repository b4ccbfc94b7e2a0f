#pragma once

#include <cstdint>

namespace platform::loop {

// A blocking pause the program made: when it began and how long it lasted.
struct PauseRecord {
  std::int64_t start_ms = 0;
  std::int64_t length_ms = 0;

  friend bool operator==(const PauseRecord&, const PauseRecord&) = default;
};

}  // namespace platform::loop
