/*
 * Implements the property page and its data exchange passes. Activate makes a fresh dialog, runs
 * DoDataExchange as a fill, then runs OnInitDialog and focuses the first enabled item; Apply runs
 * DoDataExchange as a save. On a fill the DDP_ bindings read each property from the first edited
 * control into the member, and the DDX_ bindings show it. On a save the DDX_ bindings take each
 * item into its member, the DDP_ bindings only record a write, and DDP_PostProcessing performs the
 * recorded writes whose items changed. A DataExchange keeps its first failure, and every binding
 * after it does nothing.
 */
#include "platform/com/property_page.h"

#include <utility>

#include "platform/com/guarded.h"

namespace platform::com {

namespace {

// Reads a property of the first edited control, converted to `type`.
bool read_property(DataExchange& dx, int id, std::string_view property, VariantType type,
                   Variant* value) {
  // With no edited control there is nothing to read, and the pass fails on this item.
  if (dx.page().objects().empty()) {
    dx.fail(id, "the page edits no control");
    return false;
  }
  // Held: the read runs the object's code, which may give the page other objects.
  const ComPtr<IDispatch> object = dx.page().objects().front();
  DispId dispid = DISPID_UNKNOWN;
  Variant stored;
  HRESULT status = object->GetIDsOfNames(property, &dispid);
  if (succeeded(status)) status = object->Invoke(dispid, InvokeKind::property_get, {}, &stored);
  // Checked before the status, so a deactivation during the read is reported as such even when the
  // read itself also failed.
  if (dx.page_closed()) {
    dx.fail(id, "the page was deactivated while it opened");
    return false;
  }
  // Once a step fails the later ones are skipped, and the message carries the status of the step
  // that failed.
  if (succeeded(status)) status = ChangeType(stored, type, value);
  if (failed(status)) {
    dx.fail(id, "cannot read the property \"" + std::string(property) +
                    "\": " + describe_result(status));
    return false;
  }
  return true;
}

template <typename Member>
void record_write(DataExchange& dx, int id, Member& member, std::string_view property) {
  // The member is captured by reference and read only when post-processing runs. By then DDX_ has
  // copied the item into it, whichever of the two bindings came first. The member must therefore
  // outlive the pass.
  dx.record(
      DataExchange::PendingWrite{id, std::string(property), [&member] { return Variant(member); }});
}

}  // namespace

bool DataExchange::page_closed() const {
  // Compares by identity: Deactivate makes the active dialog null, and a new Activate makes it a
  // different dialog. Either way it no longer matches the one the pass holds.
  return page_.active_dialog() != dialog_.get();
}

void DataExchange::fail(int id, std::string message) {
  // Only the first failure is kept: fail(7, "x") followed by fail(9, "y") leaves "item 7: x".
  if (failed_) return;
  failed_ = true;
  failure_ = "item " + std::to_string(id) + ": " + std::move(message);
}

PropertyPage::PropertyPage(const Guid& class_id, DialogTemplate dialog, std::string caption)
    : class_id_(class_id), template_(std::move(dialog)), caption_(std::move(caption)) {}

PropertyPage::~PropertyPage() = default;

HRESULT PropertyPage::GetClassID(Guid* class_id) noexcept {
  if (!class_id) return E_POINTER;
  *class_id = class_id_;
  return S_OK;
}

HRESULT PropertyPage::GetPageInfo(PageInfo* info) noexcept {
  if (!info) return E_POINTER;
  return guarded([&] {
    info->caption = caption_;
    info->size = template_.place;
    return S_OK;
  });
}

HRESULT PropertyPage::SetObjects(std::span<IDispatch* const> objects) noexcept {
  // The old objects go after the new ones are in place, and after the page's last use of its
  // members: a last release runs the container's code, which may call the page again or let go
  // of it.
  std::vector<ComPtr<IDispatch>> leaving;
  return guarded([&] {
    std::vector<ComPtr<IDispatch>> taken;
    taken.reserve(objects.size());
    for (IDispatch* object : objects) taken.push_back(ComPtr<IDispatch>::share(object));
    // Installs the new list and takes out the old one in one step, so objects_ is never seen
    // half-built.
    leaving = std::exchange(objects_, std::move(taken));
    return S_OK;
  });
}

HRESULT PropertyPage::Activate(std::string* message) noexcept {
  const auto held = keep_alive();  // the fill reads through the objects, the container's code
  return guarded([&] {
    // Each activation builds a new dialog from the template. A pass still running on an earlier
    // dialog then sees page_closed.
    const auto dialog = std::make_shared<DialogModel>(template_);
    dialog->set_notification_handler(
        [this](int id, Notification notification) { dispatch_notification(id, notification); });
    // Set before the fill because UpdateData works on dialog_ and refuses to run while it is null.
    dialog_ = dialog;
    std::string failure;
    const bool filled = UpdateData(false, &failure);
    if (dialog_ != dialog) {
      if (message) *message = "the page was deactivated while it opened";
      return E_UNEXPECTED;
    }
    if (!filled) {
      // A failed fill leaves the page inactive.
      dialog_.reset();
      if (message) *message = failure;
      return E_FAIL;
    }
    // Cleared after the fill, so the texts the fill set do not count as edits. Changes made by
    // OnInitDialog come afterwards and do count, so Apply writes them.
    dialog->clear_changes();
    // Focus goes only where OnInitDialog allows it, to the first enabled item in template order
    // that has a real id.
    if (OnInitDialog() && !dialog->layout().items.empty()) {
      for (const DialogItemTemplate& item : dialog->layout().items) {
        if (item.id != kNoItemId && dialog->enabled(item.id)) {
          dialog->set_focus(item.id);
          break;
        }
      }
    }
    return S_OK;
  });
}

HRESULT PropertyPage::Deactivate() noexcept {
  dialog_.reset();
  return S_OK;
}

HRESULT PropertyPage::GetDialog(DialogModel** dialog) noexcept {
  if (!dialog) return E_POINTER;
  *dialog = dialog_.get();
  // While inactive, `*dialog` is set to null and the call answers E_UNEXPECTED.
  return dialog_ ? S_OK : E_UNEXPECTED;
}

HRESULT PropertyPage::IsPageDirty() noexcept {
  return dialog_ && dialog_->any_changed() ? S_OK : S_FALSE;
}

HRESULT PropertyPage::Apply(std::string* message) noexcept {
  if (!dialog_) return E_UNEXPECTED;
  const auto held = keep_alive();  // each write notifies the container
  return guarded([&] {
    // The local copy keeps the dialog alive through the writes and lets the check below see
    // whether the page changed dialogs meanwhile.
    const std::shared_ptr<DialogModel> dialog = dialog_;
    std::string failure;
    const bool applied = UpdateData(true, &failure);
    if (dialog_ != dialog) {
      if (message) *message = "the page was deactivated while it applied";
      return E_UNEXPECTED;
    }
    if (!applied) {
      if (message) *message = failure;
      return E_FAIL;
    }
    // Cleared only on success, so IsPageDirty answers S_FALSE until the next edit. After a failure
    // the changes stay, and a retry writes them again.
    dialog->clear_changes();
    return S_OK;
  });
}

bool PropertyPage::OnInitDialog() {
  return true;
}

void PropertyPage::on_notification(int id, Notification notification,
                                   std::function<void()> handler) {
  // Entries are only added. Several handlers for the same item and notification all run, in the
  // order they were added.
  message_map_.push_back(MessageEntry{id, notification, std::move(handler)});
}

bool PropertyPage::UpdateData(bool save_and_validate, std::string* failure) {
  if (!dialog_) {
    if (failure) *failure = "the page is not active";
    return false;
  }
  // The pass takes its own share of the dialog, so a Deactivate in its middle does not free what
  // it works on.
  DataExchange dx(*this, dialog_, save_and_validate);
  DoDataExchange(dx);
  if (dx.failed() && failure) *failure = dx.failure();
  return !dx.failed();
}

void PropertyPage::dispatch_notification(int id, Notification notification) {
  for (const MessageEntry& entry : message_map_) {
    if (entry.id == id && entry.notification == notification) entry.handler();
  }
}

// ---- Bindings ----------------------------------------------------------------------------------

void DDX_Control(DataExchange& dx, int id, DialogItem& item) {
  item = DialogItem(&dx.dialog(), id);
}

void DDX_Text(DataExchange& dx, int id, std::string& member) {
  if (dx.failed()) return;
  if (dx.saving()) {
    member = dx.dialog().text(id);
  } else {
    dx.dialog().set_text(id, member);
  }
}

void DDX_Text(DataExchange& dx, int id, std::int32_t& member) {
  if (dx.failed()) return;
  if (!dx.saving()) {
    dx.dialog().set_text(id, std::to_string(member));
    return;
  }
  std::int32_t number = 0;
  // The text is converted through a Variant. When that fails, focus moves to the item so it can be
  // corrected, and the member keeps its old value.
  if (failed(to_integer(Variant(dx.dialog().text(id)), &number))) {
    dx.dialog().set_focus(id);
    dx.fail(id, "enter an integer (\"" + dx.dialog().text(id) + "\" is not one)");
    return;
  }
  member = number;
}

void DDX_Check(DataExchange& dx, int id, bool& member) {
  if (dx.failed()) return;
  if (dx.saving()) {
    // Any nonzero check state counts as true.
    member = dx.dialog().check(id) != 0;
  } else {
    dx.dialog().set_check(id, member ? 1 : 0);
  }
}

void DDX_CBIndex(DataExchange& dx, int id, std::int32_t& member) {
  if (dx.failed()) return;
  if (dx.saving()) {
    member = dx.dialog().selection(id);
  } else {
    dx.dialog().set_selection(id, member);
  }
}

void DDP_Text(DataExchange& dx, int id, std::string& member, std::string_view property) {
  if (dx.failed()) return;
  if (dx.saving()) {
    record_write(dx, id, member, property);
    return;
  }
  Variant value;
  // On a failed read the member keeps its value, and since the pass has now failed, every later
  // binding skips.
  if (read_property(dx, id, property, VariantType::text, &value)) member = value.text();
}

void DDP_Text(DataExchange& dx, int id, std::int32_t& member, std::string_view property) {
  if (dx.failed()) return;
  if (dx.saving()) {
    record_write(dx, id, member, property);
    return;
  }
  Variant value;
  if (read_property(dx, id, property, VariantType::integer, &value)) member = value.integer();
}

void DDP_Check(DataExchange& dx, int id, bool& member, std::string_view property) {
  if (dx.failed()) return;
  if (dx.saving()) {
    record_write(dx, id, member, property);
    return;
  }
  Variant value;
  if (read_property(dx, id, property, VariantType::boolean, &value)) member = value.boolean();
}

void DDP_PostProcessing(DataExchange& dx) {
  // A fill has nothing to write here. A failed save writes nothing at all: for example, a
  // non-integer text in a DDX_Text binding stops every property write.
  if (!dx.saving() || dx.failed()) return;
  // Each write notifies the container, which may give the page other objects meanwhile: the
  // writes go to the objects the pass began with.
  const std::vector<ComPtr<IDispatch>> objects = dx.page().objects();
  for (const DataExchange::PendingWrite& write : dx.pending()) {
    // Unchanged items are skipped. If items 3 and 5 are bound but only 5 was edited, only item 5's
    // property is written.
    if (!dx.dialog().changed(write.id)) continue;
    // Computed once per write, so every object receives the same value.
    Variant value = write.value();
    for (const ComPtr<IDispatch>& object : objects) {
      DispId dispid = DISPID_UNKNOWN;
      HRESULT status = object->GetIDsOfNames(write.property, &dispid);
      if (succeeded(status)) {
        status = object->Invoke(dispid, InvokeKind::property_put, std::span(&value, 1), nullptr);
      }
      if (failed(status)) {
        dx.fail(write.id,
                "cannot set the property \"" + write.property + "\": " + describe_result(status));
        // Stops at the first object that fails. The writes made before it stay in effect, and the
        // pending list is left as it was.
        return;
      }
      if (dx.page_closed()) {
        dx.fail(write.id, "the page was deactivated while it applied");
        return;
      }
    }
  }
  // Emptied only after every write succeeded.
  dx.pending().clear();
}

}  // namespace platform::com
