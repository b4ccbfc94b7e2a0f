/*
 * Plays named WAV clips through outputs from a factory. Adding a clip parses it, writes its bytes
 * to a temporary folder and gives the file to a new output, which loads on its own and reports
 * each status change. A play is skipped while the play schedule reports the same clip still
 * playing; otherwise its start is recorded. The clip then plays at once if its output is ready, or
 * is marked to play when status_changed sees it ready. A failure at any step leaves that clip
 * silent instead of raising.
 */
#include "platform/qt/qt_sound_player.h"

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>

#include "platform/sound/beep_clip.h"
#include "platform/sound/wav_info.h"

namespace platform::qt {

namespace {

ClipOutputFactory default_outputs() {
  // With no audio output the factory stays empty, so no folder is made and every parsed clip is
  // playable but has no output.
  if (QMediaDevices::audioOutputs().isEmpty()) return {};
  return make_sound_effect_output;
}

}  // namespace

struct QtSoundPlayer::Clip {
  std::unique_ptr<ClipOutput> output;
  std::int64_t duration_ms = 0;
  bool playable = false;
  bool play_when_ready = false;
};

QtSoundPlayer::QtSoundPlayer(const loop::Clock& clock) : QtSoundPlayer(clock, default_outputs()) {}

QtSoundPlayer::QtSoundPlayer(const loop::Clock& clock, ClipOutputFactory outputs)
    : clock_(clock), outputs_(std::move(outputs)) {
  if (outputs_) {
    folder_ = std::make_unique<QTemporaryDir>();
    // Without a folder, load keeps clips playable but gives them no output.
    if (!folder_->isValid()) folder_.reset();
  }
  const std::vector<std::uint8_t> beep = sound::make_beep_wav();
  add_clip(std::string(sound::kBeepClip), beep);
}

QtSoundPlayer::~QtSoundPlayer() = default;

void QtSoundPlayer::add_clip(std::string name, std::span<const std::uint8_t> wav) noexcept {
  try {
    auto clip = std::make_unique<Clip>();
    load(*clip, wav);
    // Replaces any clip of the same name, together with its output.
    clips_.insert_or_assign(std::move(name), std::move(clip));
  } catch (...) {
    // A clip that cannot be kept stays silent.
  }
}

void QtSoundPlayer::load(Clip& clip, std::span<const std::uint8_t> wav) {
  const std::optional<sound::WavInfo> info = sound::parse_wav(wav);
  if (!info) return;
  clip.duration_ms = info->duration_ms;
  // Set before any output exists, so a clip without output still has its plays timed by the
  // schedule, and clip_state reports kSilent for it.
  clip.playable = true;
  if (!outputs_ || !folder_) return;
  // The file name is ours, never the clip's name.
  const QString path = folder_->filePath(QString("clip-%1.wav").arg(++files_written_));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(reinterpret_cast<const char*>(wav.data()), static_cast<qint64>(wav.size())) !=
          static_cast<qint64>(wav.size())) {
    clip.playable = false;
    return;
  }
  file.close();
  clip.output = outputs_(path);
  if (!clip.output) {
    clip.playable = false;
    return;
  }
  Clip* loading = &clip;
  // The captured address stays valid while the Clip lives, because the Clip sits behind a
  // unique_ptr and keeps its address when the pointer moves into the map.
  clip.output->set_status_listener([loading] { status_changed(*loading); });
}

void QtSoundPlayer::status_changed(Clip& clip) {
  const ClipOutput::Status status = clip.output->status();
  // Clearing the pending flag makes play_pending report false for a clip that failed while a play
  // waited.
  if (status == ClipOutput::Status::kFailed) {
    clip.playable = false;
    clip.play_when_ready = false;
  } else if (status == ClipOutput::Status::kReady && clip.play_when_ready) {
    clip.play_when_ready = false;
    clip.output->play();
  }
}

void QtSoundPlayer::play(std::string_view name) noexcept {
  try {
    const auto found = clips_.find(name);
    if (found == clips_.end() || !found->second->playable) return;
    Clip& clip = *found->second;
    const std::int64_t now = clock_.now_ms();
    // The start is recorded before the output check, so a silent clip keeps the same timing as an
    // audible one.
    if (schedule_.playing(name, now)) return;
    schedule_.started(name, now, clip.duration_ms);
    if (!clip.output) return;  // no audio output: silent
    if (clip.output->status() == ClipOutput::Status::kReady) {
      clip.output->play();
    } else {
      // A play that arrives while the clip loads is remembered only once, and status_changed plays
      // it on reaching kReady.
      clip.play_when_ready = true;
    }
  } catch (...) {
    // Playing never fails visibly.
  }
}

QtSoundPlayer::ClipState QtSoundPlayer::clip_state(std::string_view name) const {
  const auto found = clips_.find(name);
  if (found == clips_.end()) return ClipState::kMissing;
  const Clip& clip = *found->second;
  if (!clip.playable) return ClipState::kFailed;
  if (!clip.output) return ClipState::kSilent;
  switch (clip.output->status()) {
    case ClipOutput::Status::kReady:
      return ClipState::kReady;
    case ClipOutput::Status::kFailed:
      return ClipState::kFailed;
    default:
      return ClipState::kLoading;
  }
}

bool QtSoundPlayer::play_pending(std::string_view name) const {
  const auto found = clips_.find(name);
  return found != clips_.end() && found->second->play_when_ready;
}

}  // namespace platform::qt
