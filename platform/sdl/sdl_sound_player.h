#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/sdl/mixer_output.h"
#include "platform/sdl/mixer_rest.h"
#include "platform/sound/sound_player.h"

namespace platform::sdl {

// Plays the clips through SDL2_mixer, which mixes on the audio library's own thread: a clip
// started just before the calling thread blocks is heard while it blocks. Every clip is decoded
// into the output's format when it is added; each sound object has a mixer channel of its own, so
// an object whose clip still plays is left alone, and different objects overlap. Without an audio
// device every clip is silent. The mixer is driven from a thread of the player's own
// (`MixerRest`): a play hands its clip over to it and returns, so the caller never waits for the
// mixer. While no clip plays that thread lets the output rest, and the next play wakes it. One
// player per process (the mixer is one per process); play and add clips from one thread.
class SdlSoundPlayer : public sound::SoundPlayer {
 public:
  // How often the player looks whether its output may rest.
  static constexpr std::chrono::milliseconds kRestLook{250};

  // `before_wake`, if any, runs on the player's thread just before it wakes a resting output.
  explicit SdlSoundPlayer(std::chrono::milliseconds rest_look = kRestLook,
                          std::function<void()> before_wake = {});
  ~SdlSoundPlayer() override;
  SdlSoundPlayer(const SdlSoundPlayer&) = delete;
  SdlSoundPlayer& operator=(const SdlSoundPlayer&) = delete;

  void add_clip(std::string name, std::span<const std::uint8_t> wav) noexcept override;
  void play(std::string_view name) noexcept override;

  // Starts the clips played so far, then lets the output rest now if no clip plays (as the
  // player does on its own every `rest_look`) and returns whether it rests; the next play wakes
  // it, and its clip is in the first buffer mixed.
  bool rest_if_silent() noexcept;
  bool resting() const { return rest_.resting(); }

  // Whether an audio device is open (otherwise every clip is silent).
  bool has_output() const { return output_.is_open(); }
  // Whether the clip of that name is decoded and ready to play.
  bool can_play(std::string_view name) const;

 private:
  struct Clip;

  MixerOutput output_;  // declared first: it outlives the clips decoded for it
  MixerRest rest_;
  std::map<std::string, std::unique_ptr<Clip>, std::less<>> clips_;
};

}  // namespace platform::sdl
