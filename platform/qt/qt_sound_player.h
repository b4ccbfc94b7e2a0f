#pragma once

#include <QTemporaryDir>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/loop/clock.h"
#include "platform/qt/clip_output.h"
#include "platform/sound/play_schedule.h"
#include "platform/sound/sound_player.h"

namespace platform::qt {

// Plays the clips through Qt Multimedia. Every clip is written to a private temporary folder and
// starts loading when it is added; a play that comes while its clip still loads happens once the
// clip is ready. Without an audio output, or for a clip that fails to load, playing stays silent.
// Needs a Q(Gui)Application.
class QtSoundPlayer : public sound::SoundPlayer {
 public:
  enum class ClipState { kMissing, kSilent, kLoading, kReady, kFailed };

  // Plays on the default audio output when there is one, else stays silent.
  explicit QtSoundPlayer(const loop::Clock& clock);
  // Plays through outputs made by `outputs` (none: silent).
  QtSoundPlayer(const loop::Clock& clock, ClipOutputFactory outputs);
  ~QtSoundPlayer() override;

  void add_clip(std::string name, std::span<const std::uint8_t> wav) noexcept override;
  void play(std::string_view name) noexcept override;

  bool audio_available() const { return static_cast<bool>(outputs_); }
  ClipState clip_state(std::string_view name) const;
  // Whether a play of the clip waits for it to finish loading.
  bool play_pending(std::string_view name) const;

 private:
  struct Clip;

  void load(Clip& clip, std::span<const std::uint8_t> wav);
  static void status_changed(Clip& clip);

  const loop::Clock& clock_;
  ClipOutputFactory outputs_;
  std::unique_ptr<QTemporaryDir> folder_;
  std::map<std::string, std::unique_ptr<Clip>, std::less<>> clips_;
  sound::PlaySchedule schedule_;
  int files_written_ = 0;
};

}  // namespace platform::qt
