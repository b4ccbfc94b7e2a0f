#include "platform/sdl/mixer_output.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace platform::sdl {

namespace {

void discard_log_line(void*, int, SDL_LogPriority, const char*) {}

// A driver that lists no output device (ALSA without a sound card) would print its own complaints
// when asked to open one; no device is silence. A driver that cannot list its devices answers -1
// and is tried.
bool has_output_device() {
  return SDL_GetNumAudioDevices(0) != 0;
}

// The device the mixer opened. The mixer does not say, but it is the only output this process
// opens, and the audio library numbers the devices it opens from 2 up (1 is its legacy device).
SDL_AudioDeviceID mixer_device() {
  constexpr SDL_AudioDeviceID kMostOpenDevices = 64;
  for (SDL_AudioDeviceID id = 2; id <= kMostOpenDevices; ++id) {
    if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) return id;
  }
  return 0;
}

}  // namespace

MixerOutput::MixerOutput() {
  SDL_LogSetOutputFunction(discard_log_line, nullptr);
  // Starting the audio subsystem starts SDL's event subsystem, which would catch SIGINT and
  // SIGTERM to queue a quit event nobody reads; the program's own loop answers the stop signals.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  audio_started_ = true;
  if (!has_output_device()) return;
  // No changes allowed: the audio library converts to the device's own format if it must, so the
  // mixer always mixes in ours.
  open_ = Mix_OpenAudioDevice(kOutputRate, AUDIO_S16SYS, kOutputChannels, kBufferFrames, nullptr,
                              0) == 0;
  if (open_) device_ = mixer_device();
}

MixerOutput::~MixerOutput() {
  wake();  // closing waits for the audio thread, which must not be held
  if (open_) Mix_CloseAudio();
  if (audio_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void MixerOutput::rest() {
  if (!open_ || device_ == 0 || resting_) return;
  // Paused first, so that an output whose library feeds it from a thread of its own (where the
  // lock is not taken while paused) only writes silence rather than wait for the lock.
  SDL_PauseAudioDevice(device_, 1);
  SDL_LockAudioDevice(device_);
  resting_ = true;
}

void MixerOutput::wake() {
  if (!resting_) return;
  SDL_PauseAudioDevice(device_, 0);
  SDL_UnlockAudioDevice(device_);
  resting_ = false;
}

}  // namespace platform::sdl
