// The real player, heard through the audio library's disk driver: the output file shows, frame by
// frame, when each clip started and what was mixed.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_sound_player.h"
#include "tests/support/disk_audio_output.h"
#include "tests/support/wav_bytes.h"

namespace platform::sdl {
namespace {

using namespace std::chrono_literals;
using sound::testing::WavBytes;
using testing::DiskAudioOutput;
using testing::first_sounding_frame;
using testing::Frame;
using testing::frames_in_ms;
using testing::ScopedEnvironment;

using Samples = std::vector<std::int16_t>;

// A clip whose every sample is non-zero and tells where in the clip it
// lies, so the output shows where the clip starts, whether it restarts and what it was mixed with.
Samples ramp(std::int64_t ms, std::int16_t base) {
  Samples samples(static_cast<std::size_t>(frames_in_ms(ms)));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<std::int16_t>(base + static_cast<int>(i % 4096));
  }
  return samples;
}

// The clip in the output's own format (stereo, both sides alike), which the mixer takes unchanged.
std::vector<std::uint8_t> wav_of(const Samples& samples) {
  Samples frames;
  for (const std::int16_t sample : samples) frames.insert(frames.end(), {sample, sample});
  return WavBytes().riff().format(kOutputChannels, kOutputRate, 16).samples(frames).bytes;
}

// Whether `clip` plays whole and unchanged from frame `start` on (both channels).
::testing::AssertionResult plays_at(const std::vector<Frame>& output, std::int64_t start,
                                    const Samples& clip) {
  for (std::size_t i = 0; i < clip.size(); ++i) {
    const std::size_t at = static_cast<std::size_t>(start) + i;
    if (at >= output.size()) {
      return ::testing::AssertionFailure() << "the output ends at frame " << i << " of the clip";
    }
    if (output[at].left != clip[i] || output[at].right != clip[i]) {
      return ::testing::AssertionFailure() << "frame " << i << " of the clip is " << output[at].left
                                           << "/" << output[at].right << ", not " << clip[i];
    }
  }
  return ::testing::AssertionSuccess();
}

class SdlPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(player->has_output()); }

  void add(const std::string& name, const Samples& clip) {
    player->add_clip(name, wav_of(clip));
    ASSERT_TRUE(player->can_play(name));
  }

  // Closes the player, which writes out the last of the output, and reads all of it.
  std::vector<Frame> close_and_read() {
    player.reset();
    return disk.frames();
  }

  DiskAudioOutput disk;
  std::optional<SdlSoundPlayer> player{std::in_place};
};

TEST_F(SdlPlayerTest, AClipStartsAtOnceAndPlaysWhileTheCallerSleeps) {
  const Samples cue = ramp(500, 1000);
  add("SelectCardsSound", cue);

  const std::int64_t at_play = disk.frames_written();
  player->play("SelectCardsSound");
  std::this_thread::sleep_for(2000ms);  // the pause after the cue blocks the calling thread
  const std::int64_t at_wake = disk.frames_written();

  const std::vector<Frame> output = close_and_read();
  const std::optional<std::int64_t> start = first_sounding_frame(output, 0);
  ASSERT_TRUE(start);
  EXPECT_GE(*start, at_play);
  EXPECT_LE(*start - at_play, frames_in_ms(100));
  EXPECT_TRUE(plays_at(output, *start, cue));
  EXPECT_LE(*start + static_cast<std::int64_t>(cue.size()), at_wake)
      << "the whole cue is out before the caller wakes";
}

TEST_F(SdlPlayerTest, AnObjectPlayedAgainWhileItsClipPlaysIsNotRestarted) {
  const Samples boing = ramp(600, 1000);
  add("Boing", boing);

  player->play("Boing");
  std::this_thread::sleep_for(150ms);
  player->play("Boing");
  std::this_thread::sleep_for(150ms);
  player->play("Boing");
  std::this_thread::sleep_for(1200ms);

  const std::vector<Frame> output = close_and_read();
  const std::optional<std::int64_t> start = first_sounding_frame(output, 0);
  ASSERT_TRUE(start);
  EXPECT_TRUE(plays_at(output, *start, boing)) << "played once, from its start to its end";
  EXPECT_EQ(first_sounding_frame(output, *start + static_cast<std::int64_t>(boing.size())),
            std::nullopt)
      << "and not again";
}

