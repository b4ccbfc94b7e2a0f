// Dialogs as models: a template (the items, their ids, captions, places in dialog units and
// styles) and the live state of each item (text, check state, enabled, list and selection,
// focus). Property pages and the About box are such models; a container shows one headless (a
// test or the host drives it) or renders it in a real window.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/bitmap.h"
#include "platform/com/result.h"

namespace platform::com {

// The id of items that carry none (static texts, group boxes).
inline constexpr int kNoItemId = 0xFFFF;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

enum class DialogItemKind {
  static_text,
  group_box,
  edit,
  check_box,
  radio_button,
  combo_box,
  push_button,
  icon,
};

namespace item_style {
inline constexpr std::uint32_t group = 0x001;  // starts a group
inline constexpr std::uint32_t tab_stop = 0x002;
inline constexpr std::uint32_t automatic = 0x004;       // check and radio buttons toggle themselves
inline constexpr std::uint32_t drop_down_list = 0x008;  // a combo box without an edit part
inline constexpr std::uint32_t vertical_scroll = 0x010;
inline constexpr std::uint32_t auto_horizontal_scroll = 0x020;
inline constexpr std::uint32_t border = 0x040;
inline constexpr std::uint32_t sorted = 0x080;
inline constexpr std::uint32_t default_button = 0x100;
}  // namespace item_style

struct DialogUnits {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct DialogItemTemplate {
  int id = kNoItemId;
  DialogItemKind kind = DialogItemKind::static_text;
  std::string caption;
  DialogUnits place;
  std::uint32_t style = 0;
  std::vector<std::string> list_items;  // a combo box's initial items, in order
  int resource = 0;                     // an icon's resource id
  std::optional<Bitmap> picture;        // an icon's image, attached when the dialog is loaded
};

struct DialogTemplate {
  int resource_id = 0;
  std::string caption;
  DialogUnits place;
  std::string font_name;
  int font_points = 8;
  bool child_window = false;  // a property page: no frame and no caption of its own
  std::vector<DialogItemTemplate> items;
};

enum class Notification { clicked, selection_changed, text_changed };

class DialogModel {
 public:
  explicit DialogModel(DialogTemplate layout);

  const DialogTemplate& layout() const { return layout_; }
  bool has_item(int id) const { return items_.count(id) != 0; }
  const DialogItemTemplate* item_template(int id) const;

  // The program's window operations. Any operation on an id the dialog lacks does nothing and
  // reads as empty. Each change of content (text, check state, selection) counts as a change.
  const std::string& text(int id) const;
  void set_text(int id, std::string text);
  int check(int id) const;
  void set_check(int id, int state);
  bool enabled(int id) const;
  void enable(int id, bool enabled);
  const std::vector<std::string>& list(int id) const;
  int selection(int id) const;
  void set_selection(int id, int index);
  int focus() const { return focus_; }
  void set_focus(int id);

  // Which items changed since the last clear_changes().
  bool changed(int id) const;
  bool any_changed() const;
  void clear_changes();

  // What a user does; each refuses an item that is missing, disabled or of the wrong kind (the
  // message says why) and otherwise sends the item's notification to the handler:
  // type into an edit box; click a check box (it toggles), a radio button (it becomes checked)
  // or a push button; choose the entry `index` of a combo box.
  HRESULT user_type(int id, std::string text, std::string* message = nullptr);
  HRESULT user_click(int id, std::string* message = nullptr);
  HRESULT user_select(int id, int index, std::string* message = nullptr);

  using NotificationHandler = std::function<void(int id, Notification notification)>;
  void set_notification_handler(NotificationHandler handler) { handler_ = std::move(handler); }

  // A modal dialog ends with a result (a push button's id ends it with that id).
  void end_dialog(int result) { result_ = result; }
  std::optional<int> result() const { return result_; }

 private:
  struct ItemState {
    std::string text;
    int check = 0;
    bool enabled = true;
    std::vector<std::string> list;
    int selection = -1;
    bool changed = false;
  };

  ItemState* find(int id);
  const ItemState* find(int id) const;
  HRESULT refuse_unusable(int id, DialogItemKind kind, const char* action,
                          std::string* message) const;
  void notify(int id, Notification notification);

  DialogTemplate layout_;
  std::map<int, ItemState> items_;
  int focus_ = kNoItemId;
  NotificationHandler handler_;
  std::optional<int> result_;
};

// One dialog item as a window object of the program: the page's member attached to an item.
class DialogItem {
 public:
  DialogItem() = default;
  DialogItem(DialogModel* dialog, int id) : dialog_(dialog), id_(id) {}

  int id() const { return id_; }
  void EnableWindow(bool enable) {
    if (dialog_) dialog_->enable(id_, enable);
  }
  void SetFocus() {
    if (dialog_) dialog_->set_focus(id_);
  }
  void SetWindowText(std::string text) {
    if (dialog_) dialog_->set_text(id_, std::move(text));
  }
  std::string GetWindowText() const { return dialog_ ? dialog_->text(id_) : std::string(); }
  void SetCheck(int state) {
    if (dialog_) dialog_->set_check(id_, state);
  }
  int GetCheck() const { return dialog_ ? dialog_->check(id_) : 0; }
  void SetCurSel(int index) {
    if (dialog_) dialog_->set_selection(id_, index);
  }
  int GetCurSel() const { return dialog_ ? dialog_->selection(id_) : -1; }

 private:
  DialogModel* dialog_ = nullptr;
  int id_ = kNoItemId;
};

}  // namespace platform::com
