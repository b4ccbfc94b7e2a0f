#pragma once

namespace platform::forms {
class Form;
}

namespace platform::loop {

// Told when a form joins the loop and when it leaves it (is destroyed); the window backend uses
// it to open and close real windows.
class FormObserver {
 public:
  virtual ~FormObserver() = default;
  virtual void form_added(forms::Form& form) = 0;
  virtual void form_removed(forms::Form& form) = 0;
  // The form's mouse pointer changed (possibly inside a handler).
  virtual void mouse_pointer_changed(forms::Form& form) { static_cast<void>(form); }
};

}  // namespace platform::loop