TEST_F(SdlPlayerTest, ClipsOfDifferentObjectsOverlap) {
  const Samples long_clip = ramp(600, 1000);
  const Samples short_clip = ramp(200, 10000);
  add("ClickComputerNumberSound", long_clip);
  add("beep-like", short_clip);

  player->play("ClickComputerNumberSound");
  std::this_thread::sleep_for(100ms);
  player->play("beep-like");
  std::this_thread::sleep_for(1200ms);

  const std::vector<Frame> output = close_and_read();
  const std::optional<std::int64_t> long_start = first_sounding_frame(output, 0);
  ASSERT_TRUE(long_start);
  // The short clip starts where the output first leaves the long clip alone.
  std::int64_t short_start = *long_start;
  while (short_start < *long_start + static_cast<std::int64_t>(long_clip.size()) &&
         output[static_cast<std::size_t>(short_start)].left ==
             long_clip[static_cast<std::size_t>(short_start - *long_start)]) {
    ++short_start;
  }
  const std::int64_t offset = short_start - *long_start;
  ASSERT_LE(offset + static_cast<std::int64_t>(short_clip.size()),
            static_cast<std::int64_t>(long_clip.size()))
      << "the short clip starts and ends while the long one plays";
  Samples mixed(long_clip.begin(), long_clip.end());
  for (std::size_t i = 0; i < short_clip.size(); ++i) {
    mixed[static_cast<std::size_t>(offset) + i] =
        static_cast<std::int16_t>(mixed[static_cast<std::size_t>(offset) + i] + short_clip[i]);
  }
  EXPECT_TRUE(plays_at(output, *long_start, mixed)) << "both are heard, added up";
}

TEST_F(SdlPlayerTest, AfterABurstOfPlaysALaterPlayIsHeard) {
  const std::vector<std::string> names = {"ClickComputerNumberSound", "ClickCardSound", "Boing",
                                          "bingosound"};
  std::vector<Samples> clips;
  for (std::size_t i = 0; i < names.size(); ++i) {
    clips.push_back(ramp(120, static_cast<std::int16_t>(1000 + 2000 * i)));
    add(names[i], clips.back());
  }
  for (int i = 0; i < 200; ++i) {
    player->play(names[static_cast<std::size_t>(i) % names.size()]);
    player->beep();
    std::this_thread::sleep_for(5ms);
  }
  std::this_thread::sleep_for(1000ms);  // every clip of the burst has ended

  const std::int64_t at_play = disk.frames_written();
  player->play("Boing");
  std::this_thread::sleep_for(600ms);

  const std::vector<Frame> output = close_and_read();
  const std::optional<std::int64_t> start = first_sounding_frame(output, at_play);
  ASSERT_TRUE(start) << "the play after the burst is silent";
  EXPECT_LE(*start - at_play, frames_in_ms(100));
  EXPECT_TRUE(plays_at(output, *start, clips[2]));
}

