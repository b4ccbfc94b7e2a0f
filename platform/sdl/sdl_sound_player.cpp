#include "platform/sdl/sdl_sound_player.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>
#include <utility>
#include <vector>

#include "platform/sound/beep_clip.h"
#include "platform/sound/wav_info.h"

namespace platform::sdl {

namespace {

struct ChunkDeleter {
  // Stops the chunk's channel first if it still plays.
  void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};

using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

// Decodes a WAV clip into the mixer's format, or nothing for bytes that are not a playable WAV
// (checked by our own reader first, so the mixer never guesses at other formats).
ChunkPtr decode(std::span<const std::uint8_t> wav) {
  if (!sound::parse_wav(wav) || wav.size() > INT_MAX) return nullptr;
  SDL_RWops* bytes = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
  if (bytes == nullptr) return nullptr;
  return ChunkPtr(Mix_LoadWAV_RW(bytes, 1));
}

}  // namespace

struct SdlSoundPlayer::Clip {
  int channel = 0;
  ChunkPtr chunk;  // none: silent
};

SdlSoundPlayer::SdlSoundPlayer(std::chrono::milliseconds rest_look,
                               std::function<void()> before_wake)
    : rest_(output_, rest_look, std::move(before_wake)) {
  const std::vector<std::uint8_t> beep = sound::make_beep_wav();
  add_clip(std::string(sound::kBeepClip), beep);
}

SdlSoundPlayer::~SdlSoundPlayer() {
  rest_.stop();  // freeing a chunk that still plays waits for the audio thread, which must run
}

void SdlSoundPlayer::add_clip(std::string name, std::span<const std::uint8_t> wav) noexcept {
  try {
    const int channel = static_cast<int>(clips_.size());
    auto [entry, added] = clips_.try_emplace(std::move(name), nullptr);
    if (added) {
      entry->second = std::make_unique<Clip>();
      entry->second->channel = channel;
    }
    Clip& clip = *entry->second;
    const bool new_channel = added;  // clang++ before 16 captures no structured binding
    rest_.run_awake([&]() noexcept {
      if (new_channel && output_.is_open()) Mix_AllocateChannels(channel + 1);
      clip.chunk.reset();
      try {
        if (output_.is_open()) clip.chunk = decode(wav);
      } catch (...) {
        // A clip that cannot be decoded stays silent.
      }
    });
  } catch (...) {
    // A clip that cannot be kept stays silent.
  }
}

void SdlSoundPlayer::play(std::string_view name) noexcept {
  const auto found = clips_.find(name);
  if (found == clips_.end() || !found->second || !found->second->chunk) return;
  const Clip* clip = found->second.get();
  try {
    // Clips live as long as the player, whose thread runs this before it ends.
    rest_.run_soon([clip]() noexcept {
      // Only the player's thread starts clips and the mixer's thread only ends them, so a clip
      // that ends between the question and the start is merely started a moment later, never
      // stacked.
      if (Mix_Playing(clip->channel) == 0) Mix_PlayChannel(clip->channel, clip->chunk.get(), 0);
    });
  } catch (...) {
    // A play that cannot be handed over is silent.
  }
}

bool SdlSoundPlayer::rest_if_silent() noexcept {
  return rest_.rest_if_silent();
}

bool SdlSoundPlayer::can_play(std::string_view name) const {
  const auto found = clips_.find(name);
  return found != clips_.end() && found->second && found->second->chunk;
}

}  // namespace platform::sdl
