/*
 * Tests QtSoundPlayer against fake ClipOutput objects, built by a factory the fixture passes in,
 * with a ManualClock for time. Each added clip, and the beep, gets a file on disk and an output
 * made for that file's path. The test sets each output's loading status by hand and counts its
 * plays. The cases cover plays queued until loading ends, failed loads, the rule that a playing
 * clip takes no new play, overlapping clips, broken and unknown clips, and players with no outputs
 * or a real device that must not block.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <map>
#include <vector>

#include "platform/loop/manual_clock.h"
#include "platform/qt/qt_sound_player.h"
#include "platform/sound/beep_clip.h"

namespace platform::qt {
namespace {

// An output the test loads and fails by hand; it counts its plays.
class FakeOutput : public ClipOutput {
 public:
  Status status() const override { return status_; }
  void play() override { ++plays; }
  // Stands in for the backend finishing its load; the status is stored before status_changed() so
  // anything reacting to the notification sees the new value.
  void finish_loading(Status status) {
    status_ = status;
    status_changed();
  }
  int plays = 0;

 private:
  Status status_ = Status::kLoading;
};

// A player on fake outputs, kept by the WAV file they were made for.
class QtSoundPlayerTest : public ::testing::Test {
 protected:
  QtSoundPlayerTest()
      : player(clock, [this](const QString& path) {
          auto output = std::make_unique<FakeOutput>();
          made[path] = output.get();
          paths.push_back(path);
          return output;
        }) {
    player.add_clip("Boing", boing);  // 120 ms
  }

  // at() throws std::out_of_range on a bad index or unknown path, so a missing output fails the
  // test instead of reading through a bad pointer.
  FakeOutput& output_of(int index) { return *made.at(paths.at(static_cast<std::size_t>(index))); }
  FakeOutput& boing_output() { return output_of(1); }  // 0 is the beep

  const std::vector<std::uint8_t> boing = sound::make_beep_wav();
  loop::ManualClock clock;
  std::map<QString, FakeOutput*> made;
  std::vector<QString> paths;
  // Declared last because members are built in declaration order: the factory may run while the
  // player is built and writes to made and paths, so they must exist first.
  QtSoundPlayer player;
};

TEST_F(QtSoundPlayerTest, EveryClipIsWrittenToItsOwnFileUnderANameOfOurs) {
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_NE(paths[0], paths[1]);
  // The file name must not be built from the clip name, which the caller chooses.
  EXPECT_FALSE(paths[1].contains("Boing"));
  QFile file(paths[1]);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray written = file.readAll();
  EXPECT_EQ(written, QByteArray(reinterpret_cast<const char*>(boing.data()),
                                static_cast<qsizetype>(boing.size())));
}

TEST_F(QtSoundPlayerTest, APlayWhileTheClipLoadsHappensOnceItIsLoaded) {
  EXPECT_EQ(player.clip_state("Boing"), QtSoundPlayer::ClipState::kLoading);
  player.play("Boing");
  EXPECT_TRUE(player.play_pending("Boing"));
  EXPECT_EQ(boing_output().plays, 0);
  // Finishing the load with kReady is what fires the queued play; play() is not called again.
  boing_output().finish_loading(ClipOutput::Status::kReady);
  EXPECT_EQ(boing_output().plays, 1);
  EXPECT_FALSE(player.play_pending("Boing"));
  EXPECT_EQ(player.clip_state("Boing"), QtSoundPlayer::ClipState::kReady);
}

TEST_F(QtSoundPlayerTest, AClipThatFailsToLoadStaysSilent) {
  player.play("Boing");
  boing_output().finish_loading(ClipOutput::Status::kFailed);
  // Even after the clip's length has passed, a clip whose load failed stays silent.
  clock.advance(1000);
  player.play("Boing");
  EXPECT_EQ(boing_output().plays, 0);
  EXPECT_EQ(player.clip_state("Boing"), QtSoundPlayer::ClipState::kFailed);
}

TEST_F(QtSoundPlayerTest, APlayWhileTheClipStillPlaysIsIgnored) {
  boing_output().finish_loading(ClipOutput::Status::kReady);
  player.play("Boing");
  // At 100 ms the 120 ms clip is still running, so the play is dropped; at 120 ms it has ended and
  // the next play starts.
  clock.advance(100);
  player.play("Boing");
  EXPECT_EQ(boing_output().plays, 1);
  clock.advance(20);
  player.play("Boing");
  EXPECT_EQ(boing_output().plays, 2);
}

TEST_F(QtSoundPlayerTest, ClipsOfDifferentObjectsOverlapAndTheBeepIsOneOfThem) {
  output_of(0).finish_loading(ClipOutput::Status::kReady);
  boing_output().finish_loading(ClipOutput::Status::kReady);
  player.play("Boing");
  player.beep();
  EXPECT_EQ(boing_output().plays, 1);
  EXPECT_EQ(output_of(0).plays, 1);
}

TEST_F(QtSoundPlayerTest, UnknownAndBrokenClipsStaySilentWithoutAnOutput) {
  // Only a RIFF tag with nothing after it, too short to parse.
  const std::vector<std::uint8_t> broken{'R', 'I', 'F', 'F'};
  player.add_clip("Broken", broken);
  player.play("Broken");
  player.play("Nothing");
  EXPECT_EQ(paths.size(), 2u);  // no output was made for the broken clip
  EXPECT_EQ(player.clip_state("Broken"), QtSoundPlayer::ClipState::kFailed);
  EXPECT_EQ(player.clip_state("Nothing"), QtSoundPlayer::ClipState::kMissing);
}

TEST(QtSoundPlayerFallbackTest, WithoutOutputsEveryClipIsSilentAndPlayingNeverBlocks) {
  loop::ManualClock clock;
  // An empty ClipOutputFactory leaves the player no way to make outputs, so it reports no audio
  // and marks clips silent instead of loading.
  QtSoundPlayer player(clock, ClipOutputFactory{});
  player.add_clip("Boing", sound::make_beep_wav());
  EXPECT_FALSE(player.audio_available());
  EXPECT_EQ(player.clip_state("Boing"), QtSoundPlayer::ClipState::kSilent);
  QElapsedTimer elapsed;
  elapsed.start();
  // Fifty rounds, with the clock moved past the clip each time; any wait on a device would push
  // wall time past the two-second bound.
  for (int i = 0; i < 50; ++i) {
    player.play("Boing");
    player.beep();
    clock.advance(1000);
  }
  EXPECT_FALSE(player.play_pending("Boing"));
  EXPECT_LT(elapsed.elapsed(), 2000);
}

TEST(QtSoundPlayerDeviceTest, TheDefaultPlayerLoadsOrStaysSilentWithoutBlocking) {
  loop::ManualClock clock;
  QElapsedTimer elapsed;
  elapsed.start();
  // Uses the default outputs, so the result depends on whether the machine has audio; either
  // branch passes as long as the clip state agrees with audio_available().
  QtSoundPlayer player(clock);
  player.add_clip("Boing", sound::make_beep_wav());
  player.play("Boing");
  const auto state = player.clip_state("Boing");
  if (player.audio_available()) {
    EXPECT_NE(state, QtSoundPlayer::ClipState::kSilent);
  } else {
    EXPECT_EQ(state, QtSoundPlayer::ClipState::kSilent);
  }
  EXPECT_LT(elapsed.elapsed(), 3000);
}

}  // namespace
}  // namespace platform::qt
