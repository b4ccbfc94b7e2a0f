#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/forms/form.h"
#include "platform/forms/form_host.h"
#include "platform/forms/list_box.h"
#include "platform/forms/menu_item.h"
#include "platform/forms/timer.h"
#include "platform/loop/clock.h"
#include "platform/loop/form_observer.h"
#include "platform/loop/input_event.h"
#include "platform/loop/pause_record.h"
#include "platform/loop/stop_signals.h"

namespace platform::loop {

// The shortest interval a timer ticks at, in milliseconds: shorter intervals tick this often.
constexpr std::int64_t kTimerGranularityMs = 15;

// The single-threaded event loop. It owns the loaded forms, schedules their timers on an
// injected clock and delivers queued input, one handler at a time:
// - a tick or an input is delivered only between handlers, never inside one;
// - a timer whose ticks were missed (because a handler ran long) ticks once, not once per miss;
// - enabling a timer starts a full interval; intervals below 15 ms tick every 15 ms;
// - `pause` blocks without processing anything; input posted meanwhile is delivered afterwards
//   and hit-tested then: a control hidden or disabled meanwhile (itself or a container) gets
//   nothing;
// - a form unloaded from a handler is hidden at once and destroyed when the handler returns;
// - once the program is to end (`quit`, or a stop signal it was told to quit on), nothing more is
//   delivered and a pause no longer waits.
class EventLoop : public forms::FormHost {
 public:
  explicit EventLoop(Clock& clock);
  ~EventLoop() override;
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  Clock& clock() const { return clock_; }
  std::int64_t now_ms() const { return clock_.now_ms(); }

  // --- forms ---
  // Takes a form into the loop (it is not loaded yet; call `show` or `load` on it).
  forms::Form& adopt(std::unique_ptr<forms::Form> form);
  template <class F, class... Args>
  F& open(Args&&... args) {
    auto form = std::make_unique<F>(std::forward<Args>(args)...);
    F& opened = *form;
    adopt(std::move(form));
    return opened;
  }
  // The forms of the loop that are not unloaded, in the order they were adopted.
  std::vector<forms::Form*> forms() const;
  bool contains(const forms::Form& form) const;
  void set_observer(FormObserver* observer) { observer_ = observer; }

  // --- blocking pause (the program's Sleep) ---
  // Blocks for `ms` milliseconds; once the program is to end it returns at once (and records
  // nothing), so a handler's remaining steps no longer hold up the end.
  void pause(std::int64_t ms);
  const std::vector<PauseRecord>& pauses() const { return pauses_; }
  // Ticks are recorded only when asked for (a running program would keep them all).
  void record_ticks(bool on) { recording_ticks_ = on; }
  const std::vector<TickRecord>& ticks() const { return ticks_; }

  // --- input ---
  void post_click(forms::Control& control);
  // A click on a list: on an entry, that entry (chosen as the list's `on_click` expects); -1 away
  // from its entries (the blank area below the last one, the border). Either way the list takes
  // the keyboard when the click is delivered.
  void post_list_click(forms::ListBox& list, int entry);
  void post_menu_choice(forms::MenuItem& item);
  // A key pressed on a form. When delivered it goes to the form's list that has the keyboard, if
  // that list can take input then: a moving key moves the list's current entry, and choosing
  // chooses the current entry exactly as a click on it does.
  void post_key(const forms::Form& form, forms::ListKey key);
  std::size_t queued_input() const { return input_.size(); }

  // --- running ---
  // Delivers the queued input, then the ticks that are due now, each timer at most once (ticks
  // falling due because a handler paused are included). Does nothing inside a handler.
  void run_until_idle();
  // Lets `ms` milliseconds pass on the clock, delivering input and ticks in time order.
  void run_for(std::int64_t ms);
  // The clock time of the next due tick, if any timer runs.
  std::optional<std::int64_t> next_due_ms() const;
  bool in_handler() const { return handler_depth_ > 0; }
  // Runs a handler through the dispatcher (deferred unloads complete when it returns). An
  // exception that escapes the handler ends it: the loop writes one line to standard error that
  // names the handler's event ("Click") and its control ("form.Command1(3)", from `source`, asked
  // only then) when given, and what the exception says, and goes on.
  void dispatch(const std::function<void()>& handler, std::string_view event = {},
                const std::function<std::string()>& source = {});

  // Asks the program to end: input and ticks still waiting are dropped, nothing more is
  // delivered, and the window backend stops when it sees the request.
  void quit() { quit_requested_ = true; }
  // Whether the program is to end: it asked to, or a stop signal arrived.
  bool quit_requested() const {
    return quit_requested_ || (stop_signals_ != nullptr && stop_signals_->arrived());
  }
  // Makes the stop signals quit the loop as `quit` does: the loop looks at them before every
  // delivery, so nothing that waits behind a signal is delivered. A signal that arrives during a
  // pause is seen when the pause is over. `stop_signals` must outlive the loop's use of it.
  void quit_on(const StopSignals& stop_signals) { stop_signals_ = &stop_signals; }
  // A descriptor that becomes readable when the loop should look again because the program is
  // to end (a stop signal), for a backend to watch beside its own events; -1 when there is none.
  int wake_fd() const { return stop_signals_ != nullptr ? stop_signals_->wake_fd() : -1; }

  // Handlers that ended with an exception (the loop goes on after them).
  int handler_failures() const { return handler_failures_; }

  // --- forms::FormHost ---
  void form_loading(forms::Form& form) override;
  void form_unload_requested(forms::Form& form) override;
  void timer_changed(forms::Timer& timer) override;
  void timer_removed(forms::Timer& timer) override;
  void mouse_pointer_changed(forms::Form& form) override;

 private:
  void arm(forms::Timer& timer);
  void deliver(const InputEvent& input);
  void deliver_key(const InputEvent& input);
  // The earliest due timer at or before `limit`, excluding those in `skip`.
  forms::Timer* earliest_due(std::int64_t limit, const std::vector<forms::Timer*>& skip) const;
  void tick(forms::Timer& timer);
  void destroy_unloaded_forms();

  Clock& clock_;
  std::vector<std::unique_ptr<forms::Form>> forms_;
  std::unordered_map<forms::Timer*, std::int64_t> due_ms_;
  std::unordered_map<forms::Timer*, std::uint64_t> arm_order_;
  std::uint64_t arm_counter_ = 0;
  std::deque<InputEvent> input_;
  std::vector<PauseRecord> pauses_;
  std::vector<TickRecord> ticks_;
  bool recording_ticks_ = false;
  FormObserver* observer_ = nullptr;
  int handler_depth_ = 0;
  int handler_failures_ = 0;
  bool quit_requested_ = false;
  const StopSignals* stop_signals_ = nullptr;
};

// The interval a timer actually ticks at: at least the platform's granularity.
constexpr std::int64_t effective_interval_ms(int interval_ms) {
  return interval_ms < kTimerGranularityMs ? kTimerGranularityMs : interval_ms;
}

}  // namespace platform::loop
