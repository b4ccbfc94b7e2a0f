#pragma once

#include <QMainWindow>
#include <chrono>
#include <cstdint>
#include <string>

#include "platform/forms/form.h"
#include "platform/loop/event_loop.h"
#include "platform/qt/form_canvas.h"

namespace platform::qt {

// How much of the screen's free area a window restored from maximized takes, at most.
constexpr double kRestoredShare = 0.75;

// Where a maximized window goes when it is restored: the design area's shape at three quarters
// of the free area `available` (as large as fits), centred on it, so the frame and title bar a
// window manager adds stay on the screen.
QRect restored_geometry(const QRect& available, double design_width, double design_height);

// The real window of one form: a menu bar built from the form's menus and a canvas for its
// design area. `sync` brings the window in line with the model. Once detached, because its form
// is being unloaded, the window never reaches the form again: events that are still queued for
// it (clicks of an impatient operator, a paint, a close) are dropped, and it waits to be deleted.
class FormWindow : public QMainWindow {
 public:
  FormWindow(forms::Form& form, loop::EventLoop& loop, std::function<void()> input_callback);

  // Null once detached.
  forms::Form* form() const { return form_; }
  // Mirrors the model: caption, visibility, maximized state, pointer, menus and a repaint of
  // what changed.
  void sync();
  // Whether looks foreseen for the form's panels wait to be prepared, and prepares them until
  // `deadline` (see FormCanvas); returns whether some are left that can be prepared now.
  bool preparing() const;
  bool prepare_until(std::chrono::steady_clock::time_point deadline);
  // Shows the form's mouse pointer at once.
  void apply_pointer();
  // Forgets the form for good: the window and its canvas drop every event from now on.
  void detach();
  bool detached() const { return form_ == nullptr; }

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Shows the window maximized, covering the screen's free area where a window manager (or the
  // platform) answers the request; restored, it takes `restored_geometry`.
  void show_maximized();
  void rebuild_menus();
  std::string menu_signature() const;

  forms::Form* form_;
  loop::EventLoop& loop_;
  FormCanvas* canvas_;
  std::function<void()> input_callback_;
  std::uint64_t painted_revision_ = ~std::uint64_t{0};
  std::string menus_built_;
  bool shown_once_ = false;
};

}  // namespace platform::qt
