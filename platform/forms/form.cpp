/*
 * Holds a form's window properties, life, controls, timers and print surface, and records each
 * change a repaint should show. Setters return early on equal values. Otherwise they grow
 * `revision_` and record either the whole form or an empty area, which grows only the revision. A
 * control's look changes wait in `unsettled_` until `settle_looks` resolves them into `changed_`;
 * both ways of reading the changes call it first. With a host set, unloading finishes only when
 * the host calls `mark_unloaded`.
 */
#include "platform/forms/form.h"

#include <cmath>
#include <utility>

namespace platform::forms {

namespace {

// An estimate of the height of one printed line in twips (20 twips per point).
int line_height_twips(double points) {
  // Example: 8.25 points gives 8.25 × 20 × 1.15 = 189.75, rounded up to 190 twips.
  return static_cast<int>(std::ceil(points * 20.0 * 1.15));
}

// The topmost visible control under a point, searching `candidates` from the top (last drawn)
// down; points are relative to the candidates' container.
Control* topmost_at(const std::vector<Control*>& candidates, int x, int y) {
  for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
    Control* control = *it;
    // Menu items are never hit here. A hidden control is skipped together with its children, which
    // are reached only through it.
    if (control->kind() == ControlKind::menu_item || !control->visible()) continue;
    if (!control->bounds().contains(x, y)) continue;
    // Children are placed relative to this control, so the point is shifted by its left and top.
    // Example: 500,300 on a control at 400,200 becomes 100,100. The innermost hit wins, otherwise
    // the control itself.
    Control* inner = topmost_at(control->children(), x - control->left(), y - control->top());
    return inner != nullptr ? inner : control;
  }
  return nullptr;
}

}  // namespace

Form::Form(std::string name) : name_(std::move(name)) {}

Form::~Form() {
  // Timers tell the host they go; controls only refer to each other.
  timers_.clear();
}

void Form::set_caption(std::string caption) {
  if (caption_ == caption) return;
  caption_ = std::move(caption);
  // `Bounds{}` has zero width, so `ChangedAreas::add` drops it and only the revision grows.
  mark_changed(Bounds{});  // the title bar's, not the design area's
}

void Form::set_back_color(Color color) {
  if (back_color_ == color) return;
  back_color_ = color;
  mark_changed();
}

void Form::set_font(const Font& font) {
  if (font_ == font) return;
  font_ = font;
  // Only what is printed or added later takes the form's font: nothing shown changes.
  mark_changed(Bounds{});
}

void Form::set_font_name(std::string name) {
  // Each font-part setter copies the font, changes one part and goes through `set_font`, so an
  // unchanged part records nothing.
  Font changed = font_;
  changed.name = std::move(name);
  set_font(changed);
}

void Form::set_font_size(double points) {
  Font changed = font_;
  changed.size = points;
  set_font(changed);
}

void Form::set_font_bold(bool bold) {
  Font changed = font_;
  changed.bold = bold;
  set_font(changed);
}

void Form::set_font_italic(bool italic) {
  Font changed = font_;
  changed.italic = italic;
  set_font(changed);
}

void Form::set_design_size(int width_twips, int height_twips) {
  if (design_width_ == width_twips && design_height_ == height_twips) return;
  design_width_ = width_twips;
  design_height_ = height_twips;
  mark_changed();
}

void Form::set_maximized(bool maximized) {
  if (maximized_ == maximized) return;
  maximized_ = maximized;
  mark_changed();
}

void Form::set_mouse_pointer(MousePointer pointer) {
  if (mouse_pointer_ == pointer) return;
  mouse_pointer_ = pointer;
  mark_changed(Bounds{});  // the window's pointer; nothing to repaint
  if (host_ != nullptr) host_->mouse_pointer_changed(*this);
}

void Form::load() {
  // Only a form never loaded loads; an unloaded form stays unloaded, and `show` then does nothing.
  if (state_ != FormState::not_loaded) return;
  state_ = FormState::loaded;
  if (host_ != nullptr) host_->form_loading(*this);
  if (on_load) {
    // The handler runs from a copy, so it may reassign `on_load` while it runs.
    const auto handler = on_load;
    handler();
  }
}

