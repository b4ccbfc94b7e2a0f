#include "platform/sdl/mixer_rest.h"

#include <SDL_mixer.h>
#include <pthread.h>

namespace platform::sdl {

MixerRest::MixerRest(MixerOutput& output, std::chrono::milliseconds look_every)
    : output_(output), look_every_(look_every) {
  // Without an output there is nothing to rest, and no thread to keep.
  if (output_.is_open()) thread_ = std::thread([this] { keep(); });
}

MixerRest::~MixerRest() {
  stop();
}

void MixerRest::stop() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void MixerRest::run_awake(const std::function<void()>& mixer_calls) {
  std::unique_lock lock(mutex_);
  if (!output_.resting()) {
    mixer_calls();
    return;
  }
  handed_over_ = &mixer_calls;
  changed_.notify_all();
  changed_.wait(lock, [this] { return handed_over_ == nullptr; });
}

bool MixerRest::rest_if_silent() {
  std::unique_lock lock(mutex_);
  if (output_.resting() || stopping_ || !thread_.joinable()) return output_.resting();
  look_now_ = true;
  changed_.notify_all();
  changed_.wait(lock, [this] { return !look_now_; });
  return output_.resting();
}

bool MixerRest::resting() const {
  const std::lock_guard lock(mutex_);
  return output_.resting();
}

void MixerRest::keep() {
  ::pthread_setname_np(::pthread_self(), kThreadName);  // so that it shows in a process's threads
  std::unique_lock lock(mutex_);
  const auto asked = [this] { return stopping_ || look_now_ || handed_over_ != nullptr; };
  while (!stopping_) {
    if (output_.resting()) {
      changed_.wait(lock, asked);
      if (handed_over_ != nullptr) {
        (*handed_over_)();
        handed_over_ = nullptr;
        output_.wake();
      }
    } else {
      if (look_every_.count() > 0) {
        changed_.wait_for(lock, look_every_, asked);
      } else {
        changed_.wait(lock, asked);
      }
      if (stopping_) break;
      // The mixer's thread only ends clips, and every start waits for this lock, so a clip that
      // ends meanwhile has had its last buffer mixed, which the audio thread still writes out
      // before it stops for the next.
      if (Mix_Playing(-1) == 0) output_.rest();
    }
    look_now_ = false;
    changed_.notify_all();
  }
  // Closing the output, freeing a chunk or allocating channels waits for the audio thread, which
  // must not be held.
  output_.wake();
  if (handed_over_ != nullptr) {
    (*handed_over_)();
    handed_over_ = nullptr;
  }
  look_now_ = false;
  changed_.notify_all();
}

}  // namespace platform::sdl
