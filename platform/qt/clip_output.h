#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <utility>

namespace platform::qt {

// Where one clip plays: loads from a WAV file and plays it on request.
class ClipOutput {
 public:
  enum class Status { kLoading, kReady, kFailed };

  virtual ~ClipOutput() = default;
  virtual Status status() const = 0;
  // Starts the clip; only meaningful once it is ready.
  virtual void play() = 0;

  // Called whenever the status changes.
  void set_status_listener(std::function<void()> listener) { listener_ = std::move(listener); }

 protected:
  void status_changed() {
    if (listener_) listener_();
  }

 private:
  std::function<void()> listener_;
};

// Makes the output for a clip written to `wav_path`.
using ClipOutputFactory = std::function<std::unique_ptr<ClipOutput>(const QString& wav_path)>;

// Outputs on Qt Multimedia's sound effects (on the default audio output).
std::unique_ptr<ClipOutput> make_sound_effect_output(const QString& wav_path);

}  // namespace platform::qt
