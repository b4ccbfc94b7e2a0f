/*
 * Plays a clip through a Qt sound effect, mapping the effect's load states onto the three output
 * states and reporting every change to the base class's listener.
 */
#include "platform/qt/clip_output.h"

#include <QSoundEffect>
#include <QUrl>

namespace platform::qt {

namespace {

class SoundEffectOutput : public ClipOutput {
 public:
  explicit SoundEffectOutput(const QString& wav_path) {
    // Connected before the source is set, so no status change caused by loading is missed.
    QObject::connect(&effect_, &QSoundEffect::statusChanged, [this] { status_changed(); });
    effect_.setSource(QUrl::fromLocalFile(wav_path));
  }

  Status status() const override {
    switch (effect_.status()) {
      case QSoundEffect::Ready:
        return Status::kReady;
      case QSoundEffect::Error:
        return Status::kFailed;
      default:
        return Status::kLoading;
    }
  }

  void play() override { effect_.play(); }

 private:
  QSoundEffect effect_;
};

}  // namespace

std::unique_ptr<ClipOutput> make_sound_effect_output(const QString& wav_path) {
  return std::make_unique<SoundEffectOutput>(wav_path);
}

}  // namespace platform::qt
