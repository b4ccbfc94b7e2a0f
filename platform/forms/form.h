#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/forms/changed_areas.h"
#include "platform/forms/color.h"
#include "platform/forms/control.h"
#include "platform/forms/font.h"
#include "platform/forms/form_host.h"
#include "platform/forms/menu_item.h"
#include "platform/forms/mouse_pointer.h"
#include "platform/forms/panel_look.h"
#include "platform/forms/printed_text.h"
#include "platform/forms/timer.h"

namespace platform::forms {

// Panels that will show each of some looks soon (each in its own size).
struct ForeseenLooks {
  std::vector<const Control*> panels;
  std::vector<PanelLook> looks;
};

// Where a form is in its life.
enum class FormState { not_loaded, loaded, unloaded };

// A window of the program: its design area in twips, caption, back colour, font, mouse pointer,
// menu bar, controls, timers, and a print surface under the controls that keeps what was printed
// on it. The form owns its controls and timers; they live as long as the form.
class Form {
 public:
  explicit Form(std::string name);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& name() const { return name_; }

  // --- window properties ---
  const std::string& caption() const { return caption_; }
  void set_caption(std::string caption);
  Color back_color() const { return back_color_; }
  void set_back_color(Color color);
  // The form's font: new controls start with it, and printing uses it.
  const Font& font() const { return font_; }
  void set_font(const Font& font);
  void set_font_name(std::string name);
  void set_font_size(double points);
  void set_font_bold(bool bold);
  void set_font_italic(bool italic);
  int design_width() const { return design_width_; }
  int design_height() const { return design_height_; }
  void set_design_size(int width_twips, int height_twips);
  bool maximized() const { return maximized_; }
  void set_maximized(bool maximized);
  MousePointer mouse_pointer() const { return mouse_pointer_; }
  void set_mouse_pointer(MousePointer pointer);

  // --- life ---
  // Runs once, when the form loads.
  std::function<void()> on_load;
  // Runs when the form is unloaded, before it is hidden.
  std::function<void()> on_unload;
  FormState state() const { return state_; }
  bool loaded() const { return state_ == FormState::loaded; }
  bool visible() const { return visible_; }
  // Loads the form if it is not loaded yet: its timers start and `on_load` runs.
  void load();
  // Loads the form if needed, then shows it; returns after the load handler has finished.
  void show();
  void hide();
  // Unloads the form: `on_unload` runs, the form hides, its timers stop and input to it is
  // dropped. The host destroys it once the running handler has returned.
  void unload();
  // Called by the host (or by `unload` without a host) to finish unloading.
  void mark_unloaded();

  void set_host(FormHost* host) { host_ = host; }
  FormHost* host() const { return host_; }

  // --- controls ---
  template <class T>
  T& add(std::string name, Control* container = nullptr) {
    return add_element<T>(std::move(name), kNoIndex, container);
  }
  template <class T>
  T& add_element(std::string name, int index, Control* container = nullptr) {
    auto control = std::make_shared<T>(ControlInit(*this, std::move(name), index, container));
    T& added = *control;
    adopt(std::move(control));
    return added;
  }
  // Adds a top-level menu of the menu bar.
  MenuItem& add_menu(std::string name, std::string caption);
  Timer& add_timer(std::string name, int interval_ms, bool enabled);

  // Every control in the order of creation (which is also the drawing order of siblings).
  const std::vector<std::shared_ptr<Control>>& controls() const { return controls_; }
  // The controls placed directly on the form (menus excluded), in drawing order.
  std::vector<Control*> top_level_controls() const;
  const std::vector<MenuItem*>& menu_bar() const { return menu_bar_; }
  const std::vector<std::unique_ptr<Timer>>& timers() const { return timers_; }
  Control* find(std::string_view name, int index = kNoIndex) const;
  // The topmost visible control at a point of the design area (twips), or null.
  Control* control_at(int x, int y) const;

