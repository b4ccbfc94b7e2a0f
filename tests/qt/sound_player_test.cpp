#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <vector>

#include "platform/loop/manual_clock.h"
#include "platform/qt/qt_sound_player.h"
#include "platform/sound/beep_clip.h"

namespace platform::qt {
namespace {

TEST(QtSoundPlayerTest, PlayingNeverBlocksAndBadClipsStaySilent) {
  loop::ManualClock clock;
  QtSoundPlayer player(clock);
  const std::vector<std::uint8_t> broken{'R', 'I', 'F', 'F'};
  player.add_clip("Broken", broken);
  player.add_clip("Boing", sound::make_beep_wav());
  EXPECT_EQ(player.clip_state("Broken"), QtSoundPlayer::ClipState::kFailed);
  EXPECT_EQ(player.clip_state("Nothing"), QtSoundPlayer::ClipState::kMissing);
  QElapsedTimer elapsed;
  elapsed.start();
  for (int i = 0; i < 50; ++i) {
    player.play("Boing");
    player.play("Broken");
    player.play("Nothing");
    player.beep();
    clock.advance(1000);
  }
  EXPECT_LT(elapsed.elapsed(), 2000);
}

TEST(QtSoundPlayerTest, WithoutAnAudioOutputEveryClipIsSilent) {
  loop::ManualClock clock;
  QtSoundPlayer player(clock);
  if (player.audio_available()) GTEST_SKIP() << "this machine has an audio output";
  player.add_clip("Boing", sound::make_beep_wav());
  EXPECT_EQ(player.clip_state("Boing"), QtSoundPlayer::ClipState::kSilent);
  player.play("Boing");
  EXPECT_FALSE(player.play_pending("Boing"));
}

TEST(QtSoundPlayerTest, APlayWhileTheClipLoadsHappensOnceItIsLoaded) {
  loop::ManualClock clock;
  QtSoundPlayer player(clock);
  if (!player.audio_available()) GTEST_SKIP() << "no audio output";
  player.add_clip("Boing", sound::make_beep_wav());
  if (player.clip_state("Boing") != QtSoundPlayer::ClipState::kLoading) {
    GTEST_SKIP() << "the clip loaded at once";
  }
  player.play("Boing");
  EXPECT_TRUE(player.play_pending("Boing"));
  QElapsedTimer waited;
  waited.start();
  while (player.play_pending("Boing") && waited.elapsed() < 5000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  EXPECT_FALSE(player.play_pending("Boing"));
}

}  // namespace
}  // namespace platform::qt
