// The embedded sound clips: one playable, short clip for every sound object and the beep.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/sounds/clips.h"
#include "game/sounds/sound_object.h"
#include "platform/loop/manual_clock.h"
#include "platform/sdl/sdl_sound_player.h"
#include "platform/sound/recording_sound_player.h"
#include "platform/sound/wav_info.h"
#include "tests/support/disk_audio_output.h"

namespace callora {
namespace {

// The beep's clip is listed under the name the platform defines for it, so the set follows that
// constant; being a set, it holds each name once.
const std::set<std::string> kSoundObjects = {"PlayBingo",
                                             "PleaseWait",
                                             "ClickCardSound",
                                             "SelectCardsSound",
                                             "ClickPlayersSound",
                                             "SelectPlayersSound",
                                             "GeneratingCardsSound",
                                             "ClickWild",
                                             "ClickComputerNumberSound",
                                             "Boing",
                                             "bingosound",
                                             std::string(platform::sound::kBeepClip)};

TEST(SoundClips, EverySoundObjectHasItsOwnClipAndThereAreNoOthers) {
  std::set<std::string> embedded;
  // Gathering names into a set makes the next comparison check both ways: no sound object lacks a
  // clip and no clip lies outside the list, though two clips under one name would count once here.
  for (const sounds::Clip& clip : sounds::all_clips()) embedded.emplace(clip.name);
  EXPECT_EQ(embedded, kSoundObjects);
  // An unknown name gives an empty clip rather than failing, while a listed name gives a non-empty
  // one.
  EXPECT_TRUE(sounds::clip_named("NoSuchClip").empty());
  EXPECT_FALSE(sounds::clip_named("bingosound").empty());
}

TEST(SoundClips, EachIsASmallShortMonoPcmClip) {
  for (const sounds::Clip& clip : sounds::all_clips()) {
    // parse_wav yields an empty optional for data it cannot read, and the ASSERT then ends the
    // whole test at that clip, so later clips go unchecked.
    const auto info = platform::sound::parse_wav(clip.wav);
    ASSERT_TRUE(info.has_value()) << clip.name;
    // In the WAV header, format tag 1 is plain PCM.
    EXPECT_EQ(info->format, 1) << clip.name;
    EXPECT_EQ(info->channels, 1) << clip.name;
    // Together these bound every clip: at most 11025 samples a second, 100 to 2000 ms long, and no
    // more than 64 KiB of WAV data.
    EXPECT_LE(info->sample_rate, 11025u) << clip.name;
    EXPECT_GE(info->duration_ms, 100) << clip.name;
    EXPECT_LE(info->duration_ms, 2000) << clip.name;
    EXPECT_LE(clip.wav.size(), 64u * 1024u) << clip.name;
  }
}

// The recording player logs each play request with its outcome, so the test can see what every
// object asked for.
TEST(SoundClips, ObjectsPlayTheirRegisteredClips) {
  platform::loop::ManualClock clock;
  platform::sound::RecordingSoundPlayer player(clock);
  // Clips must be registered before any object plays, or each name would resolve to nothing.
  register_embedded_clips(player);
  for (const std::string& name : kSoundObjects) SoundObject(player, name).Play();
  // A name with no clip still produces a request, which is why the count below is one more than
  // the set's size.
  SoundObject(player, "Missing").Play();  // stays silent, and nothing breaks
  ASSERT_EQ(player.requests().size(), kSoundObjects.size() + 1);
  // The set's names are played first, so exactly the first kSoundObjects.size() requests belong to
  // them and all must have started.
  for (std::size_t i = 0; i < kSoundObjects.size(); ++i) {
    EXPECT_EQ(player.requests()[i].outcome, platform::sound::PlayOutcome::started)
        << player.requests()[i].name;
  }
  EXPECT_EQ(player.requests().back().outcome, platform::sound::PlayOutcome::unplayable);
}

// The disk output is declared before the player, so it exists while the player is built and is
// destroyed only after it.
TEST(SoundClips, TheProgramsPlayerDecodesEveryOne) {
  platform::sdl::testing::DiskAudioOutput output;
  platform::sdl::SdlSoundPlayer player;
  ASSERT_TRUE(player.has_output());
  register_embedded_clips(player);
  // can_play is asked for every expected name, after registration, through the player the program
  // itself uses.
  for (const std::string& name : kSoundObjects) EXPECT_TRUE(player.can_play(name)) << name;
}

}  // namespace
}  // namespace callora
