// The base of every control: dispatch through the control's dispatch map, persistence through
// its DoPropExchange, the modified flag, change notifications and events to the container's
// sinks, the container's site, extent and verbs. A control class supplies its map, its exchange
// and the values the container asks for.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/com/control_object.h"
#include "platform/com/dispatch_table.h"
#include "platform/com/events.h"
#include "platform/com/module_state.h"
#include "platform/com/persistence.h"
#include "platform/com/property_exchange.h"
#include "platform/com/type_library.h"

namespace platform::com {

// The window the container makes for a control: its size in pixels.
struct WindowCreation {
  int cx = 0;
  int cy = 0;
};

class ComControl : public ComObject<ComControl, IDispatch, IPersistPropertyBag, IConnectionPoints,
                                    IControlObject, ISpecifyPropertyPages>,
                   private ModuleObjectCount {
 public:
  ComControl(const ComControl&) = delete;
  ComControl& operator=(const ComControl&) = delete;

  // IDispatch
  HRESULT GetTypeInfoCount(unsigned* count) noexcept override;
  HRESULT GetTypeInfo(unsigned index, std::uint32_t locale, ITypeInfo** info) noexcept override;
  HRESULT GetIDsOfNames(std::string_view name, DispId* id) noexcept override;
  HRESULT GetNameOfID(DispId id, std::string* name) noexcept override;
  HRESULT Invoke(DispId id, InvokeKind kind, std::span<const Variant> arguments,
                 Variant* result) noexcept override;

  // IPersistPropertyBag
  HRESULT GetClassID(Guid* class_id) noexcept override;
  HRESULT InitNew() noexcept override;
  HRESULT Load(IPropertyBag* bag) noexcept override;
  HRESULT Save(IPropertyBag* bag, bool clear_dirty) noexcept override;
  HRESULT IsDirty() noexcept override;

  // IConnectionPoints
  HRESULT Advise(const Guid& sink_interface, IUnknown* sink,
                 std::uint32_t* cookie) noexcept override;
  HRESULT Unadvise(std::uint32_t cookie) noexcept override;

  // IControlObject
  HRESULT SetClientSite(IControlSite* site) noexcept override;
  HRESULT GetMiscStatus(std::uint32_t* status) noexcept override;
  HRESULT GetUserTypeName(std::string* name) noexcept override;
  HRESULT GetExtent(Size* extent) noexcept override;
  HRESULT SetExtent(const Size& extent) noexcept override;
  HRESULT CreateControlWindow(Size* window) noexcept override;
  HRESULT EnumVerbs(std::vector<Verb>* verbs) noexcept override;
  HRESULT DoVerb(std::int32_t verb) noexcept override;
  HRESULT Draw(Canvas& canvas, const Rect& bounds) noexcept override;

  // ISpecifyPropertyPages
  HRESULT GetPages(std::vector<Guid>* pages) noexcept override;

  // The framework's services, public so that tests and the control's own helpers reach them.
  void SetModifiedFlag(bool modified = true) { modified_ = modified; }
  bool IsModified() const { return modified_; }
  // Tells every property-change sink that the property changed.
  void BoundPropertyChanged(DispId id);
  // Sends an event of the control's event interface to every event sink.
  void FireEvent(DispId id, std::string_view name, std::span<const Variant> arguments = {});

  const DispatchTable& dispatch_map() const { return dispatch_map_; }
  IControlSite* client_site() const { return site_.get(); }
  Size extent() const { return extent_; }
  bool ui_active() const { return ui_active_; }

 protected:
  ComControl();
  virtual ~ComControl();
  friend ComObject;  // deletes the control with its last reference

  // What a control class gives.
  virtual Guid class_id() const = 0;
  virtual std::string user_type_name() const = 0;
  virtual std::uint32_t misc_status() const { return 0; }
  // The exchange of the control's persisted state; the base exchanges the framework's own state
  // (the extent) and a control's exchange calls it where its format puts it.
  virtual void DoPropExchange(PropExchange& px);
  // Takes every property back to its default: the control's exchange with a reset.
  virtual void OnResetState();
  virtual void OnDraw(Canvas& canvas, const Rect& bounds, const Rect& invalid);
  // False refuses the extent.
  virtual bool OnSetExtent(const Size& extent);
  virtual bool PreCreateWindow(WindowCreation& creation);
  // The property pages' class ids and their count.
  virtual const Guid* GetPropPageIDs(unsigned& count);
  virtual unsigned type_info_count() const { return 0; }
  virtual HRESULT GetTypeLib(std::uint32_t locale, ITypeLib** library);

  // The verbs: Edit activates the control, Properties shows its pages through the site.
  virtual void OnEdit();
  virtual void OnProperties();

  DispatchTable& dispatch_map() { return dispatch_map_; }
  // The ids of the control's dispatch and event interfaces, as its type library states them.
  void InitializeIIDs(const Guid& dispatch_interface, const Guid& event_interface);
  void SetInitialSize(int width, int height) { extent_ = Size{width, height}; }
  // Adds a verb to the control's message map, numbered in the order added from 0 on.
  void add_verb(std::string name, std::function<void()> handler);
  // The version that the last exchange read (for ExchangeVersion).
  std::uint32_t& loaded_version() { return loaded_version_; }
  // Runs a dialog modally through the container's site; -1 when there is no site.
  int RunModalDialog(DialogModel& dialog);
  // A reference to the control for the length of a call that runs the container's code (a
  // notification, an event, a dialog, a bag's read or write): a container may drop its last
  // reference there, and the control then goes when the call is done, not under it. Every entry
  // point of the framework that can call out holds one; a control's own calls out of reach of
  // those entry points take one here too.
  [[nodiscard]] ComPtr<IDispatch> keep_alive() { return ComPtr<IDispatch>::share(this); }

 private:
  struct Sink {
    std::uint32_t cookie = 0;
    Guid kind;
    ComPtr<IUnknown> sink;
  };
  struct VerbEntry {
    Verb verb;
    std::function<void()> handler;
  };

  template <typename SinkInterface, typename Call>
  void for_each_sink(Call call);

  DispatchTable dispatch_map_;
  std::vector<Sink> sinks_;
  std::uint32_t next_cookie_ = 1;
  std::vector<VerbEntry> verbs_;
  ComPtr<IControlSite> site_;
  Guid dispatch_interface_;
  Guid event_interface_;
  Size extent_;
  std::uint32_t loaded_version_ = 0;
  bool modified_ = false;
  bool ui_active_ = false;
};

}  // namespace platform::com
