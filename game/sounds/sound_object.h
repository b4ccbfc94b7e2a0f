#pragma once

#include <string>
#include <utility>

#include "platform/sound/sound_player.h"

namespace callora {

// An invisible sound object of a window: it holds one embedded clip and does one thing, play it.
// Playing never blocks and never fails visibly; a clip that cannot play stays silent.
class SoundObject {
 public:
  SoundObject(platform::sound::SoundPlayer& player, std::string clip)
      : player_(&player), clip_(std::move(clip)) {}

  void Play() const noexcept { player_->play(clip_); }
  const std::string& clip() const { return clip_; }

 private:
  platform::sound::SoundPlayer* player_;
  std::string clip_;
};

// Registers every embedded clip with the player under its own name.
void register_embedded_clips(platform::sound::SoundPlayer& player);

}  // namespace callora
