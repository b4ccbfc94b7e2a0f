/*
 * Keeps a timer's settings and reports each real change, and its destruction, to the form's host,
 * which does the scheduling. While the form has no host, nobody is told.
 */
#include "platform/forms/timer.h"

#include <utility>

#include "platform/forms/form.h"

namespace platform::forms {

// The form must outlive the timer, since the destructor reads form_.
Timer::Timer(Form& form, std::string name, int interval_ms, bool enabled)
    : form_(&form), name_(std::move(name)), interval_ms_(interval_ms), enabled_(enabled) {}

Timer::~Timer() {
  if (form_->host() != nullptr) form_->host()->timer_removed(*this);
}

void Timer::set_interval_ms(int interval_ms) {
  if (interval_ms_ == interval_ms) return;
  interval_ms_ = interval_ms;
  notify_host();
}

void Timer::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  notify_host();
}

void Timer::notify_host() {
  if (form_->host() != nullptr) form_->host()->timer_changed(*this);
}

}  // namespace platform::forms
