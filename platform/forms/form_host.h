#pragma once

namespace platform::forms {

class Form;
class Timer;

// What a form tells the event loop that runs it. The loop schedules the form's timers and owns
// the form's lifetime; a form without a host keeps its state but nothing ticks.
class FormHost {
 public:
  virtual ~FormHost() = default;

  // The form is about to run its load handler: its enabled timers start counting.
  virtual void form_loading(Form& form) = 0;
  // The form asks to be unloaded; the host hides it at once and destroys it when the running
  // handler (if any) has returned.
  virtual void form_unload_requested(Form& form) = 0;
  // A timer was enabled, disabled or given a new interval.
  virtual void timer_changed(Timer& timer) = 0;
  // A timer is being destroyed.
  virtual void timer_removed(Timer& timer) = 0;
  // The form's mouse pointer changed; a window backend shows it at once, even inside a handler.
  virtual void mouse_pointer_changed(Form& form) { static_cast<void>(form); }
};

}  // namespace platform::forms
