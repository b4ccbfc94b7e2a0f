#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/mixer_output.h"

namespace platform::sdl::testing {

// One frame of the mixer's output: its left and right sample.
struct Frame {
  std::int16_t left = 0;
  std::int16_t right = 0;

  bool silent() const { return left == 0 && right == 0; }
};

inline constexpr std::int64_t frames_in_ms(std::int64_t ms) {
  return ms * kOutputRate / 1000;
}
inline constexpr double ms_of_frames(std::int64_t frames) {
  return frames * 1000.0 / kOutputRate;
}

// Sets an environment variable for as long as it lives, then puts back what was there.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::string name, const std::string& value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    setenv(name_.c_str(), value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    if (old_) {
      setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// Sends the audio library's output to its disk driver while it lives (make it before the player):
// every buffer the mixer fills is appended to a raw file of frames in the player's format, one
// buffer per buffer's worth of real time. A frame's number in that file is its moment in the
// output, so where a clip starts, measured from the file's length when it was asked to play, is
// how long it took to be heard.
class DiskAudioOutput {
 public:
  DiskAudioOutput()
      : path_(make_file()),
        driver_("SDL_AUDIODRIVER", "disk"),
        file_("SDL_DISKAUDIOFILE", path_.string()) {}
  ~DiskAudioOutput() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  DiskAudioOutput(const DiskAudioOutput&) = delete;
  DiskAudioOutput& operator=(const DiskAudioOutput&) = delete;

  // How many frames the file holds. The writer may still hold back part of a buffer, so this
  // can be a little behind the output, never ahead.
  std::int64_t frames_written() const {
    std::error_code error;
    const auto bytes = std::filesystem::file_size(path_, error);
    return error ? 0 : static_cast<std::int64_t>(bytes) / kFrameBytes;
  }

  // Every frame the file holds from frame `from` on (all of the output once the player is gone).
  std::vector<Frame> frames(std::int64_t from = 0) const {
    std::ifstream in(path_, std::ios::binary);
    in.seekg(from * kFrameBytes);
    std::vector<Frame> frames;
    Frame frame;
    while (in.read(reinterpret_cast<char*>(&frame), kFrameBytes)) frames.push_back(frame);
    return frames;
  }

 private:
  static constexpr int kFrameBytes = kOutputChannels * kOutputSampleBytes;
  static_assert(sizeof(Frame) == kFrameBytes);

  // A new empty file of ours in the temporary folder; the driver truncates it when it opens.
  static std::filesystem::path make_file() {
    std::string pattern = (std::filesystem::temp_directory_path() / "disk-audio-XXXXXX").string();
    const int descriptor = mkstemp(pattern.data());
    if (descriptor >= 0) close(descriptor);
    return pattern;
  }

  std::filesystem::path path_;
  ScopedEnvironment driver_;
  ScopedEnvironment file_;
};

// The first frame at or after `from` that is not silence.
inline std::optional<std::int64_t> first_sounding_frame(const std::vector<Frame>& frames,
                                                        std::int64_t from) {
  for (auto at = static_cast<std::size_t>(from); at < frames.size(); ++at) {
    if (!frames[at].silent()) return static_cast<std::int64_t>(at);
  }
  return std::nullopt;
}

}  // namespace platform::sdl::testing
