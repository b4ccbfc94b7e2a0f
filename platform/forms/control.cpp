/*
 * Holds the properties every control shares and tracks when their look changes. A setter that
 * really changes a value calls `mark_look_changed`, which only queues the control with its form;
 * nothing is compared then. When the form hands out its changes it calls `settle_look`. That
 * compares the place, visibility and look with `painted_`, adds a move or the old and new areas to
 * the form's `ChangedAreas`, and copies the current state into `painted_`. Placing, showing and
 * enabling walk up through `container_`.
 */
#include "platform/forms/control.h"

#include <utility>

#include "platform/forms/changed_areas.h"
#include "platform/forms/form.h"

namespace platform::forms {

namespace {

// Assigns `value` to `field` and reports whether it changed.
template <class T>
bool assign(T& field, T value) {
  if (field == value) return false;
  field = std::move(value);
  return true;
}

}  // namespace

Control::Control(ControlKind kind, const ControlInit& init)
    : kind_(kind),
      form_(init.form_),
      name_(init.name_),
      index_(init.index_),
      container_(init.container_) {
  // The form's font goes into `painted_` too, so the inherited font alone never counts as a
  // change.
  look_.font = init.form_->font();
  painted_.look.font = look_.font;
  // The container lists its children so the form's hit search can descend into them; it holds
  // plain pointers, while the form owns the controls.
  if (container_ != nullptr) container_->children_.push_back(this);
}

void Control::mark_changed() {
  // `shows_other_` makes `settle_look` repaint even when `painted_` and the current look compare
  // equal, since the changed content is not in `PanelLook`.
  shows_other_ = true;
  mark_look_changed();
}

bool Control::assign_bevel(Bevel bevel) {
  return assign(look_.bevel, bevel);
}

void Control::mark_look_changed() {
  form_->note_look_change(*this);
}

bool Control::look_differs() const {
  return painted_.bounds != bounds_ || painted_.visible != visible_ || painted_.look != look_;
}

bool Control::only_moved() const {
  // Example: painted at 100,100 sized 300×200 and now at 400,100 sized 300×200 is a move; now
  // sized 310×200 is not.
  return painted_.visible && visible_ && painted_.bounds != bounds_ &&
         painted_.bounds.width == bounds_.width && painted_.bounds.height == bounds_.height &&
         painted_.look == look_;
}

void Control::settle_look(ChangedAreas& changed) {
  look_unsettled_ = false;
  // Read and cleared first, so the flag lasts for one settle only.
  const bool shows_other = std::exchange(shows_other_, false);
  if (!shows_other && !look_differs()) return;
  // Example: a child at 100,50 in a container at 1000,2000, painted at 40,50: `here` is 1100,2050
  // and `was` is 1100 − 100 + 40 = 1040 across, 2050 down.
  const Bounds here = bounds_on_form();
  // Where it was, in its container as the container is now: had the container moved, it
  // repaints both its places itself.
  const Bounds was{here.left - bounds_.left + painted_.bounds.left,
                   here.top - bounds_.top + painted_.bounds.top, painted_.bounds.width,
                   painted_.bounds.height};
  if (!shows_other && only_moved()) {
    changed.add_move(*this, was, here);
  } else {
    // The old place is added only if it was shown and differs. The current place is added if shown
    // then or now. So hiding repaints where it was, and showing repaints where it is.
    if (painted_.visible && painted_.bounds != bounds_) changed.add(was);
    if (painted_.visible || visible_) changed.add(here);
  }
  // With the current state taken as painted, another settle without a new change adds nothing.
  painted_.bounds = bounds_;
  painted_.visible = visible_;
  painted_.look = look_;
}

void Control::set_left(int left) {
  move(left, bounds_.top, bounds_.width, bounds_.height);
}
void Control::set_top(int top) {
  move(bounds_.left, top, bounds_.width, bounds_.height);
}
void Control::set_width(int width) {
  move(bounds_.left, bounds_.top, width, bounds_.height);
}
void Control::set_height(int height) {
  move(bounds_.left, bounds_.top, bounds_.width, height);
}
void Control::move(int left, int top, int width, int height) {
  const Bounds moved{left, top, width, height};
  // An unchanged place queues nothing and leaves the form's revision alone.
  if (bounds_ == moved) return;
  bounds_ = moved;
  mark_look_changed();  // the form repaints where it was and where it is
}

Bounds Control::bounds_on_form() const {
  Bounds placed = bounds_;
  // Each container's offset is relative to its own container, so summing them up the chain gives
  // the place on the form.
  for (const Control* outer = container_; outer != nullptr; outer = outer->container_) {
    placed.left += outer->bounds_.left;
    placed.top += outer->bounds_.top;
  }
  return placed;
}

void Control::set_visible(bool visible) {
  if (assign(visible_, visible)) mark_look_changed();
}
void Control::set_enabled(bool enabled) {
  if (assign(look_.enabled, enabled)) mark_look_changed();
}

bool Control::shown() const {
  // An unloaded or hidden form hides every control; after that, any hidden container on the way up
  // hides it.
  if (!form_->loaded() || !form_->visible()) return false;
  for (const Control* control = this; control != nullptr; control = control->container_) {
    if (!control->visible_) return false;
  }
  return true;
}

bool Control::usable() const {
  for (const Control* control = this; control != nullptr; control = control->container_) {
    if (!control->look_.enabled) return false;
  }
  return true;
}

void Control::set_caption(std::string caption) {
  if (assign(look_.caption, std::move(caption))) mark_look_changed();
}
void Control::set_fore_color(Color color) {
  if (assign(look_.fore_color, color)) mark_look_changed();
}
void Control::set_back_color(Color color) {
  if (assign(look_.back_color, color)) mark_look_changed();
}
void Control::set_font(const Font& font) {
  if (assign(look_.font, font)) mark_look_changed();
}
void Control::set_font_name(std::string name) {
  if (assign(look_.font.name, std::move(name))) mark_look_changed();
}
void Control::set_font_size(double points) {
  if (assign(look_.font.size, points)) mark_look_changed();
}
void Control::set_font_bold(bool bold) {
  if (assign(look_.font.bold, bold)) mark_look_changed();
}
void Control::set_font_italic(bool italic) {
  if (assign(look_.font.italic, italic)) mark_look_changed();
}

}  // namespace platform::forms