void Form::show() {
  load();
  // Should the load handler unload the form (through `mark_unloaded`, say), the state is no longer
  // loaded and the form is not shown.
  if (state_ != FormState::loaded || visible_) return;
  visible_ = true;
  mark_changed();
}

void Form::hide() {
  if (!visible_) return;
  visible_ = false;
  mark_changed();
}

void Form::unload() {
  if (state_ != FormState::loaded) return;
  if (host_ != nullptr) {
    // With a host, unloading waits for it to call `mark_unloaded`; without one, it finishes at
    // once.
    host_->form_unload_requested(*this);
  } else {
    mark_unloaded();
  }
}

void Form::mark_unloaded() {
  if (state_ != FormState::loaded) return;
  state_ = FormState::unloaded;
  visible_ = false;
  mark_changed();
  if (on_unload) {
    const auto handler = on_unload;
    handler();
  }
}

void Form::settle_looks() {
  // Each queued control compares with `painted_` once. `settle_look` clears its flag, and clearing
  // the queue lets `note_look_change` queue it again later.
  for (Control* control : unsettled_) control->settle_look(changed_);
  unsettled_.clear();
}

void Form::adopt(std::shared_ptr<Control> control) {
  controls_.push_back(std::move(control));
  // A new control changes the whole form.
  mark_changed();
}

MenuItem& Form::add_menu(std::string name, std::string caption) {
  MenuItem& menu = add<MenuItem>(std::move(name));
  menu.set_caption(std::move(caption));
  menu_bar_.push_back(&menu);
  return menu;
}

Timer& Form::add_timer(std::string name, int interval_ms, bool enabled) {
  timers_.push_back(std::make_unique<Timer>(*this, std::move(name), interval_ms, enabled));
  Timer& timer = *timers_.back();
  if (host_ != nullptr) host_->timer_changed(timer);
  return timer;
}

std::vector<Control*> Form::top_level_controls() const {
  std::vector<Control*> top;
  for (const auto& control : controls_) {
    // Only controls with no container are taken; children are reached through their containers'
    // lists.
    if (control->container() == nullptr && control->kind() != ControlKind::menu_item) {
      top.push_back(control.get());
    }
  }
  return top;
}

Control* Form::find(std::string_view name, int index) const {
  for (const auto& control : controls_) {
    // The first match in creation order wins; `kNoIndex` matches only controls outside a control
    // array.
    if (control->name() == name && control->index() == index) return control.get();
  }
  return nullptr;
}

Control* Form::control_at(int x, int y) const {
  return topmost_at(top_level_controls(), x, y);
}

void Form::print(std::string_view text) {
  // Each print keeps its own font and colour, so later changes leave earlier text as it was
  // printed.
  printed_.push_back(PrintedText{current_x_, current_y_, std::string(text), font_, fore_color_});
  current_x_ = 0;
  // The next line starts at x 0, one estimated line lower; at 8.25 points it moves down by 190
  // twips.
  current_y_ += line_height_twips(font_.size);
  mark_changed();
}

void Form::print_text(int x, int y, std::string_view text, double font_size, Color color,
                      std::string font_name) {
  current_x_ = x;
  current_y_ = y;
  // The form's font is changed directly rather than through `set_font`, so only the print itself
  // records a change; controls added afterwards start with this font.
  font_.size = font_size;
  font_.name = std::move(font_name);
  fore_color_ = color;
  print(text);
}

void Form::clear_printed() {
  current_x_ = 0;
  current_y_ = 0;
  // The position is reset even when nothing was printed. The generation grows only when text is
  // really dropped, so a backend's image stays usable otherwise.
  if (printed_.empty()) return;
  printed_.clear();
  printed_.shrink_to_fit();
  ++printed_generation_;
  mark_changed();
}

}  // namespace platform::forms
