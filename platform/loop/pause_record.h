#pragma once

#include <cstdint>
#include <string>

namespace platform::loop {

// A blocking pause the program made: when it began and how long it lasted.
struct PauseRecord {
  std::int64_t start_ms = 0;
  std::int64_t length_ms = 0;

  friend bool operator==(const PauseRecord&, const PauseRecord&) = default;
};

// A timer tick the loop delivered: the form and timer by name, and the clock time.
struct TickRecord {
  std::string form;
  std::string timer;
  std::int64_t time_ms = 0;

  friend bool operator==(const TickRecord&, const TickRecord&) = default;
};

}  // namespace platform::loop
