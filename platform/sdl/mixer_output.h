#pragma once

namespace platform::sdl {

// The format the mixer writes to the audio device: 16-bit signed samples in the machine's byte
// order, interleaved stereo, handed to the device in buffers of kBufferFrames frames (about 46 ms),
// so a clip started between two buffers is in the next one. The buffer's length trades how soon a
// cue is heard against what the idle output costs: the audio thread wakes for every buffer, even
// of silence; through PulseAudio a buffer half as long costs about half as much again.
inline constexpr int kOutputRate = 44100;
inline constexpr int kOutputChannels = 2;
inline constexpr int kOutputSampleBytes = 2;
inline constexpr int kBufferFrames = 2048;

// The audio device, opened for the mixer for as long as this object lives. The mixer then mixes
// on the audio library's own thread, whatever the opening thread does. Without a device (no
// driver, or a driver that reports no output device) it stays closed, and says nothing: the audio
// library's own log is silenced. The mixer is one per process, so at most one of these may live at
// a time.
class MixerOutput {
 public:
  MixerOutput();
  ~MixerOutput();
  MixerOutput(const MixerOutput&) = delete;
  MixerOutput& operator=(const MixerOutput&) = delete;

  bool is_open() const { return open_; }

  // Lets the output rest while nothing plays: the device is paused and the audio library's thread
  // is held before its next mix, so it neither mixes nor writes silence. (The library's pause
  // alone keeps that thread writing silence to the device at the pace of real time, which cost
  // the idle program as much as playing.) The thread is held at the device's lock, which this
  // thread keeps until `wake`: call both from the one thread that plays, never from the mixer's
  // callbacks, which run on the audio thread under that very lock.
  void rest();
  // Lets the output run again at once: the held thread mixes its next buffer straight away, with
  // whatever was started while it rested.
  void wake();
  bool resting() const { return resting_; }

 private:
  bool audio_started_ = false;
  bool open_ = false;
  unsigned device_ = 0;  // the audio library's number for the mixer's device, 0 when unknown
  bool resting_ = false;
};

}  // namespace platform::sdl
