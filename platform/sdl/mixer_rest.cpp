#include "platform/sdl/mixer_rest.h"

#include <SDL_mixer.h>
#include <pthread.h>

#include <utility>

namespace platform::sdl {

MixerRest::MixerRest(MixerOutput& output, std::chrono::milliseconds look_every,
                     std::function<void()> before_wake)
    : output_(output), look_every_(look_every), before_wake_(std::move(before_wake)) {
  // Without an output there is nothing to rest, and no thread to keep.
  if (output_.is_open()) {
    running_ = true;
    thread_ = std::thread([this] { keep(); });
  }
}

MixerRest::~MixerRest() {
  stop();
}

void MixerRest::stop() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    running_ = false;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void MixerRest::run_soon(std::function<void()> mixer_calls) {
  {
    const std::lock_guard lock(mutex_);
    if (running_) {
      handed_over_.push_back(std::move(mixer_calls));
      ++calls_handed_over_;
      changed_.notify_all();
      return;
    }
  }
  mixer_calls();
}

void MixerRest::run_awake(const std::function<void()>& mixer_calls) {
  std::unique_lock lock(mutex_);
  if (!running_) {
    lock.unlock();
    mixer_calls();
    return;
  }
  handed_over_.push_back(mixer_calls);
  const std::uint64_t mine = ++calls_handed_over_;
  changed_.notify_all();
  changed_.wait(lock, [&] { return calls_run_ >= mine; });
}

bool MixerRest::rest_if_silent() {
  std::unique_lock lock(mutex_);
  if (!running_) return resting_;
  look_now_ = true;
  changed_.notify_all();
  changed_.wait(lock, [this] { return !look_now_; });
  return resting_;
}

bool MixerRest::resting() const {
  const std::lock_guard lock(mutex_);
  return resting_ && calls_run_ == calls_handed_over_;
}

void MixerRest::run(std::deque<std::function<void()>>& calls) {
  if (calls.empty()) return;
  for (const std::function<void()>& call : calls) call();
  if (!output_.resting()) return;
  if (before_wake_) before_wake_();
  output_.wake();
}

void MixerRest::keep() {
  ::pthread_setname_np(::pthread_self(), kThreadName);  // so that it shows in a process's threads
  std::unique_lock lock(mutex_);
  const auto asked = [this] { return stopping_ || look_now_ || !handed_over_.empty(); };
  for (;;) {
    bool timed_out = false;
    if (output_.resting() || look_every_.count() == 0) {
      changed_.wait(lock, asked);
    } else {
      timed_out = !changed_.wait_for(lock, look_every_, asked);
    }
    const bool stopping = stopping_;
    const bool look = (timed_out || look_now_) && !stopping;
    std::deque<std::function<void()>> calls;
    calls.swap(handed_over_);
    lock.unlock();

    run(calls);
    // Only this thread starts clips, so none starts between the question and the rest; and the
    // mixer's thread only ends them, so a clip that ended has had its last buffer mixed, which the
    // audio thread still writes out before it stops for the next.
    if (look && !output_.resting() && Mix_Playing(-1) == 0) output_.rest();
    // Closing the output, freeing a chunk or allocating channels waits for the audio thread,
    // which must not be held.
    if (stopping) output_.wake();

    lock.lock();
    calls_run_ += calls.size();
    resting_ = output_.resting();
    if (look || stopping) look_now_ = false;
    changed_.notify_all();
    if (stopping) return;
  }
}

}  // namespace platform::sdl
