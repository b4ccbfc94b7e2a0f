#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/color.h"
#include "platform/forms/control_kind.h"
#include "platform/forms/font.h"

namespace platform::forms {

class Form;
class Control;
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
// handler. Setters record a change on the owning form for the next repaint, and do nothing when
// the value does not change. A hidden or disabled container hides or disables its children
// without changing their own properties.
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
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  // Visible itself and in every container, on a loaded form.
  bool shown() const;
  // Enabled itself and in every container.
  bool usable() const;

  const std::string& caption() const { return caption_; }
  void set_caption(std::string caption);

  Color fore_color() const { return fore_color_; }
  void set_fore_color(Color color);
  Color back_color() const { return back_color_; }
  void set_back_color(Color color);

  const Font& font() const { return font_; }
  void set_font(const Font& font);
  void set_font_name(std::string name);
  void set_font_size(double points);
  void set_font_bold(bool bold);
  void set_font_italic(bool italic);

  // Runs when a click reaches the control through the event loop's dispatcher.
  std::function<void()> on_click;

 protected:
  Control(ControlKind kind, const ControlInit& init);
  // Records a change of the control's area for the next repaint.
  void mark_changed();

 private:
  ControlKind kind_;
  Form* form_;
  std::string name_;
  int index_;
  Control* container_;
  std::vector<Control*> children_;
  Bounds bounds_;
  bool visible_ = true;
  bool enabled_ = true;
  std::string caption_;
  Color fore_color_ = kButtonTextColor;
  Color back_color_ = rgb(0xC0, 0xC0, 0xC0);
  Font font_;
};

}  // namespace platform::forms
