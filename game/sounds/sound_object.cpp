/*
 * Registers each embedded clip's WAV bytes with the player, keyed by a string copy of its name.
 */
#include "game/sounds/sound_object.h"

#include "game/sounds/clips.h"

namespace callora {

void register_embedded_clips(platform::sound::SoundPlayer& player) {
  for (const sounds::Clip& clip : sounds::all_clips()) {
    player.add_clip(std::string(clip.name), clip.wav);
  }
}

}  // namespace callora