  // --- print surface ---
  int current_x() const { return current_x_; }
  void set_current_x(int x) { current_x_ = x; }
  int current_y() const { return current_y_; }
  void set_current_y(int y) { current_y_ = y; }
  Color fore_color() const { return fore_color_; }
  void set_fore_color(Color color) { fore_color_ = color; }
  // Prints the text at (current_x, current_y) in the form's font and fore colour, then moves the
  // print position to the start of the next line.
  void print(std::string_view text);
  // Sets the print position, font size and name and fore colour, then prints.
  void print_text(int x, int y, std::string_view text, double font_size, Color color,
                  std::string font_name);
  // Every text printed since the form loaded or was last cleared, oldest first.
  const std::vector<PrintedText>& printed() const { return printed_; }
  // Forgets the printed text and puts the print position back at the top-left corner.
  void clear_printed();
  // Grows each time printed text is cleared. A backend that keeps an image of the printed text
  // draws only `printed()` beyond what it has drawn while this stays the same, and starts its
  // image afresh when it changes.
  std::uint64_t printed_generation() const { return printed_generation_; }

  // --- change tracking ---
  // Grows with every change that a repaint should show.
  std::uint64_t revision() const { return revision_; }
  // Records a change of the whole form.
  void mark_changed() {
    ++revision_;
    changed_.add_whole();
  }
  // Records a change inside an area of the design area (twips); an empty area only counts as a
  // change (a menu's, say, which no repaint of the design area shows).
  void mark_changed(const Bounds& area) {
    ++revision_;
    changed_.add(area);
  }
  // What needs repainting since the last take (the whole form before the first): the areas
  // recorded, and where controls look different from how they looked at the last take.
  const ChangedAreas& changed_areas() {
    settle_looks();
    return changed_;
  }
  // The same, taken: the caller repaints it, and the looks of now are the ones painted.
  ChangedAreas take_changed_areas() {
    settle_looks();
    return std::exchange(changed_, ChangedAreas{});
  }

  // --- preparation ---
  // Tells the backend that these panels of the form will show these looks soon (the squares of
  // a board, covered and uncovered, while it deals), so that it can prepare them while the
  // program waits rather than when they are first shown. Only a hint: nothing shows otherwise,
  // and a backend that prepares nothing ignores it. The panels must be the form's own.
  void foresee_looks(ForeseenLooks foreseen) { foreseen_.push_back(std::move(foreseen)); }
  // What was foreseen since the last take.
  std::vector<ForeseenLooks> take_foreseen_looks() { return std::exchange(foreseen_, {}); }

 private:
  friend class Control;

  void adopt(std::shared_ptr<Control> control);
  // A control's look may have changed: whether it did is settled when the changes are next
  // looked at, against the look it had at the last take.
  void note_look_change(Control& control) {
    ++revision_;
    if (control.look_unsettled_) return;
    control.look_unsettled_ = true;
    unsettled_.push_back(&control);
  }
  void settle_looks();

  std::string name_;
  std::string caption_;
  Color back_color_ = rgb(0xC0, 0xC0, 0xC0);
  Font font_;
  int design_width_ = 9600;
  int design_height_ = 7200;
  bool maximized_ = false;
  MousePointer mouse_pointer_ = MousePointer::arrow;
  FormState state_ = FormState::not_loaded;
  bool visible_ = false;
  FormHost* host_ = nullptr;
  std::vector<std::shared_ptr<Control>> controls_;
  std::vector<MenuItem*> menu_bar_;
  std::vector<std::unique_ptr<Timer>> timers_;
  int current_x_ = 0;
  int current_y_ = 0;
  Color fore_color_ = rgb(0, 0, 0);
  std::vector<PrintedText> printed_;
  std::uint64_t printed_generation_ = 0;
  std::uint64_t revision_ = 0;
  ChangedAreas changed_ = ChangedAreas::everything();
  // The controls whose look may have changed since the last take, in the order of their first
  // change.
  std::vector<Control*> unsettled_;
  std::vector<ForeseenLooks> foreseen_;
};

}  // namespace platform::forms
