#pragma once

#include <QSocketNotifier>
#include <QTimer>
#include <map>
#include <memory>

#include "platform/loop/event_loop.h"
#include "platform/loop/form_observer.h"
#include "platform/qt/form_window.h"

namespace platform::qt {

// Runs the event loop inside Qt's: every form of the loop gets a real window; clicks and menu
// choices go into the loop's queue; a timer wakes the loop when its next tick is due. A pause of
// the program blocks the thread, so whatever the user does meanwhile waits in Qt's queue and is
// hit-tested on the model when it is finally handled. The loop's wake descriptor (a stop signal)
// wakes the backend at once, and the program ends as its "Quit" ends it. Needs the application
// object (`Application`).
//
// A program's start, in outline:
//   platform::loop::StopSignals stop_signals;
//   if (missing_desktop(...)) ... say so and exit 1 ...
//   platform::qt::Application application(argc, argv, "name");
//   platform::loop::SteadyClock clock;
//   platform::sdl::SdlSoundPlayer sound;           // decodes every clip added to it at once
//   platform::random::Generator random;
//   ... the program's loop on `clock`, its forms adopted and the first one shown ...
//   loop.quit_on(stop_signals);
//   platform::qt::QtBackend backend(loop);          // after the loop, destroyed before it
//   return backend.exec();
class QtBackend : public loop::FormObserver {
 public:
  explicit QtBackend(loop::EventLoop& loop);
  ~QtBackend() override;
  QtBackend(const QtBackend&) = delete;
  QtBackend& operator=(const QtBackend&) = delete;

  // Runs until the program asks to quit, a stop signal arrives or its last form is gone; returns
  // the exit code.
  int exec();
  // Delivers what is due, mirrors the model in the windows and schedules the next wake-up.
  void pump();

  FormWindow* window_of(const forms::Form& form) const;

  // --- loop::FormObserver ---
  void form_added(forms::Form& form) override;
  void form_removed(forms::Form& form) override;
  void mouse_pointer_changed(forms::Form& form) override;

 private:
  void sync_windows();
  // Prepares what the windows' forms foresee while the program waits (see prepare_looks).
  void prepare_looks();
  void schedule_wake_up();
  void request_pump();
  // Wakes the backend when the loop's wake descriptor becomes readable (watched from the start
  // when the loop has one then, else from `exec`).
  void watch_wake_fd();

  loop::EventLoop& loop_;
  QTimer wake_up_;
  QTimer prepare_;
  std::unique_ptr<QSocketNotifier> stop_notifier_;  // on the loop's wake descriptor, if any
  std::map<const forms::Form*, FormWindow*> windows_;
  bool pumping_ = false;
};

}  // namespace platform::qt
