/*
 * Runs forms on one thread. The post methods queue input, and run_until_idle delivers all of it
 * and then ticks the timers that are due, while run_for advances the clock to the next due tick or
 * to its end. The FormHost callbacks fill due_ms_, and arm_order_ breaks ties between equal due
 * times. Every handler runs through dispatch, which counts nesting depth and catches exceptions.
 * An unloaded form is marked at once but destroyed only outside every handler, after its queued
 * keys are dropped and the observer is told.
 */
#include "platform/loop/event_loop.h"

#include <algorithm>
#include <exception>
#include <iostream>

namespace platform::loop {

namespace {

// Whether the input may reach its target now: the target still exists on a loaded form and it
// and every container are visible and enabled.
std::shared_ptr<forms::Control> reachable_target(const InputEvent& input) {
  std::shared_ptr<forms::Control> target = input.target.lock();
  // Expiry, visibility and enabled state are all checked at delivery, not at posting, so changes
  // made during a pause count.
  if (!target || !target->shown() || !target->usable()) return nullptr;
  return target;
}

// The first point of the timer's tick grid (due + k * interval) after `now`.
std::int64_t next_grid_point(std::int64_t due, std::int64_t interval, std::int64_t now) {
  // Missed grid points are skipped. With due 100, interval 30 and now 170, the result is 100 + 30
  // * (70 / 30 + 1) = 190. Now at 160, exactly on the grid, also gives 190, strictly after now.
  if (now < due) return due;
  return due + interval * ((now - due) / interval + 1);
}

// "form.Command1", or "form.Command1(3)" for an element of a control array.
std::string describe_control(const forms::Control& control) {
  std::string name = control.form().name() + "." + control.name();
  if (control.index() != forms::kNoIndex) name += "(" + std::to_string(control.index()) + ")";
  return name;
}

// One line on standard error for a handler that ended with an exception; nothing else reads it.
// The report itself never throws: the loop goes on whatever happens here.
void report_handler_failure(std::string_view event, const std::function<std::string()>& source,
                            std::string_view what) noexcept {
  try {
    std::string line = "event loop: ";
    if (!source) {
      line += "a handler";
    } else {
      line += "the ";
      line += event;
      line += " handler of ";
      line += source();
    }
    line += " ended with an exception: ";
    line += what;
    line += '\n';
    std::cerr << line << std::flush;
  } catch (...) {
  }
}

}  // namespace

EventLoop::EventLoop(Clock& clock) : clock_(clock) {}

EventLoop::~EventLoop() {
  // Forms go from the last adopted to the first, and the observer hears of each before the form is
  // destroyed at the end of the iteration.
  while (!forms_.empty()) {
    std::unique_ptr<forms::Form> form = std::move(forms_.back());
    forms_.pop_back();
    if (observer_ != nullptr) observer_->form_removed(*form);
  }
}

forms::Form& EventLoop::adopt(std::unique_ptr<forms::Form> form) {
  forms::Form& adopted = *form;
  // The host is set before the load check, so a form that is already loaded gets its timers armed
  // by this loop.
  adopted.set_host(this);
  forms_.push_back(std::move(form));
  if (adopted.loaded()) form_loading(adopted);
  if (observer_ != nullptr) observer_->form_added(adopted);
  return adopted;
}

std::vector<forms::Form*> EventLoop::forms() const {
  std::vector<forms::Form*> live;
  for (const auto& form : forms_) {
    // Unloaded forms stay owned until destroy_unloaded_forms runs, so they are filtered out here
    // and in contains.
    if (form->state() != forms::FormState::unloaded) live.push_back(form.get());
  }
  return live;
}

bool EventLoop::contains(const forms::Form& form) const {
  return std::any_of(forms_.begin(), forms_.end(), [&](const auto& owned) {
    return owned.get() == &form && owned->state() != forms::FormState::unloaded;
  });
}

void EventLoop::pause(std::int64_t ms) {
  if (quit_requested()) return;
  // The start time is recorded with the length, and the clock then blocks.
  pauses_.push_back(PauseRecord{clock_.now_ms(), ms});
  clock_.sleep_ms(ms);
}

void EventLoop::post_click(forms::Control& control) {
  input_.push_back(InputEvent{InputKind::click, control.weak_from_this(), -1});
}

void EventLoop::post_list_click(forms::ListBox& list, int entry) {
  input_.push_back(InputEvent{InputKind::list_click, list.weak_from_this(), entry});
}

void EventLoop::post_menu_choice(forms::MenuItem& item) {
  input_.push_back(InputEvent{InputKind::menu_choice, item.weak_from_this(), -1});
}

void EventLoop::post_key(const forms::Form& form, forms::ListKey key) {
  // A key targets a form, not a control. It is matched against the owned forms only at delivery.
  InputEvent input{InputKind::key, {}, -1};
  input.form = &form;
  input.key = key;
  input_.push_back(input);
}

void EventLoop::run_until_idle() {
  // Nested calls from a handler do nothing, which keeps every delivery between handlers.
  if (in_handler()) return;
  // Holds each timer to one tick per call, even if its handler runs long enough for it to fall due
  // again.
  std::vector<forms::Timer*> ticked;
  while (true) {
    if (quit_requested()) {
      // The program ends at once: nothing queued behind the request runs any more.
      input_.clear();
      break;
    }
    // Input goes before ticks: anything queued, including input a tick's handler posted, is
    // delivered before the next tick.
    if (!input_.empty()) {
      const InputEvent input = input_.front();
      input_.pop_front();
      deliver(input);
      continue;
    }
    // The clock is read on every pass, so ticks that fell due while a handler paused are included.
    forms::Timer* due = earliest_due(clock_.now_ms(), ticked);
    if (due == nullptr) break;
    ticked.push_back(due);
    tick(*due);
  }
  destroy_unloaded_forms();
}

void EventLoop::run_for(std::int64_t ms) {
  if (in_handler()) return;
  const std::int64_t end = clock_.now_ms() + ms;
  while (true) {
    run_until_idle();
    const std::int64_t now = clock_.now_ms();
    if (now >= end || quit_requested()) break;
    const std::optional<std::int64_t> next = next_due_ms();
    // The clock moves to the next due tick if that comes before the end, and never backwards: with
    // now 100, end 500 and a tick at 130, it sleeps 30. An overdue tick gives a sleep of 0.
    const std::int64_t target = next && *next < end ? std::max(*next, now) : end;
    clock_.sleep_ms(target - now);
  }
}

std::optional<std::int64_t> EventLoop::next_due_ms() const {
  std::optional<std::int64_t> next;
  for (const auto& [timer, due] : due_ms_) {
    if (!next || due < *next) next = due;
  }
  return next;
}

void EventLoop::dispatch(const std::function<void()>& handler, std::string_view event,
                         const std::function<std::string()>& source) {
  if (!handler) return;
  const std::function<void()> running = handler;  // the handler may replace itself
  // The depth counts nesting, so in_handler stays true until the outermost handler returns.
  ++handler_depth_;
  try {
    running();
  } catch (const std::exception& error) {
    ++handler_failures_;
    report_handler_failure(event, source, error.what());
  } catch (...) {
    ++handler_failures_;
    report_handler_failure(event, source, "an exception of no standard type");
  }
  --handler_depth_;
  // Only the outermost return destroys forms unloaded meanwhile, so no form is destroyed under a
  // running handler.
  if (handler_depth_ == 0) destroy_unloaded_forms();
}

void EventLoop::form_loading(forms::Form& form) {
  // Each timer is re-evaluated, which arms those that qualify with a full interval from now.
  for (const auto& timer : form.timers()) timer_changed(*timer);
}

void EventLoop::form_unload_requested(forms::Form& form) {
  form.mark_unloaded();
  // Its timers are disarmed at once; destruction waits until no handler is running.
  for (const auto& timer : form.timers()) timer_removed(*timer);
  if (!in_handler()) destroy_unloaded_forms();
}

void EventLoop::timer_changed(forms::Timer& timer) {
  // A disabled timer, an interval of 0 or less, or a form that is not loaded all disarm the timer.
  if (timer.enabled() && timer.interval_ms() > 0 && timer.form().loaded()) {
    arm(timer);
  } else {
    timer_removed(timer);
  }
}

void EventLoop::timer_removed(forms::Timer& timer) {
  due_ms_.erase(&timer);
  arm_order_.erase(&timer);
}

void EventLoop::mouse_pointer_changed(forms::Form& form) {
  if (observer_ != nullptr) observer_->mouse_pointer_changed(form);
}

void EventLoop::arm(forms::Timer& timer) {
  // Arming again restarts a full interval from now; an interval of 5 is armed as 15.
  due_ms_[&timer] = clock_.now_ms() + effective_interval_ms(timer.interval_ms());
  // A fresh sequence number: among timers due at the same time, the one armed earlier ticks first.
  arm_order_[&timer] = ++arm_counter_;
}

void EventLoop::deliver(const InputEvent& input) {
  if (input.kind == InputKind::key) {
    deliver_key(input);
    return;
  }
  const std::shared_ptr<forms::Control> target = reachable_target(input);
  if (!target) return;
  if (input.kind == InputKind::list_click) {
    forms::ListBox* list = target->as_list_box();
    if (list == nullptr) return;
    // The keyboard moves to the list even when the click chooses nothing.
    list->take_keyboard();
    // Away from the entries (or on one gone meanwhile) the click chooses nothing.
    if (input.entry < 0 || input.entry >= list->item_count()) return;
    list->set_list_index(input.entry);
  }
  dispatch(target->on_click, "Click", [target] { return describe_control(*target); });
}

void EventLoop::deliver_key(const InputEvent& input) {
  // The form is looked up by address among the owned forms, and the key is delivered only while
  // that form is loaded.
  const auto form = std::find_if(forms_.begin(), forms_.end(),
                                 [&](const auto& owned) { return owned.get() == input.form; });
  if (form == forms_.end() || !(*form)->loaded()) return;
  forms::ListBox* list = nullptr;
  // If more than one list claims the keyboard, the last one in control order wins.
  for (const auto& control : (*form)->controls()) {
    forms::ListBox* candidate = control->as_list_box();
    if (candidate != nullptr && candidate->has_keyboard()) list = candidate;
  }
  if (list == nullptr || !list->shown() || !list->usable()) return;
  if (input.key != forms::ListKey::choose) {
    list->move_current(input.key);
    return;
  }
  // Choosing with no current entry does nothing.
  if (list->current_index() < 0) return;
  // The same delivery as a click on the entry.
  deliver(InputEvent{InputKind::list_click, list->weak_from_this(), list->current_index()});
}

forms::Timer* EventLoop::earliest_due(std::int64_t limit,
                                      const std::vector<forms::Timer*>& skip) const {
  forms::Timer* earliest = nullptr;
  for (const auto& [timer, due] : due_ms_) {
    // Timers due after the limit, or already ticked in this round, are passed over.
    if (due > limit || std::find(skip.begin(), skip.end(), timer) != skip.end()) continue;
    // The earliest due time wins, and equal due times go to the lower arm order, so the map's
    // iteration order never decides.
    if (earliest == nullptr || due < due_ms_.at(earliest) ||
        (due == due_ms_.at(earliest) && arm_order_.at(timer) < arm_order_.at(earliest))) {
      earliest = timer;
    }
  }
  return earliest;
}

void EventLoop::tick(forms::Timer& timer) {
  const std::int64_t interval = effective_interval_ms(timer.interval_ms());
  // The next due point is stored before the handler runs, so a handler that re-arms or disarms the
  // timer has the last word. Skipping the missed points gives one tick per backlog.
  due_ms_[&timer] = next_grid_point(due_ms_.at(&timer), interval, clock_.now_ms());
  if (recording_ticks_) ticks_.push_back(TickRecord{timer.form().name(), timer.name(), now_ms()});
  dispatch(timer.on_tick, "Timer", [&timer] { return timer.form().name() + "." + timer.name(); });
}

void EventLoop::destroy_unloaded_forms() {
  std::vector<std::unique_ptr<forms::Form>> gone;
  // Unloaded forms are moved out, leaving null slots that the erase removes while keeping the rest
  // in adoption order.
  for (auto& form : forms_) {
    if (form->state() == forms::FormState::unloaded) gone.push_back(std::move(form));
  }
  if (gone.empty()) return;
  std::erase(forms_, nullptr);
  // Keys still waiting for a form that goes now reach nothing (another form may take its place).
  std::erase_if(input_, [&](const InputEvent& input) {
    return std::any_of(gone.begin(), gone.end(),
                       [&](const auto& form) { return form.get() == input.form; });
  });
  // The queue and the owned forms are already updated when the observer hears of each form and it
  // is destroyed.
  for (auto& form : gone) {
    if (observer_ != nullptr) observer_->form_removed(*form);
    form.reset();
  }
}

}  // namespace platform::loop
