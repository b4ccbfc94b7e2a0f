#include "platform/forms/control.h"

#include <utility>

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
      container_(init.container_),
      font_(init.form_->font()) {
  if (container_ != nullptr) container_->children_.push_back(this);
}

void Control::mark_changed() {
  form_->mark_changed(bounds_on_form());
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
  if (bounds_ == moved) return;
  mark_changed();  // where it was
  bounds_ = moved;
  mark_changed();  // where it is
}

Bounds Control::bounds_on_form() const {
  Bounds placed = bounds_;
  for (const Control* outer = container_; outer != nullptr; outer = outer->container_) {
    placed.left += outer->bounds_.left;
    placed.top += outer->bounds_.top;
  }
  return placed;
}

void Control::set_visible(bool visible) {
  if (assign(visible_, visible)) mark_changed();
}
void Control::set_enabled(bool enabled) {
  if (assign(enabled_, enabled)) mark_changed();
}

bool Control::shown() const {
  if (!form_->loaded() || !form_->visible()) return false;
  for (const Control* control = this; control != nullptr; control = control->container_) {
    if (!control->visible_) return false;
  }
  return true;
}

bool Control::usable() const {
  for (const Control* control = this; control != nullptr; control = control->container_) {
    if (!control->enabled_) return false;
  }
  return true;
}

void Control::set_caption(std::string caption) {
  if (assign(caption_, std::move(caption))) mark_changed();
}
void Control::set_fore_color(Color color) {
  if (assign(fore_color_, color)) mark_changed();
}
void Control::set_back_color(Color color) {
  if (assign(back_color_, color)) mark_changed();
}
void Control::set_font(const Font& font) {
  if (assign(font_, font)) mark_changed();
}
void Control::set_font_name(std::string name) {
  if (assign(font_.name, std::move(name))) mark_changed();
}
void Control::set_font_size(double points) {
  if (assign(font_.size, points)) mark_changed();
}
void Control::set_font_bold(bool bold) {
  if (assign(font_.bold, bold)) mark_changed();
}
void Control::set_font_italic(bool italic) {
  if (assign(font_.italic, italic)) mark_changed();
}

}  // namespace platform::forms
