// Property pages: a dialog model whose items are bound by property name to the properties of the
// controls it edits. Opening the page fills the bound items from the properties; Apply writes
// the properties whose items changed since the fill (a change made by the page's own handlers
// counts like a user's), through the controls' dispatch interfaces and in binding order.
//
// Every read and write runs the container's code (a write notifies it), and the container may
// then release the page, deactivate it or give it other objects. The page keeps itself, the
// dialog being exchanged and the objects being written for the length of the call; a page
// deactivated while it opens or applies stops there and answers E_UNEXPECTED.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/com/dialog.h"
#include "platform/com/dispatch.h"
#include "platform/com/module_state.h"

namespace platform::com {

struct PageInfo {
  std::string caption;
  DialogUnits size;
};

class IPropertyPage : public IUnknown {
 public:
  static constexpr Guid iid{
      0x1830A269, 0x7B9D, 0x496D, {0x9E, 0x4B, 0xD9, 0x3F, 0xFC, 0xD5, 0xD2, 0xF9}};

  virtual HRESULT GetPageInfo(PageInfo* info) noexcept = 0;
  // The controls the page edits (it fills from the first and applies to all).
  virtual HRESULT SetObjects(std::span<IDispatch* const> objects) noexcept = 0;
  // Makes the page's dialog, fills it from the properties and runs the page's start.
  virtual HRESULT Activate(std::string* message) noexcept = 0;
  virtual HRESULT Deactivate() noexcept = 0;
  // The live dialog while the page is active, for the container to show and drive.
  virtual HRESULT GetDialog(DialogModel** dialog) noexcept = 0;
  // S_OK when an item changed since the fill or the last Apply, else S_FALSE.
  virtual HRESULT IsPageDirty() noexcept = 0;
  // Writes the changed properties; on failure `message` says what could not be taken over.
  // E_UNEXPECTED when the page is not active, or stops being active while it writes.
  virtual HRESULT Apply(std::string* message) noexcept = 0;

 protected:
  ~IPropertyPage() = default;
};

class PropertyPage;

// One pass of a page's DoDataExchange: filling the items from the properties, or taking the
// items' contents and writing the properties.
class DataExchange {
 public:
  // A pass over `dialog`, which the pass keeps alive even if the page lets go of it meanwhile.
  DataExchange(PropertyPage& page, std::shared_ptr<DialogModel> dialog, bool save_and_validate)
      : page_(page), dialog_(std::move(dialog)), save_and_validate_(save_and_validate) {}

  bool saving() const { return save_and_validate_; }
  PropertyPage& page() { return page_; }
  DialogModel& dialog() { return *dialog_; }
  // The page was deactivated (or activated afresh) since the pass began: its dialog is no
  // longer the one the pass works on.
  bool page_closed() const;

  // The first failure of the pass: the item and why.
  bool failed() const { return failed_; }
  const std::string& failure() const { return failure_; }
  void fail(int id, std::string message);

  // A property write recorded on save, done at DDP_PostProcessing when its item changed.
  struct PendingWrite {
    int id = kNoItemId;
    std::string property;
    std::function<Variant()> value;
  };
  void record(PendingWrite write) { pending_.push_back(std::move(write)); }
  std::vector<PendingWrite>& pending() { return pending_; }

 private:
  PropertyPage& page_;
  std::shared_ptr<DialogModel> dialog_;
  bool save_and_validate_;
  bool failed_ = false;
  std::string failure_;
  std::vector<PendingWrite> pending_;
};

class PropertyPage : public ComObject<PropertyPage, IPropertyPage>, private ModuleObjectCount {
 public:
  PropertyPage(const Guid& class_id, DialogTemplate dialog, std::string caption);
  virtual ~PropertyPage();

  HRESULT GetPageInfo(PageInfo* info) noexcept override;
  HRESULT SetObjects(std::span<IDispatch* const> objects) noexcept override;
  HRESULT Activate(std::string* message) noexcept override;
  HRESULT Deactivate() noexcept override;
  HRESULT GetDialog(DialogModel** dialog) noexcept override;
  HRESULT IsPageDirty() noexcept override;
  HRESULT Apply(std::string* message) noexcept override;

  virtual HRESULT GetClassID(Guid* class_id) noexcept;

  DialogModel& dialog() { return *dialog_; }
  // The active dialog; null while the page is not active.
  const DialogModel* active_dialog() const { return dialog_.get(); }
  const std::vector<ComPtr<IDispatch>>& objects() const { return objects_; }

 protected:
  // The page's bindings, in order (DDX_, DDP_ calls, ending with DDP_PostProcessing).
  virtual void DoDataExchange(DataExchange& dx) = 0;
  // The page's start after the fill; the base fills the items from the properties. The result
  // tells whether the framework should put the focus on the first item.
  virtual bool OnInitDialog();
  // The page's message map: a handler for an item's notification.
  void on_notification(int id, Notification notification, std::function<void()> handler);
  // Runs the exchange in one direction on the active dialog; false (with the failure) when it
  // fails, the page is not active or it is deactivated during the exchange.
  bool UpdateData(bool save_and_validate, std::string* failure = nullptr);

 private:
  struct MessageEntry {
    int id;
    Notification notification;
    std::function<void()> handler;
  };
  void dispatch_notification(int id, Notification notification);
  // A reference to the page for the length of a call that runs the container's code: the
  // container may drop its last reference there, and the page then goes when the call is done.
  [[nodiscard]] ComPtr<IPropertyPage> keep_alive() { return ComPtr<IPropertyPage>::share(this); }

  Guid class_id_;
  DialogTemplate template_;
  std::string caption_;
  std::vector<ComPtr<IDispatch>> objects_;
  // Shared with the exchange passes running on it, which outlive a Deactivate in their middle.
  std::shared_ptr<DialogModel> dialog_;
  std::vector<MessageEntry> message_map_;
};

// ---- Bindings --------------------------------------------------------------------------------
// DDX_ moves a value between an item and the page's member; DDP_ between the member and a
// property of the edited controls, by name. On a fill DDP_ reads the property into the member
// before DDX_ shows it; on save DDX_ reads the item into the member and DDP_ records the write.

void DDX_Control(DataExchange& dx, int id, DialogItem& item);
void DDX_Text(DataExchange& dx, int id, std::string& member);
// An item whose text is not an integer fails the exchange.
void DDX_Text(DataExchange& dx, int id, std::int32_t& member);
void DDX_Check(DataExchange& dx, int id, bool& member);
void DDX_CBIndex(DataExchange& dx, int id, std::int32_t& member);

void DDP_Text(DataExchange& dx, int id, std::string& member, std::string_view property);
void DDP_Text(DataExchange& dx, int id, std::int32_t& member, std::string_view property);
void DDP_Check(DataExchange& dx, int id, bool& member, std::string_view property);
// Writes the recorded properties whose items changed, to every edited control, in order.
void DDP_PostProcessing(DataExchange& dx);

}  // namespace platform::com