// Waits until no clip plays and the output rests, or two seconds have passed.
bool rests_within_two_seconds(SdlSoundPlayer& player) {
  const auto deadline = std::chrono::steady_clock::now() + 2s;
  while (!player.rest_if_silent()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// While nothing plays the output rests: the audio thread writes nothing more, not even silence.
// The next play wakes it, and its clip is in the first buffer written. A clip that still plays
// keeps the output running, and the end of a clip is heard whole before the rest.
TEST_F(SdlPlayerTest, TheOutputRestsWhenNothingPlaysAndWakesWithTheNextPlay) {
  const Samples first = ramp(300, 1000);
  const Samples second = ramp(200, 20000);
  add("PlayBingo", first);
  add("PleaseWait", second);

  player->play("PlayBingo");
  EXPECT_FALSE(player->rest_if_silent()) << "a clip plays";
  ASSERT_TRUE(rests_within_two_seconds(*player));
  const std::int64_t at_rest = disk.frames_written();
  std::this_thread::sleep_for(500ms);  // eleven buffers' worth of real time
  const std::int64_t after_a_while = disk.frames_written();
  // The file writer may still pass on what it held back from the last buffer before the rest.
  EXPECT_LE(after_a_while - at_rest, kBufferFrames) << "the output rests";
  EXPECT_TRUE(player->resting());

  player->play("PleaseWait");
  EXPECT_FALSE(player->resting());
  std::this_thread::sleep_for(600ms);
  // At least for as long as the clip plays (the player may rest again on its own once it ended).
  EXPECT_GE(disk.frames_written() - after_a_while, frames_in_ms(200)) << "the output runs again";
  ASSERT_TRUE(rests_within_two_seconds(*player)) << "and rests again once the clip has ended";

  const std::vector<Frame> output = close_and_read();
  const std::optional<std::int64_t> first_start = first_sounding_frame(output, 0);
  ASSERT_TRUE(first_start);
  EXPECT_TRUE(plays_at(output, *first_start, first)) << "heard whole before the rest";
  const std::optional<std::int64_t> second_start =
      first_sounding_frame(output, *first_start + static_cast<std::int64_t>(first.size()));
  ASSERT_TRUE(second_start);
  EXPECT_LE(*second_start - after_a_while, kBufferFrames) << "in the first buffer after the rest";
  EXPECT_TRUE(plays_at(output, *second_start, second));
}

// Waking a resting output can take a while (a sound server resuming its stream); a play hands its
// clip over to the player's thread and returns, so the caller is not held up meanwhile, and the
// clip is heard from the first buffer once the output is awake.
TEST_F(SdlPlayerTest, APlayAfterARestReturnsWithoutWaitingForTheWake) {
  std::mutex mutex;
  std::condition_variable changed;
  bool play_returned = false;
  int wakes = 0;
  bool woke_after_play_returned = false;
  // The wake waits until the play has returned; a play that waited for the wake would hold it up
  // until the wake gives up.
  const auto slow_wake = [&] {
    std::unique_lock lock(mutex);
    ++wakes;
    woke_after_play_returned = changed.wait_for(lock, 5s, [&] { return play_returned; });
  };
  player.reset();
  player.emplace(0ms, slow_wake);  // looks only when asked
  const Samples clip = ramp(200, 5000);
  add("ClickComputerNumberSound", clip);
  ASSERT_TRUE(player->rest_if_silent());

  const std::int64_t at_play = disk.frames_written();
  player->play("ClickComputerNumberSound");
  {
    const std::lock_guard lock(mutex);
    play_returned = true;
  }
  changed.notify_all();
  std::this_thread::sleep_for(600ms);

  const std::vector<Frame> output = close_and_read();
  EXPECT_EQ(wakes, 1);
  EXPECT_TRUE(woke_after_play_returned) << "the play waited for the output to wake";
  const std::optional<std::int64_t> start = first_sounding_frame(output, at_play);
  ASSERT_TRUE(start) << "the clip is not heard";
  EXPECT_LE(*start - at_play, kBufferFrames) << "in the first buffer after the rest";
  EXPECT_TRUE(plays_at(output, *start, clip));
}

// How many threads of the process bear the player's rest thread's name.
std::size_t rest_threads() {
  std::size_t found = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::string name;
    std::ifstream comm(task.path() / "comm");
    std::getline(comm, name);
    if (name == MixerRest::kThreadName) ++found;
  }
  return found;
}

// The player rests its output on its own once its clips have ended, without being asked, and a
// play wakes it again.
TEST_F(SdlPlayerTest, TheOutputRestsOnItsOwnOnceNothingPlays) {
  const Samples clip = ramp(100, 3000);
  add("Boing", clip);
  EXPECT_EQ(rest_threads(), 1u);
  player->play("Boing");
  const auto deadline = std::chrono::steady_clock::now() + 2s;
  while (!player->resting() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(10ms);
  }
  ASSERT_TRUE(player->resting()) << "not resting 2 s after a clip of 100 ms";
  const std::int64_t at_rest = disk.frames_written();
  player->play("Boing");
  EXPECT_FALSE(player->resting());
  std::this_thread::sleep_for(300ms);
  EXPECT_GE(disk.frames_written() - at_rest, frames_in_ms(150)) << "the output runs again";
}

// A player that is destroyed while its output rests closes it (the held audio thread is let go).
TEST_F(SdlPlayerTest, APlayerClosesWhileItsOutputRests) {
  ASSERT_TRUE(rests_within_two_seconds(*player));
  player.reset();
  SUCCEED();
}

TEST_F(SdlPlayerTest, AReplacedClipPlaysItsNewSound) {
  add("PleaseWait", ramp(300, 1000));
  const Samples replacement = ramp(200, 20000);
  add("PleaseWait", replacement);
  player->play("PleaseWait");
  std::this_thread::sleep_for(600ms);

  const std::vector<Frame> output = close_and_read();
  const std::optional<std::int64_t> start = first_sounding_frame(output, 0);
  ASSERT_TRUE(start);
  EXPECT_TRUE(plays_at(output, *start, replacement));
}

TEST_F(SdlPlayerTest, UnknownAndBrokenClipsStaySilent) {
  player->add_clip("Broken", WavBytes().riff().bytes);
  player->add_clip("NotAWav", std::vector<std::uint8_t>(64, 0x4F));
  EXPECT_FALSE(player->can_play("Broken"));
  EXPECT_FALSE(player->can_play("NotAWav"));
  EXPECT_TRUE(player->can_play(sound::kBeepClip));
  player->play("Broken");
  player->play("NotAWav");
  player->play("NoSuchClip");
  std::this_thread::sleep_for(300ms);

  EXPECT_EQ(first_sounding_frame(close_and_read(), 0), std::nullopt);
}

// The audio library would catch SIGINT and SIGTERM itself (to queue a quit event nobody reads)
// where it finds them at their default, and the program would no longer end on them.
TEST_F(SdlPlayerTest, TheAudioLibraryLeavesTheStopSignalsAlone) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction action {};
    ASSERT_EQ(::sigaction(signal, nullptr, &action), 0);
    EXPECT_EQ(action.sa_handler, SIG_DFL) << "signal " << signal;
  }
}

