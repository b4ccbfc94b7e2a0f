/*
 * Plays nothing and records every request with its time and outcome. Each clip's parsed WAV gives
 * its duration, and a PlaySchedule decides whether a play starts or falls on the same clip still
 * playing.
 */
#include "platform/sound/recording_sound_player.h"

#include "platform/sound/beep_clip.h"

namespace platform::sound {

RecordingSoundPlayer::RecordingSoundPlayer(const loop::Clock& clock) : clock_(clock) {
  const std::vector<std::uint8_t> beep = make_beep_wav();
  clips_.insert_or_assign(std::string(kBeepClip), parse_wav(beep));
}

void RecordingSoundPlayer::add_clip(std::string name, std::span<const std::uint8_t> wav) noexcept {
  try {
    // Adding a name again replaces its clip; bytes that do not parse leave it empty, so later
    // plays record it unplayable.
    clips_.insert_or_assign(std::move(name), parse_wav(wav));
  } catch (...) {
    // A clip that cannot be kept stays silent.
  }
}

void RecordingSoundPlayer::play(std::string_view name) noexcept {
  try {
    const std::int64_t now = clock_.now_ms();
    const auto clip = clips_.find(name);
    PlayOutcome outcome = PlayOutcome::started;
    if (clip == clips_.end() || !clip->second) {
      outcome = PlayOutcome::unplayable;
    } else if (schedule_.playing(name, now)) {
      outcome = PlayOutcome::still_playing;
    } else {
      schedule_.started(name, now, clip->second->duration_ms);
    }
    requests_.push_back(PlayRecord{std::string(name), now, outcome});
  } catch (...) {
    // Playing never fails visibly.
  }
}

// Lists the started plays in request order, repeats included.
std::vector<std::string> RecordingSoundPlayer::started() const {
  std::vector<std::string> names;
  for (const PlayRecord& record : requests_) {
    if (record.outcome == PlayOutcome::started) names.push_back(record.name);
  }
  return names;
}

}  // namespace platform::sound
