/*
 * Drives RecordingSoundPlayer with a hand-advanced ManualClock and checks two things: its log of
 * play requests, each with the clock time and outcome, and its list of clips that actually
 * started. The cases show that a clip ignores a new play until its own length has passed and that
 * different clips overlap. They also show that unknown or unparsable clips are logged as
 * unplayable and never start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/loop/manual_clock.h"
#include "platform/sound/recording_sound_player.h"
#include "tests/support/wav_bytes.h"

namespace platform::sound {
namespace {

using testing::WavBytes;

// A player with two clips: "PleaseWait" of 1,500 ms and "Boing" of 250 ms.
class RecordingPlayerTest : public ::testing::Test {
 protected:
  // At 8000 samples per second, 12000 one-byte samples give 1,500 ms, and 4000 bytes of two-byte
  // samples make 2000 samples, or 250 ms.
  RecordingPlayerTest() {
    player.add_clip("PleaseWait", WavBytes().riff().format(1, 8000, 8).chunk("data", 12000).bytes);
    player.add_clip("Boing", WavBytes().riff().format(1, 8000, 16).chunk("data", 4000).bytes);
  }

  loop::ManualClock clock;
  // Declared after clock so the clock already exists when the player is constructed with it.
  RecordingSoundPlayer player{clock};
};

TEST_F(RecordingPlayerTest, RecordsEachPlayWithItsTime) {
  player.play("PleaseWait");
  clock.advance(2000);
  player.play("Boing");
  EXPECT_EQ(player.requests(), (std::vector<PlayRecord>{{"PleaseWait", 0, PlayOutcome::started},
                                                        {"Boing", 2000, PlayOutcome::started}}));
}

TEST_F(RecordingPlayerTest, APlayWhileTheObjectsClipStillPlaysIsIgnored) {
  player.play("PleaseWait");
  // At 1499 ms the first play is still running; one more millisecond reaches its 1,500 ms end, so
  // a clip counts as finished exactly at its length.
  clock.advance(1499);
  player.play("PleaseWait");
  clock.advance(1);
  player.play("PleaseWait");
  EXPECT_EQ(player.requests()[1].outcome, PlayOutcome::still_playing);
  EXPECT_EQ(player.requests()[2].outcome, PlayOutcome::started);
  EXPECT_EQ(player.started(), (std::vector<std::string>{"PleaseWait", "PleaseWait"}));
}

TEST_F(RecordingPlayerTest, ClipsOfDifferentObjectsOverlap) {
  player.play("PleaseWait");
  player.play("Boing");
  EXPECT_EQ(player.started(), (std::vector<std::string>{"PleaseWait", "Boing"}));
}

TEST_F(RecordingPlayerTest, UnknownAndBrokenClipsStaySilent) {
  player.add_clip("Broken", WavBytes().riff().bytes);
  player.play("Broken");
  player.play("NoSuchClip");
  EXPECT_TRUE(player.started().empty());
  EXPECT_EQ(player.requests().size(), 2u);
  EXPECT_EQ(player.requests()[0].outcome, PlayOutcome::unplayable);
  EXPECT_EQ(player.requests()[1].outcome, PlayOutcome::unplayable);
}

TEST_F(RecordingPlayerTest, ReplacingAClipTakesEffect) {
  // Adding under an existing name replaces the fixture's playable Boing with a header-only clip.
  player.add_clip("Boing", WavBytes().riff().bytes);
  player.play("Boing");
  EXPECT_EQ(player.requests()[0].outcome, PlayOutcome::unplayable);
}

TEST_F(RecordingPlayerTest, TheBeepIsAClipOfOurOwnPlayedByTheSameRules) {
  player.beep();
  // The second beep at the same time is refused as still playing; by 1000 ms later the first beep
  // has ended, so the third starts.
  player.beep();
  clock.advance(1000);
  player.beep();
  EXPECT_EQ(player.started(),
            (std::vector<std::string>{std::string(kBeepClip), std::string(kBeepClip)}));
  EXPECT_EQ(player.requests()[1].outcome, PlayOutcome::still_playing);
}

}  // namespace
}  // namespace platform::sound
