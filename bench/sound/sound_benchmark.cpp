// How soon a clip is heard: from the call to play() to the clip's first sounding frame in the
// output, through the real player and the audio library's disk driver (the output goes to a file,
// one buffer per buffer's worth of real time). Each play waits for the frame to reach the file, so
// the figure includes the wait for the mixer's next buffer and the part of a buffer the file writer
// holds back until its next write: it errs long. Reports the median of the plays, for plays in
// a running output and for the first play after the output has rested, and the median time the
// call to play() took to return (the caller's own wait: the player's thread starts the clip).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_sound_player.h"
#include "tests/support/disk_audio_output.h"

namespace platform::sdl {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Waits until the output holds a sounding frame at or after `from`, or a second has passed.
bool wait_for_sound(const testing::DiskAudioOutput& output, std::int64_t from) {
  const Clock::time_point deadline = Clock::now() + 1s;
  std::int64_t checked = from;
  while (Clock::now() < deadline) {
    const std::int64_t written = output.frames_written();
    if (written > checked) {
      if (testing::first_sounding_frame(output.frames(checked), 0)) return true;
      checked = written;
    }
    std::this_thread::sleep_for(200us);
  }
  return false;
}

// Plays the beep once an iteration, after `before_play` has readied the output (it names what
// went wrong, or returns null), and reports how long each play took to be heard.
template <typename BeforePlay>
void time_plays(benchmark::State& state, BeforePlay before_play) {
  testing::DiskAudioOutput output;
  SdlSoundPlayer player;
  if (!player.has_output()) {
    state.SkipWithError("the disk audio driver did not open");
    return;
  }
  std::vector<double> play_ms;
  std::vector<double> call_us;
  for (auto _ : state) {
    if (const char* error = before_play(player)) {
      state.SkipWithError(error);
      return;
    }
    const std::int64_t at_play = output.frames_written();
    const Clock::time_point start = Clock::now();
    player.beep();
    call_us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    if (!wait_for_sound(output, at_play)) {
      state.SkipWithError("a beep was not heard within a second");
      return;
    }
    const std::chrono::duration<double> took = Clock::now() - start;
    state.SetIterationTime(took.count());
    play_ms.push_back(took.count() * 1000.0);
  }
  std::sort(play_ms.begin(), play_ms.end());
  state.counters["median_ms"] = play_ms[play_ms.size() / 2];
  state.counters["max_ms"] = play_ms.back();
  std::sort(call_us.begin(), call_us.end());
  state.counters["median_call_us"] = call_us[call_us.size() / 2];
  state.counters["max_call_us"] = call_us.back();
}

void BM_PlayToFirstSoundingFrame(benchmark::State& state) {
  time_plays(state, [](SdlSoundPlayer&) -> const char* {
    std::this_thread::sleep_for(150ms);  // the previous beep (120 ms) has ended
    return nullptr;
  });
}
BENCHMARK(BM_PlayToFirstSoundingFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);

// The first play after a long silence: the previous beep has ended, the output has rested (its
// audio thread held, writing nothing) for two seconds, and the play has to wake it.
void BM_PlayAfterARestToFirstSoundingFrame(benchmark::State& state) {
  time_plays(state, [](SdlSoundPlayer& player) -> const char* {
    const Clock::time_point deadline = Clock::now() + 2s;
    while (!player.rest_if_silent() && Clock::now() < deadline) {
      std::this_thread::sleep_for(10ms);  // the previous beep plays on
    }
    if (!player.resting()) return "the output did not rest";
    std::this_thread::sleep_for(2s);
    return nullptr;
  });
}
BENCHMARK(BM_PlayAfterARestToFirstSoundingFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

}  // namespace
}  // namespace platform::sdl

BENCHMARK_MAIN();