// Runs `work` with the process's standard output and error going to a file; returns what was
// written there.
template <typename Work>
std::string captured_output(Work work) {
  std::string path = (std::filesystem::temp_directory_path() / "player-output-XXXXXX").string();
  const int capture = mkstemp(path.data());
  const int saved_out = dup(STDOUT_FILENO);
  const int saved_err = dup(STDERR_FILENO);
  std::fflush(nullptr);
  dup2(capture, STDOUT_FILENO);
  dup2(capture, STDERR_FILENO);
  work();
  std::fflush(nullptr);
  dup2(saved_out, STDOUT_FILENO);
  dup2(saved_err, STDERR_FILENO);
  close(saved_out);
  close(saved_err);
  close(capture);
  std::ifstream in(path);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::filesystem::remove(path);
  return text;
}

struct NoDeviceCase {
  const char* what;
  const char* driver;
  bool empty_sound_card_list;  // the driver's configuration names no sound card
};

void PrintTo(const NoDeviceCase& no_device, std::ostream* out) {
  *out << no_device.what;
}

class SdlPlayerWithoutDeviceTest : public ::testing::TestWithParam<NoDeviceCase> {};

TEST_P(SdlPlayerWithoutDeviceTest, EveryPlayIsSilentAndNothingIsPrinted) {
  const std::filesystem::path empty_list =
      std::filesystem::temp_directory_path() / ("no-cards-" + std::to_string(getpid()) + ".conf");
  std::ofstream(empty_list).close();
  ScopedEnvironment driver("SDL_AUDIODRIVER", GetParam().driver);
  std::optional<ScopedEnvironment> card_list;
  if (GetParam().empty_sound_card_list) card_list.emplace("ALSA_CONFIG_PATH", empty_list.string());

  bool had_output = true;
  bool could_play = true;
  bool rested = true;
  std::size_t rest_threads_with_player = 1;
  const std::string printed = captured_output([&] {
    SdlSoundPlayer player;
    rest_threads_with_player = rest_threads();
    player.add_clip("Boing", wav_of(ramp(100, 1000)));
    player.play("Boing");
    player.beep();
    had_output = player.has_output();
    could_play = player.can_play("Boing") || player.can_play(sound::kBeepClip);
    rested = player.rest_if_silent();
  });
  std::filesystem::remove(empty_list);

  EXPECT_FALSE(had_output);
  EXPECT_FALSE(could_play);
  EXPECT_FALSE(rested) << "nothing to rest";
  EXPECT_EQ(rest_threads_with_player, 0u) << "a silent player keeps no thread";
  EXPECT_EQ(printed, "");
}

INSTANTIATE_TEST_SUITE_P(Drivers, SdlPlayerWithoutDeviceTest,
                         ::testing::Values(NoDeviceCase{"NoSuchDriver", "no-such-driver", false},
                                           NoDeviceCase{"AlsaWithoutSoundCard", "alsa", true}),
                         [](const ::testing::TestParamInfo<NoDeviceCase>& info) {
                           return info.param.what;
                         });

}  // namespace
}  // namespace platform::sdl
