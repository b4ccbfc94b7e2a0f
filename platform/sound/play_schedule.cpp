/*
 * Remembers, per name, the millisecond at which its latest clip ends; a clip plays while now is
 * before that end.
 */
#include "platform/sound/play_schedule.h"

namespace platform::sound {

bool PlaySchedule::playing(std::string_view name, std::int64_t now_ms) const {
  const auto found = ends_ms_.find(name);
  // The end is exclusive: a 100 ms clip started at 0 plays at 99, not at 100.
  return found != ends_ms_.end() && now_ms < found->second;
}

void PlaySchedule::started(std::string_view name, std::int64_t now_ms, std::int64_t duration_ms) {
  const auto found = ends_ms_.find(name);
  if (found == ends_ms_.end()) {
    ends_ms_.emplace(std::string(name), now_ms + duration_ms);
  } else {
    found->second = now_ms + duration_ms;
  }
}

}  // namespace platform::sound
