#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/sdl/mixer_output.h"

namespace platform::sdl {

// Makes every mixer call on a thread of its own, and lets the output rest there while no clip
// plays: every `look_every` it looks whether a clip plays and, when none does, rests the output
// (`MixerOutput::rest`). Resting holds the device's lock, which only the thread that took it may
// give back, so this thread keeps it until calls are handed over: it runs them while the audio
// thread is still held, so a clip started is in the very first buffer mixed, and then wakes the
// output. The playing thread only hands its calls over, so waking the output never holds it up;
// and since only this thread starts clips, none starts between a look and the rest.
class MixerRest {
 public:
  // The name of the thread, as the system shows it.
  static constexpr const char* kThreadName = "sound-rest";

  // With `look_every` zero it looks only when asked (`rest_if_silent`). Without an open output it
  // keeps no thread, and the calls run on the caller's. `before_wake`, if any, runs on the thread
  // just before each wake (a test slows the wake with it).
  MixerRest(MixerOutput& output, std::chrono::milliseconds look_every,
            std::function<void()> before_wake = {});
  ~MixerRest();
  MixerRest(const MixerRest&) = delete;
  MixerRest& operator=(const MixerRest&) = delete;

  // Hands `mixer_calls` over and returns at once; they run soon after, in the order handed over,
  // with the output awake (woken for them if it rests).
  void run_soon(std::function<void()> mixer_calls);
  // The same, but returns once they ran (for calls that use the caller's data).
  void run_awake(const std::function<void()>& mixer_calls);
  // Runs what was handed over, then looks now; returns whether the output rests.
  bool rest_if_silent();
  // Whether the output rests with nothing handed over to wake it.
  bool resting() const;
  // Runs what was handed over, wakes the output and ends the thread (the destructor does it too).
  // Nothing rests after it, and later calls run on the caller's thread.
  void stop();

 private:
  void keep();
  // Runs the calls taken from the queue, with the output awake.
  void run(std::deque<std::function<void()>>& calls);

  MixerOutput& output_;  // used by the thread alone while it runs
  const std::chrono::milliseconds look_every_;
  const std::function<void()> before_wake_;
  mutable std::mutex mutex_;  // guards what is below; never held during a mixer call
  std::condition_variable changed_;
  std::deque<std::function<void()>> handed_over_;
  std::uint64_t calls_handed_over_ = 0;
  std::uint64_t calls_run_ = 0;
  bool look_now_ = false;
  bool resting_ = false;  // what the thread last made of the output
  bool stopping_ = false;
  bool running_ = false;  // the thread takes calls
  std::thread thread_;    // last: starts once the rest is in place; none without an output
};

}  // namespace platform::sdl
