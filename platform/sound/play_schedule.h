#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace platform::sound {

// Keeps, per sound object, until when its clip plays, so a play that comes while the clip still
// plays can be ignored.
class PlaySchedule {
 public:
  // Whether the object's clip plays at `now_ms`.
  bool playing(std::string_view name, std::int64_t now_ms) const;
  // Records that the object's clip of `duration_ms` starts at `now_ms`.
  void started(std::string_view name, std::int64_t now_ms, std::int64_t duration_ms);

 private:
  std::map<std::string, std::int64_t, std::less<>> ends_ms_;
};

}  // namespace platform::sound
