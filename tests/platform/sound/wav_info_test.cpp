/*
 * Checks parse_wav on WAV byte images built with WavBytes: the format fields, where the sample
 * data starts, its size and its length in milliseconds. It also checks how the parser walks past
 * unrelated chunks and clamps an overstated data size. A parameterised suite feeds malformed
 * images that must each yield no result. A last case checks that the generated beep parses as a
 * short mono 16-bit clip.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/sound/beep_clip.h"
#include "platform/sound/wav_info.h"
#include "tests/support/wav_bytes.h"

namespace platform::sound {
namespace {

using testing::WavBytes;

TEST(WavInfoTest, ReadsTheFormatAndTheLengthOfAPcmClip) {
  // Stereo 16-bit frames take 4 bytes, so 22050 frames at 22050 Hz last exactly 1000 ms; the data
  // starts after the 12-byte RIFF header, the 24-byte format chunk and the 8-byte data header, at
  // 44.
  const auto wav = WavBytes().riff().format(2, 22050, 16).chunk("data", 22050 * 4).bytes;
  const auto info = parse_wav(wav);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->channels, 2);
  EXPECT_EQ(info->sample_rate, 22050u);
  EXPECT_EQ(info->bits_per_sample, 16);
  EXPECT_EQ(info->data_offset, 44u);
  EXPECT_EQ(info->data_size, 22050u * 4);
  EXPECT_EQ(info->duration_ms, 1000);
}

TEST(WavInfoTest, SkipsOtherChunksIncludingOddSizedOnes) {
  const auto wav = WavBytes()
                       .riff()
                       .chunk("LIST", 3)
                       .format(1, 8000, 8)
                       .chunk("fact", 4)
                       .chunk("data", 4000)
                       .bytes;
  const auto info = parse_wav(wav);
  ASSERT_TRUE(info);
  // 12 for the RIFF header, 12 for the 3-byte LIST chunk (8 header bytes, 3 bytes and 1 pad byte),
  // 24 for fmt, 12 for fact, then the 8-byte data header: 68. 4000 one-byte samples at 8000 Hz are
  // 500 ms.
  EXPECT_EQ(info->data_offset, 12u + 12u + 24u + 12u + 8u);
  EXPECT_EQ(info->duration_ms, 500);
}

TEST(WavInfoTest, RoundsAPartialMillisecondUp) {
  // 90 bytes are 45 mono 16-bit samples, about 1.02 ms at 44100 Hz, which must come out as 2
  // rather than 1.
  const auto wav = WavBytes().riff().format(1, 44100, 16).chunk("data", 2 * 45).bytes;
  EXPECT_EQ(parse_wav(wav)->duration_ms, 2);
}

TEST(WavInfoTest, CutsADataChunkThatClaimsMoreThanTheClipHolds) {
  // The third argument makes the header declare a data size far beyond the 800 bytes that follow;
  // the parser must use what is there: 800 bytes, or 100 ms at 8000 one-byte samples per second.
  const auto wav = WavBytes().riff().format(1, 8000, 8).chunk("data", 800, 1 << 30).bytes;
  const auto info = parse_wav(wav);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->data_size, 800u);
  EXPECT_EQ(info->duration_ms, 100);
}

struct BrokenCase {
  std::string name;
  std::vector<std::uint8_t> bytes;

  // Makes gtest print the case name instead of dumping the byte vector when a case fails.
  friend void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.name; }
};

class BrokenWavTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenWavTest, IsNotPlayable) {
  EXPECT_FALSE(parse_wav(GetParam().bytes));
}

// Each case breaks one thing the parser relies on: the RIFF or WAVE tag, a present and complete
// fmt chunk, a data chunk, nonzero channels and rate, a 12-bit width, a fourth format argument of
// 2, or a chunk size of 0xFFFFFFF0 that would skip past the end; the lambda names each instance
// after its case.
INSTANTIATE_TEST_SUITE_P(
    Clips, BrokenWavTest,
    ::testing::Values(
        BrokenCase{"empty", {}},
        BrokenCase{"not_riff", WavBytes().riff("RIFX").format(1, 8000, 8).chunk("data", 8).bytes},
        BrokenCase{"not_wave",
                   WavBytes().riff("RIFF", "AVI ").format(1, 8000, 8).chunk("data", 8).bytes},
        BrokenCase{"header_only", WavBytes().riff().bytes},
        BrokenCase{"no_format", WavBytes().riff().chunk("data", 8).bytes},
        BrokenCase{"no_data", WavBytes().riff().format(1, 8000, 8).bytes},
        BrokenCase{"short_format", WavBytes().riff().chunk("fmt ", 10).chunk("data", 8).bytes},
        BrokenCase{"truncated_format", WavBytes().riff().format(1, 8000, 8).cut(6).bytes},
        BrokenCase{"zero_channels", WavBytes().riff().format(0, 8000, 8).chunk("data", 8).bytes},
        BrokenCase{"zero_rate", WavBytes().riff().format(1, 0, 8).chunk("data", 8).bytes},
        BrokenCase{"odd_bits", WavBytes().riff().format(1, 8000, 12).chunk("data", 8).bytes},
        BrokenCase{"compressed", WavBytes().riff().format(1, 8000, 8, 2).chunk("data", 8).bytes},
        BrokenCase{"oversized_skip",
                   WavBytes().riff().format(1, 8000, 8).chunk("LIST", 4, 0xFFFFFFF0).bytes}),
    [](const auto& info) { return info.param.name; });

// The beep has to pass the same parser as loaded clips, so it is played under the same rules.
TEST(BeepClipTest, IsAShortPlayableClip) {
  const auto info = parse_wav(make_beep_wav());
  ASSERT_TRUE(info);
  EXPECT_EQ(info->channels, 1);
  EXPECT_EQ(info->bits_per_sample, 16);
  EXPECT_GE(info->duration_ms, 50);
  EXPECT_LE(info->duration_ms, 300);
}

}  // namespace
}  // namespace platform::sound
