#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/loop/clock.h"
#include "platform/sound/play_schedule.h"
#include "platform/sound/sound_player.h"
#include "platform/sound/wav_info.h"

namespace platform::sound {

// What became of one request to play.
enum class PlayOutcome {
  started,        // the clip started
  still_playing,  // ignored: the object's clip was still playing
  unplayable,     // silent: no such clip, or the clip is not a playable WAV
};

struct PlayRecord {
  std::string name;
  std::int64_t time_ms = 0;
  PlayOutcome outcome = PlayOutcome::started;

  friend bool operator==(const PlayRecord&, const PlayRecord&) = default;
};

// A sound player for tests: plays nothing, but follows the same rules as the real one against
// the given clock and records every request.
class RecordingSoundPlayer : public SoundPlayer {
 public:
  explicit RecordingSoundPlayer(const loop::Clock& clock);

  void add_clip(std::string name, std::span<const std::uint8_t> wav) noexcept override;
  void play(std::string_view name) noexcept override;

  const std::vector<PlayRecord>& requests() const { return requests_; }
  // The names of the clips that started, in order.
  std::vector<std::string> started() const;
  void clear() { requests_.clear(); }

 private:
  const loop::Clock& clock_;
  std::map<std::string, std::optional<WavInfo>, std::less<>> clips_;
  PlaySchedule schedule_;
  std::vector<PlayRecord> requests_;
};

}  // namespace platform::sound
