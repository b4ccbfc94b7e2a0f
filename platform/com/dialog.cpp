/*
 * Keeps a dialog's live item state apart from its template and offers two layers over it. The
 * program's getters and setters reach any item that has an id. The user_* actions first pass
 * refuse_unusable, then move focus, change content and notify the handler. State is built once
 * from the template's captions and list items, and changes stay flagged per item until
 * clear_changes.
 */
#include "platform/com/dialog.h"

namespace platform::com {

namespace {

// Getters hand out references, so an id without state needs empties that outlive the call.
const std::string kNoText;
const std::vector<std::string> kNoList;

std::string item_kind_name(DialogItemKind kind) {
  switch (kind) {
    case DialogItemKind::static_text:
      return "static text";
    case DialogItemKind::group_box:
      return "group box";
    case DialogItemKind::edit:
      return "edit box";
    case DialogItemKind::check_box:
      return "check box";
    case DialogItemKind::radio_button:
      return "radio button";
    case DialogItemKind::combo_box:
      return "combo box";
    case DialogItemKind::push_button:
      return "push button";
    case DialogItemKind::icon:
      return "icon";
  }
  return "item";
}

void set_message(std::string* message, std::string text) {
  if (message) *message = std::move(text);
}

}  // namespace

DialogModel::DialogModel(DialogTemplate layout) : layout_(std::move(layout)) {
  for (const DialogItemTemplate& item : layout_.items) {
    // Items without an id get no state, so every setter ignores them and focus never lands on
    // them; for a repeated id, emplace keeps the first item's state.
    if (item.id == kNoItemId) continue;
    ItemState state;
    state.text = item.caption;
    state.list = item.list_items;
    items_.emplace(item.id, std::move(state));
  }
}

const DialogItemTemplate* DialogModel::item_template(int id) const {
  for (const DialogItemTemplate& item : layout_.items) {
    // Checking id here keeps a lookup of kNoItemId from answering with the first static text.
    if (item.id == id && id != kNoItemId) return &item;
  }
  return nullptr;
}

DialogModel::ItemState* DialogModel::find(int id) {
  auto it = items_.find(id);
  return it == items_.end() ? nullptr : &it->second;
}

const DialogModel::ItemState* DialogModel::find(int id) const {
  auto it = items_.find(id);
  return it == items_.end() ? nullptr : &it->second;
}

const std::string& DialogModel::text(int id) const {
  const ItemState* state = find(id);
  return state ? state->text : kNoText;
}

void DialogModel::set_text(int id, std::string text) {
  if (ItemState* state = find(id)) {
    state->text = std::move(text);
    state->changed = true;
  }
}

int DialogModel::check(int id) const {
  const ItemState* state = find(id);
  return state ? state->check : 0;
}

void DialogModel::set_check(int id, int check) {
  if (ItemState* state = find(id)) {
    state->check = check;
    state->changed = true;
  }
}

bool DialogModel::enabled(int id) const {
  const ItemState* state = find(id);
  return state ? state->enabled : false;
}

void DialogModel::enable(int id, bool enabled) {
  // Enabling is not content, so it leaves the changed flag alone.
  if (ItemState* state = find(id)) state->enabled = enabled;
}

const std::vector<std::string>& DialogModel::list(int id) const {
  const ItemState* state = find(id);
  return state ? state->list : kNoList;
}

int DialogModel::selection(int id) const {
  const ItemState* state = find(id);
  return state ? state->selection : -1;
}

void DialogModel::set_selection(int id, int index) {
  if (ItemState* state = find(id)) {
    // An index outside the list is stored as -1: with three entries, both 3 and -2 give -1, and
    // either still counts as a change.
    bool in_list = index >= 0 && static_cast<std::size_t>(index) < state->list.size();
    state->selection = in_list ? index : -1;
    state->changed = true;
  }
}

void DialogModel::set_focus(int id) {
  // Only ids with state take focus; any other id leaves focus as it was.
  if (find(id)) focus_ = id;
}

bool DialogModel::changed(int id) const {
  const ItemState* state = find(id);
  return state && state->changed;
}

bool DialogModel::any_changed() const {
  for (const auto& [id, state] : items_) {
    if (state.changed) return true;
  }
  return false;
}

void DialogModel::clear_changes() {
  for (auto& [id, state] : items_) state.changed = false;
}

HRESULT DialogModel::refuse_unusable(int id, DialogItemKind kind, const char* action,
                                     std::string* message) const {
  // A missing item is reported before a wrong kind, and a wrong kind before a disabled item; the
  // first two give E_INVALIDARG, a disabled item E_ACCESSDENIED.
  const DialogItemTemplate* item = item_template(id);
  if (!item) {
    set_message(message, "the dialog has no item " + std::to_string(id));
    return E_INVALIDARG;
  }
  if (item->kind != kind) {
    set_message(message, "item " + std::to_string(id) + " is a " + item_kind_name(item->kind) +
                             ", which cannot be " + action);
    return E_INVALIDARG;
  }
  if (!enabled(id)) {
    set_message(message, "item " + std::to_string(id) + " is disabled");
    return E_ACCESSDENIED;
  }
  return S_OK;
}

void DialogModel::notify(int id, Notification notification) {
  if (handler_) handler_(id, notification);
}

HRESULT DialogModel::user_type(int id, std::string text, std::string* message) {
  // Any nonzero result is a refusal and goes back unchanged, with nothing touched.
  if (HRESULT refused = refuse_unusable(id, DialogItemKind::edit, "typed into", message)) {
    return refused;
  }
  set_focus(id);
  set_text(id, std::move(text));
  // The handler runs after the text is stored, so it reads the new text with the item flagged as
  // changed.
  notify(id, Notification::text_changed);
  return S_OK;
}

HRESULT DialogModel::user_click(int id, std::string* message) {
  const DialogItemTemplate* item = item_template(id);
  // Every kind but check box and radio button is tested as a push button, so clicking an edit box
  // is refused with its own kind named; a missing item falls to push button only to reach the
  // missing-item message.
  DialogItemKind kind = item ? item->kind : DialogItemKind::push_button;
  if (kind != DialogItemKind::check_box && kind != DialogItemKind::radio_button) {
    kind = DialogItemKind::push_button;
  }
  if (HRESULT refused = refuse_unusable(id, kind, "clicked", message)) return refused;
  set_focus(id);
  // Any nonzero check state toggles to 0, and 0 toggles to 1.
  if (kind == DialogItemKind::check_box) set_check(id, check(id) ? 0 : 1);
  if (kind == DialogItemKind::radio_button) set_check(id, 1);
  notify(id, Notification::clicked);
  // The handler runs first, so a result it sets stands: if it ends the dialog with IDCANCEL, a
  // click on IDOK leaves the result IDCANCEL.
  if (kind == DialogItemKind::push_button && !result_) end_dialog(id);
  return S_OK;
}

HRESULT DialogModel::user_select(int id, int index, std::string* message) {
  if (HRESULT refused = refuse_unusable(id, DialogItemKind::combo_box, "chosen from", message)) {
    return refused;
  }
  // Checked here rather than left to set_selection, so a bad index is refused instead of clearing
  // the selection.
  if (index < 0 || static_cast<std::size_t>(index) >= list(id).size()) {
    set_message(message,
                "combo box " + std::to_string(id) + " has no entry " + std::to_string(index));
    return E_INVALIDARG;
  }
  set_focus(id);
  set_selection(id, index);
  notify(id, Notification::selection_changed);
  return S_OK;
}

}  // namespace platform::com
