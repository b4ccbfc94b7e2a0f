#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/color.h"
#include "platform/forms/control_kind.h"
#include "platform/forms/font.h"
#include "platform/forms/panel_look.h"

namespace platform::forms {

class Form;
class Control;
class ChangedAreas;
class ListBox;

// The index of a control that is not an element of a control array.
constexpr int kNoIndex = -1;

// The place and size of a control in twips, relative to its container.
struct Bounds {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  bool contains(int x, int y) const {
    return x >= left && y >= top && x < left + width && y < top + height;
  }
  friend bool operator==(const Bounds&, const Bounds&) = default;
};

// What a form hands to a control it creates. Only a form makes one.
class ControlInit {
 private:
  friend class Form;
  ControlInit(Form& form, std::string name, int index, Control* container)
      : form_(&form), name_(std::move(name)), index_(index), container_(container) {}

  Form* form_;
  std::string name_;
  int index_;
  Control* container_;

  friend class Control;
};

// The common part of every control: a name (and index within its control array), a place in
// twips relative to its container, visibility, enabled state, caption, colours, font and a click
// handler. Setters do nothing when the value does not change; otherwise they tell the owning form
// that the control's look may have changed. The form compares the look with the one last painted
// when it next hands out its changes, so a control changed and changed back within one handler
// (a square uncovered and covered again) repaints nothing. A hidden or disabled container hides
// or disables its children without changing their own properties.
class Control : public std::enable_shared_from_this<Control> {
 public:
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  ControlKind kind() const { return kind_; }
  // The list box this control is, for the input only a list takes (a click on an entry, the
  // wheel); null for every other kind.
  virtual ListBox* as_list_box() { return nullptr; }
  const std::string& name() const { return name_; }
  int index() const { return index_; }
  Form& form() const { return *form_; }
  Control* container() const { return container_; }
  const std::vector<Control*>& children() const { return children_; }

  const Bounds& bounds() const { return bounds_; }
  int left() const { return bounds_.left; }
  int top() const { return bounds_.top; }
  int width() const { return bounds_.width; }
  int height() const { return bounds_.height; }
  void set_left(int left);
  void set_top(int top);
  void set_width(int width);
  void set_height(int height);
  void move(int left, int top, int width, int height);
  // The bounds in twips from the form's design-area corner.
  Bounds bounds_on_form() const;

  bool visible() const { return visible_; }
  void set_visible(bool visible);
  bool enabled() const { return look_.enabled; }
  void set_enabled(bool enabled);
  // Visible itself and in every container, on a loaded form.
  bool shown() const;
  // Enabled itself and in every container.
  bool usable() const;

  // The caption, font, colours and enabled state together (and a 3-D panel's bevel).
  const PanelLook& look() const { return look_; }
  // The same as it is drawn: enabled only where the control is usable.
  PanelLookView shown_look() const { return {look_, usable()}; }

  const std::string& caption() const { return look_.caption; }
  void set_caption(std::string caption);

  Color fore_color() const { return look_.fore_color; }
  void set_fore_color(Color color);
  Color back_color() const { return look_.back_color; }
  void set_back_color(Color color);

  const Font& font() const { return look_.font; }
  void set_font(const Font& font);
  void set_font_name(std::string name);
  void set_font_size(double points);
  void set_font_bold(bool bold);
  void set_font_italic(bool italic);

  // Runs when a click reaches the control through the event loop's dispatcher.
  std::function<void()> on_click;

 protected:
  Control(ControlKind kind, const ControlInit& init);
  // Records a change of what a kind of control shows beyond the properties common to all (a
  // list's entries, a text box's text): its area is repainted, wherever it has moved meanwhile.
  void mark_changed();
  // The bevel, which only a 3-D panel shows.
  Bevel bevel() const { return look_.bevel; }
  bool assign_bevel(Bevel bevel);

 private:
  friend class Form;

  // What a repaint shows of the common properties, as last painted. The place is the control's
  // own, relative to its container: a container that moves repaints its own areas, which cover
  // its children.
  struct Painted {
    Bounds bounds;
    bool visible = true;
    PanelLook look;
  };

  // Tells the form that the control's look may differ from the one last painted.
  void mark_look_changed();
  // Adds to `changed` where the control's look differs from the one last painted (where it was
  // and where it is, whichever was and is shown), and takes the look as painted. The form calls
  // it when it hands out its changes.
  void settle_look(ChangedAreas& changed);
  bool look_differs() const;
  // Shown before and now, at another place of the same size, and otherwise as painted.
  bool only_moved() const;

  ControlKind kind_;
  Form* form_;
  std::string name_;
  int index_;
  Control* container_;
  std::vector<Control*> children_;
  Bounds bounds_;
  bool visible_ = true;
  PanelLook look_;
  Painted painted_;
  // Waiting for the form to settle the look: it may differ from `painted_`.
  bool look_unsettled_ = false;
  // Changed for sure, in what `painted_` does not keep.
  bool shows_other_ = false;
};

}  // namespace platform::forms
