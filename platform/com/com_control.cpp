/*
 * Implements the control base's interfaces over a little per-control state. The dispatch map
 * answers name lookups and Invoke, and DoPropExchange serves reset, load and save alike. The sink
 * list feeds BoundPropertyChanged and FireEvent, and the site shows the property frame and runs
 * modal dialogs. Entry points that can run the container's code take a keep_alive reference first,
 * most bodies run inside guarded, and the virtual hooks near the end give the defaults a control
 * class overrides.
 */
#include "platform/com/com_control.h"

#include "platform/com/guarded.h"

namespace platform::com {

ComControl::ComControl() = default;
ComControl::~ComControl() = default;

// ---- Dispatch
// ------------------------------------------------------------------------------------

HRESULT ComControl::GetTypeInfoCount(unsigned* count) noexcept {
  if (!count) return E_POINTER;
  *count = type_info_count();
  return S_OK;
}

HRESULT ComControl::GetTypeInfo(unsigned index, std::uint32_t locale, ITypeInfo** info) noexcept {
  if (!info) return E_POINTER;
  *info = nullptr;
  // Only index 0 exists, and only when the control declares type information.
  if (index != 0 || type_info_count() == 0) return DISP_E_BADINDEX;
  return guarded([&] {
    ComPtr<ITypeLib> library;
    // The default GetTypeLib answers E_NOTIMPL, which goes straight back to the caller.
    HRESULT status = GetTypeLib(locale, library.put());
    if (failed(status)) return status;
    return library->GetTypeInfoOfGuid(dispatch_interface_, info);
  });
}

HRESULT ComControl::GetIDsOfNames(std::string_view name, DispId* id) noexcept {
  if (!id) return E_POINTER;
  const DispatchMember* member = dispatch_map_.find(name);
  *id = member ? member->id : DISPID_UNKNOWN;
  return member ? S_OK : DISP_E_UNKNOWNNAME;
}

HRESULT ComControl::GetNameOfID(DispId id, std::string* name) noexcept {
  if (!name) return E_POINTER;
  return guarded([&] {
    const DispatchMember* member = dispatch_map_.find(id);
    if (!member) return DISP_E_MEMBERNOTFOUND;
    *name = member->name;
    return S_OK;
  });
}

HRESULT ComControl::Invoke(DispId id, InvokeKind kind, std::span<const Variant> arguments,
                           Variant* result) noexcept {
  // A member's handler may fire events or notify sinks; this reference keeps the control alive
  // until Invoke returns.
  const auto held = keep_alive();
  return guarded([&] { return dispatch_map_.invoke(id, kind, arguments, result); });
}

// ---- Persistence
// ---------------------------------------------------------------------------------

HRESULT ComControl::GetClassID(Guid* id) noexcept {
  if (!id) return E_POINTER;
  *id = class_id();
  return S_OK;
}

HRESULT ComControl::InitNew() noexcept {
  const auto held = keep_alive();  // the handlers the reset runs notify the container
  return guarded([&] {
    OnResetState();
    // A freshly reset control counts as unmodified, whatever the reset's handlers set.
    SetModifiedFlag(false);
    return S_OK;
  });
}

HRESULT ComControl::Load(IPropertyBag* bag) noexcept {
  if (!bag) return E_POINTER;
  const auto held = keep_alive();  // the bag's reads and the handlers' notifications
  return guarded([&] {
    PropExchange px = PropExchange::loading(*bag);
    DoPropExchange(px);
    SetModifiedFlag(false);
    // The exchange gathers the status of its reads. The flag is cleared even when a read failed,
    // and that status is what Load returns.
    return px.status();
  });
}

HRESULT ComControl::Save(IPropertyBag* bag, bool clear_dirty) noexcept {
  if (!bag) return E_POINTER;
  const auto held = keep_alive();  // the bag's writes and the handlers' notifications
  return guarded([&] {
    PropExchange px = PropExchange::saving(*bag);
    DoPropExchange(px);
    // The flag stays set when the caller asks to keep it or when a write failed, so a failed save
    // still reads as dirty.
    if (clear_dirty && succeeded(px.status())) SetModifiedFlag(false);
    return px.status();
  });
}

HRESULT ComControl::IsDirty() noexcept {
  return modified_ ? S_OK : S_FALSE;
}

void ComControl::DoPropExchange(PropExchange& px) {
  std::int32_t width = extent_.width;
  std::int32_t height = extent_.height;
  PX_Long(px, "_ExtentX", width, width);
  PX_Long(px, "_ExtentY", height, height);
  // The extent changes only while loading, only when the stored size differs, and only if
  // OnSetExtent accepts it. Both properties default to the current extent.
  if (px.IsLoading() && Size{width, height} != extent_ && OnSetExtent(Size{width, height})) {
    extent_ = Size{width, height};
  }
}

void ComControl::OnResetState() {
  PropExchange px = PropExchange::resetting();
  DoPropExchange(px);
}

// ---- Sinks
// ---------------------------------------------------------------------------------------

HRESULT ComControl::Advise(const Guid& sink_interface, IUnknown* sink,
                           std::uint32_t* cookie) noexcept {
  if (!sink || !cookie) return E_POINTER;
  // Only property-change and event sinks are accepted; any other interface id fails before the
  // sink is touched.
  if (sink_interface != IPropertyNotifySink::iid && sink_interface != IEventSink::iid) {
    return E_NOINTERFACE;
  }
  const auto held = keep_alive();  // the sink's QueryInterface is the container's code
  return guarded([&] {
    ComPtr<IUnknown> answered;
    // What is stored is the sink's own answer for that interface, which holds its own reference
    // and is what for_each_sink later casts.
    HRESULT status = sink->QueryInterface(sink_interface, answered.put_void());
    if (failed(status)) return status;
    *cookie = next_cookie_++;
    sinks_.push_back(Sink{*cookie, sink_interface, std::move(answered)});
    return S_OK;
  });
}

HRESULT ComControl::Unadvise(std::uint32_t cookie) noexcept {
  const auto held = keep_alive();
  for (auto it = sinks_.begin(); it != sinks_.end(); ++it) {
    if (it->cookie == cookie) {
      // The sink's last release may run the container's code, which may advise or unadvise:
      // the entry leaves the list first and the sink goes after it.
      const ComPtr<IUnknown> leaving = std::move(it->sink);
      sinks_.erase(it);
      return S_OK;
    }
  }
  // A cookie no entry holds, one already unadvised included, is refused.
  return E_INVALIDARG;
}

template <typename SinkInterface, typename Call>
void ComControl::for_each_sink(Call call) {
  // A sink may unadvise while it is told: work on a copy.
  std::vector<Sink> current = sinks_;
  for (const Sink& entry : current) {
    // The stored pointer came from QueryInterface for `kind`, so the cast gives the interface the
    // sink answered with.
    if (entry.kind == SinkInterface::iid) call(static_cast<SinkInterface*>(entry.sink.get()));
  }
}

void ComControl::BoundPropertyChanged(DispId id) {
  for_each_sink<IPropertyNotifySink>([id](IPropertyNotifySink* sink) { sink->OnChanged(id); });
}

void ComControl::FireEvent(DispId id, std::string_view name, std::span<const Variant> arguments) {
  for_each_sink<IEventSink>([&](IEventSink* sink) { sink->OnEvent(id, name, arguments); });
}

// ---- Object
// --------------------------------------------------------------------------------------

HRESULT ComControl::SetClientSite(IControlSite* site) noexcept {
  const auto held = keep_alive();  // the old site's last release is the container's code
  site_ = ComPtr<IControlSite>::share(site);
  return S_OK;
}

HRESULT ComControl::GetMiscStatus(std::uint32_t* status) noexcept {
  if (!status) return E_POINTER;
  *status = misc_status();
  return S_OK;
}

HRESULT ComControl::GetUserTypeName(std::string* name) noexcept {
  if (!name) return E_POINTER;
  return guarded([&] {
    *name = user_type_name();
    return S_OK;
  });
}

HRESULT ComControl::GetExtent(Size* extent) noexcept {
  if (!extent) return E_POINTER;
  *extent = extent_;
  return S_OK;
}

HRESULT ComControl::SetExtent(const Size& extent) noexcept {
  return guarded([&] {
    // A refused extent leaves extent_ unchanged and reports E_FAIL.
    if (!OnSetExtent(extent)) return E_FAIL;
    extent_ = extent;
    return S_OK;
  });
}

HRESULT ComControl::CreateControlWindow(Size* window) noexcept {
  if (!window) return E_POINTER;
  return guarded([&] {
    // The window starts at the current extent; PreCreateWindow may change its size or refuse it.
    WindowCreation creation{extent_.width, extent_.height};
    if (!PreCreateWindow(creation)) return E_FAIL;
    *window = Size{creation.cx, creation.cy};
    return S_OK;
  });
}

HRESULT ComControl::EnumVerbs(std::vector<Verb>* verbs) noexcept {
  if (!verbs) return E_POINTER;
  return guarded([&] {
    verbs->clear();
    for (const VerbEntry& entry : verbs_) verbs->push_back(entry.verb);
    return S_OK;
  });
}

HRESULT ComControl::DoVerb(std::int32_t verb) noexcept {
  const auto held = keep_alive();  // a verb may show the pages or a dialog through the site
  return guarded([&] {
    // Properties is answered before the list. add_verb numbers from 0 upward, so no listed verb
    // carries its number.
    if (verb == OLEIVERB_PROPERTIES) {
      OnProperties();
      return S_OK;
    }
    for (const VerbEntry& entry : verbs_) {
      if (entry.verb.number == verb) {
        entry.handler();
        return S_OK;
      }
    }
    // No listed verb has that number.
    return E_NOTIMPL;
  });
}

HRESULT ComControl::Draw(Canvas& canvas, const Rect& bounds) noexcept {
  return guarded([&] {
    // The whole bounds go in as the invalid area, so the control draws all of itself on each Draw.
    OnDraw(canvas, bounds, bounds);
    return S_OK;
  });
}

HRESULT ComControl::GetPages(std::vector<Guid>* pages) noexcept {
  if (!pages) return E_POINTER;
  return guarded([&] {
    unsigned count = 0;
    const Guid* ids = GetPropPageIDs(count);
    // With the default count of 0 the pointer is null and the range empty, so `pages` comes back
    // empty.
    pages->assign(ids, ids + count);
    return S_OK;
  });
}

void ComControl::OnDraw(Canvas&, const Rect&, const Rect&) {}

// The default accepts every extent.
bool ComControl::OnSetExtent(const Size&) {
  return true;
}

bool ComControl::PreCreateWindow(WindowCreation&) {
  return true;
}

const Guid* ComControl::GetPropPageIDs(unsigned& count) {
  count = 0;
  return nullptr;
}

HRESULT ComControl::GetTypeLib(std::uint32_t, ITypeLib** library) {
  if (library) *library = nullptr;
  return E_NOTIMPL;
}

void ComControl::OnEdit() {
  // Edit only records that the control is active in its user interface.
  ui_active_ = true;
}

void ComControl::OnProperties() {
  // Held: the container may give the control another site, or none, while its frame is shown.
  if (const ComPtr<IControlSite> site = site_) site->ShowPropertyFrame();
}

void ComControl::InitializeIIDs(const Guid& dispatch_interface, const Guid& event_interface) {
  dispatch_interface_ = dispatch_interface;
  event_interface_ = event_interface;
}

void ComControl::add_verb(std::string name, std::function<void()> handler) {
  // The number is the count of verbs so far: the first verb added is 0, the second 1.
  Verb verb{static_cast<std::int32_t>(verbs_.size()), std::move(name)};
  verbs_.push_back(VerbEntry{std::move(verb), std::move(handler)});
}

int ComControl::RunModalDialog(DialogModel& dialog) {
  // Held, as for the property frame: the dialog runs the container's code.
  const ComPtr<IControlSite> site = site_;
  if (!site) return -1;
  int result = -1;
  // A failed call on the site answers -1, the same as having no site.
  if (failed(site->RunModalDialog(dialog, &result))) return -1;
  return result;
}

}  // namespace platform::com
