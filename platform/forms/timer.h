#pragma once

#include <functional>
#include <string>

namespace platform::forms {

class Form;

// A timer of a form: while enabled and its form is loaded, the event loop runs `on_tick` every
// `interval_ms` milliseconds (never more often than the platform's granularity). An interval of 0
// never ticks. Enabling the timer, or changing its interval while enabled, starts a full interval.
class Timer {
 public:
  Timer(Form& form, std::string name, int interval_ms, bool enabled);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  Form& form() const { return *form_; }
  const std::string& name() const { return name_; }

  int interval_ms() const { return interval_ms_; }
  void set_interval_ms(int interval_ms);
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);

  std::function<void()> on_tick;

 private:
  void notify_host();

  Form* form_;
  std::string name_;
  int interval_ms_;
  bool enabled_;
};

}  // namespace platform::forms
