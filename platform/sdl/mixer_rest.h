#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/sdl/mixer_output.h"

namespace platform::sdl {

// Lets the output rest while no clip plays, on a thread of its own: every `look_every` it looks
// whether a clip plays and, when none does, rests the output (`MixerOutput::rest`). Resting holds
// the device's lock, which only the thread that took it may give back, so this thread keeps it
// until a clip is to start: the playing thread hands its mixer calls over (`run_awake`), this
// thread runs them while the audio thread is still held, so a clip started is in the very first
// buffer mixed, and then wakes the output. While the output runs, the playing thread's mixer calls
// run on that thread, one at a time with this thread's looks, so no clip starts between a look
// and the rest.
class MixerRest {
 public:
  // The name of the thread, as the system shows it.
  static constexpr const char* kThreadName = "sound-rest";

  // With `look_every` zero it looks only when asked (`rest_if_silent`). Without an open output it
  // does nothing.
  MixerRest(MixerOutput& output, std::chrono::milliseconds look_every);
  ~MixerRest();
  MixerRest(const MixerRest&) = delete;
  MixerRest& operator=(const MixerRest&) = delete;

  // Runs `mixer_calls` with the output awake (woken for them if it rests); returns once they ran.
  // Every mixer call of the playing thread goes through here.
  void run_awake(const std::function<void()>& mixer_calls);
  // Looks now; returns whether the output rests.
  bool rest_if_silent();
  bool resting() const;
  // Wakes the output and ends the thread (the destructor does it too). Nothing rests after it.
  void stop();

 private:
  void keep();

  MixerOutput& output_;
  const std::chrono::milliseconds look_every_;
  mutable std::mutex mutex_;  // guards everything below and every mixer call
  std::condition_variable changed_;
  const std::function<void()>* handed_over_ = nullptr;  // to run before the wake
  bool look_now_ = false;
  bool stopping_ = false;
  std::thread thread_;  // last: starts once the rest is in place; none without an output
};

}  // namespace platform::sdl
