#include "platform/qt/qt_backend.h"

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <optional>

namespace platform::qt {

namespace {

// The longest the backend sleeps without looking at the model.
constexpr std::int64_t kLongestWaitMs = 250;
// Foreseen looks are prepared in slices of at most this long, each ending at least the margin
// before the program's next timer is due, so that no tick waits for them.
constexpr std::int64_t kPrepareSliceMs = 3;
constexpr std::int64_t kPrepareMarginMs = 2;

}  // namespace

QtBackend::QtBackend(loop::EventLoop& loop) : loop_(loop) {
  wake_up_.setSingleShot(true);
  wake_up_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&wake_up_, &QTimer::timeout, [this] { pump(); });
  prepare_.setSingleShot(true);
  QObject::connect(&prepare_, &QTimer::timeout, [this] { prepare_looks(); });
  loop_.set_observer(this);
  for (forms::Form* form : loop_.forms()) form_added(*form);
  watch_wake_fd();
}

QtBackend::~QtBackend() {
  loop_.set_observer(nullptr);
  for (auto& [form, window] : windows_) delete window;
}

int QtBackend::exec() {
  watch_wake_fd();
  request_pump();
  if (loop_.quit_requested()) return 0;
  return QApplication::exec();
}

void QtBackend::pump() {
  if (pumping_ || loop_.in_handler()) return;
  pumping_ = true;
  loop_.run_until_idle();
  pumping_ = false;
  sync_windows();
  if (loop_.quit_requested() || loop_.forms().empty()) {
    QApplication::quit();
    return;
  }
  schedule_wake_up();
  for (auto& [form, window] : windows_) {
    if (window->preparing()) {
      prepare_.start(0);  // once Qt's loop has nothing else to do
      break;
    }
  }
}

// A slice of preparing between the program's ticks (cards are dealt one tick each 15 ms): it
// runs once Qt's loop is idle and stops before the next tick is due; the pump after that tick
// starts the next slice.
void QtBackend::prepare_looks() {
  if (pumping_ || loop_.in_handler()) return;
  std::int64_t room = kPrepareSliceMs;
  if (const std::optional<std::int64_t> next = loop_.next_due_ms()) {
    room = std::min(room, *next - loop_.now_ms() - kPrepareMarginMs);
  }
  if (room <= 0) return;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(room);
  bool more = false;
  for (auto& [form, window] : windows_) more = window->prepare_until(deadline) || more;
  if (more) prepare_.start(0);
}

FormWindow* QtBackend::window_of(const forms::Form& form) const {
  const auto found = windows_.find(&form);
  return found == windows_.end() ? nullptr : found->second;
}

void QtBackend::form_added(forms::Form& form) {
  if (windows_.count(&form) != 0) return;
  windows_[&form] = new FormWindow(form, loop_, [this] { request_pump(); });
  request_pump();
}

void QtBackend::form_removed(forms::Form& form) {
  const auto found = windows_.find(&form);
  if (found == windows_.end()) return;
  FormWindow* window = found->second;
  // The form goes once this returns, while events for its window may still wait in Qt's queue:
  // from here on the window drops them.
  window->detach();
  windows_.erase(found);
  window->hide();
  window->deleteLater();  // the window may be inside one of its own event handlers
}

void QtBackend::mouse_pointer_changed(forms::Form& form) {
  if (FormWindow* window = window_of(form)) window->apply_pointer();
}

void QtBackend::sync_windows() {
  for (auto& [form, window] : windows_) window->sync();
}

void QtBackend::schedule_wake_up() {
  const std::optional<std::int64_t> next = loop_.next_due_ms();
  std::int64_t wait = kLongestWaitMs;
  if (next) wait = std::clamp<std::int64_t>(*next - loop_.now_ms(), 0, kLongestWaitMs);
  wake_up_.start(static_cast<int>(wait));
}

void QtBackend::watch_wake_fd() {
  const int fd = loop_.wake_fd();
  if (fd < 0 || stop_notifier_) return;
  stop_notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  QObject::connect(stop_notifier_.get(), &QSocketNotifier::activated, [this] {
    // Nobody drains the descriptor: the request stays, and the pump ends the program.
    stop_notifier_->setEnabled(false);
    pump();
  });
}

void QtBackend::request_pump() {
  wake_up_.start(0);
}

}  // namespace platform::qt
