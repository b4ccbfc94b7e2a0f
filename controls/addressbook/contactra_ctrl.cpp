/*
 * Drives an address-book engine loaded from a separate library: the control resolves the engine's
 * entry points, builds a request structure and two button records, and keeps them in step with its
 * option properties. Construction builds the dispatch map, sets up the request and the buttons so
 * the engine's button callbacks lead back to this control as events, and then binds the engine;
 * the control counts as ready only when the library loaded, every entry point was found and
 * initialisation succeeded. Each change handler writes its property into a flag bit, the target or
 * a text pointer of the request or a button, then marks the control modified and calls
 * BoundPropertyChanged. Loading and saving run each property's handler right after its exchange,
 * so stored values reach the request by the same path as a set. Text holding a zero byte is
 * refused both when a property is put and when it is loaded.
 */
#include "controls/addressbook/contactra_ctrl.h"

#include <span>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "controls/addressbook/contactra_ids.h"
#include "controls/addressbook/contactra_tables.h"

namespace controls::contactra {

namespace com = platform::com;

namespace {

// Version 1.0 of the persisted format: major in the high half, minor in the low half.
constexpr std::uint32_t kPersistedVersion = 0x00010000;
// Miscellaneous status bits reported for the control through contactra_control_values.
constexpr std::uint32_t kContactraMiscStatus =
    com::OLEMISC_SETCLIENTSITEFIRST | com::OLEMISC_INVISIBLEATRUNTIME | com::OLEMISC_INSIDEOUT |
    com::OLEMISC_CANTLINKINSIDE | com::OLEMISC_RECOMPOSEONRESIZE;
// Pins the combined bits, so a change to any of the five constants fails to compile here.
static_assert(kContactraMiscStatus == 0x20491);

// Casts whatever GetEngineProcAddress returns to the slot's function-pointer type without checking
// it; all_entry_points_found later tests every slot against null.
template <typename Entry>
Entry entry_point(EngineModule module, const char* name) {
  return reinterpret_cast<Entry>(GetEngineProcAddress(module, name));
}

// A loaded text holding a zero byte would reach the engine cut short at it: the load refuses it
// with E_INVALIDARG, and the property keeps what the stored data lacking it would have given.
void refuse_zero_byte(com::PropExchange& px, std::string& value, std::string_view fallback) {
  // Only a loaded value containing '\0' is replaced; on saving, or with no zero byte, nothing
  // changes. Example: loaded "Cl\0ose" with fallback "Close" becomes "Close", and E_INVALIDARG is
  // noted on the exchange.
  if (!px.IsLoading() || value.find('\0') == std::string::npos) return;
  value = fallback;
  px.note_failure(com::E_INVALIDARG);
}

// The fallback is the default, which is what PX_String gives when the stored data lacks the
// property.
void exchange_text(com::PropExchange& px, std::string_view name, std::string& value,
                   std::string_view default_value) {
  com::PX_String(px, name, value, default_value);
  refuse_zero_byte(px, value, default_value);
}

// Without a default: a refused text leaves the value as it was before the exchange.
void exchange_text(com::PropExchange& px, std::string_view name, std::string& value) {
  // The copy has to be taken first, because a load makes PX_String overwrite value.
  const std::string before = value;
  com::PX_String(px, name, value);
  refuse_zero_byte(px, value, before);
}

}  // namespace

// Identity and interfaces handed to ControlTemplate; the two property pages are listed in this
// order.
control_template::ControlValues contactra_control_values() {
  control_template::ControlValues values;
  values.class_id = CLSID_ContactraCtrl;
  values.dispatch_interface = DIID__DContactra;
  values.event_interface = DIID__DContactraEvents;
  values.misc_status = kContactraMiscStatus;
  values.type_library = LIBID_ContactraLib;
  values.property_pages = {CLSID_ContactraPropPage, CLSID_OvSettPpg};
  return values;
}

CContactraCtrl* CContactraCtrl::create() {
  return new CContactraCtrl();
}

// The request and both button records are value-initialised before any field is set. Each button
// gets this control as its context so the static callbacks can reach it, and the request points at
// the member buttons, which live as long as the control. m_bEngineReady is cleared before
// bind_engine, so a failed bind leaves the control not ready.
CContactraCtrl::CContactraCtrl() : ControlTemplate(contactra_control_values()) {
  build_dispatch_map();
  m_request = ABRequest{};
  m_mailButton = ABButtonInfo{};
  m_dialButton = ABButtonInfo{};
  m_request.dwFlags |= engine::kABFlagAlways;
  m_request.dwVersion = engine::kABInterfaceVersion;
  m_dialButton.pContext = this;
  m_mailButton.pContext = this;
  m_dialButton.pfnCallback = &CContactraCtrl::DialCallback;
  m_mailButton.pfnCallback = &CContactraCtrl::MailCallback;
  m_request.pDialButton = &m_dialButton;
  m_request.pMailButton = &m_mailButton;
  m_bEngineReady = false;
  m_addressCount = 0;
  bind_engine();
}

// Each failure returns early with m_bEngineReady still false. The library handle is kept even if a
// later step fails, and the destructor passes it to FreeEngineLibrary. A zero return from the
// initialise entry point counts as failure. RefreshAddressBooks runs only once the engine is
// ready.
void CContactraCtrl::bind_engine() {
  m_engineLoad = LoadEngineLibrary(GetEngineLibraryPath());
  if (!m_engineLoad) return;
  look_up_entry_points();
  if (!all_entry_points_found()) return;
  if (m_pfnABInitialize(0, engine::kABInterfaceVersion, 0) == 0) return;
  m_bEngineReady = true;
  RefreshAddressBooks();
}

void CContactraCtrl::look_up_entry_points() {
  // Each member by the name at its position in the table; every name is looked up, also after
  // one was missing.
  static_assert(std::tuple_size_v<decltype(entry_point_slots())> ==
                std::size(engine::kEntryPointNames));
  // A comma fold runs left to right, so position advances once per slot and the nth slot gets the
  // nth name; the static_assert makes a slot without a name fail to compile.
  std::size_t position = 0;
  std::apply(
      [&](auto&... slot) {
        ((slot = entry_point<std::remove_reference_t<decltype(slot)>>(
              m_engineLoad, engine::kEntryPointNames[position++])),
         ...);
      },
      entry_point_slots());
}

bool CContactraCtrl::all_entry_points_found() {
  // The && fold is true only when no slot is null.
  return std::apply([](auto... entry) { return ((entry != nullptr) && ...); }, entry_point_slots());
}

CContactraCtrl::~CContactraCtrl() {
  // Only a ready engine is handed back its book, reply and book list and then deinitialised, in
  // that order.
  if (m_bEngineReady) {
    // Everything the engine handed out goes back while the engine is still initialised.
    close_open_book();
    free_reply();
    free_book_list();
    m_pfnABDeinitialize();
  }
  // This control's own load: another control's may name a different file.
  FreeEngineLibrary(m_engineLoad);
}

com::HRESULT CContactraCtrl::Invoke(com::DispId id, com::InvokeKind kind,
                                    std::span<const com::Variant> arguments,
                                    com::Variant* result) noexcept {
  // The container's handlers run inside Execute and may drop the last reference: the control
  // then goes when this call is done, not under it.
  const auto keep_alive = com::ComPtr<CContactraCtrl>::share(this);
  // A text put holding a zero byte is refused before the template stores it, so neither the member
  // nor its change handler is touched.
  if (kind == com::InvokeKind::property_put && arguments.size() == 1 &&
      holds_zero_byte_text(id, arguments[0])) {
    return com::E_INVALIDARG;
  }
  return ControlTemplate::Invoke(id, kind, arguments, result);
}

// True only for a property member of text type whose argument converts to text containing '\0';
// unknown ids, methods, other types and failed conversions give false and go on to
// ControlTemplate::Invoke.
bool CContactraCtrl::holds_zero_byte_text(com::DispId id, const com::Variant& value) const {
  const com::DispatchMember* member = dispatch_map().find(id);
  if (!member || member->kind != com::MemberKind::property ||
      member->type != com::VariantType::text) {
    return false;
  }
  std::string text;
  return com::succeeded(com::to_text(value, &text)) && text.find('\0') != std::string::npos;
}

// The context is the pointer stored in the constructor; the engine's second argument is not used.
void CContactraCtrl::DialCallback(void* context, std::uint32_t) {
  if (!context) return;
  try {
    static_cast<CContactraCtrl*>(context)->FireEvent(event_dispid::Dial, "Dial");
  } catch (...) {
    // Nothing may pass back into the engine.
  }
}

void CContactraCtrl::MailCallback(void* context, std::uint32_t) {
  if (!context) return;
  try {
    static_cast<CContactraCtrl*>(context)->FireEvent(event_dispid::Mail, "Mail");
  } catch (...) {
    // Nothing may pass back into the engine.
  }
}

// ---- Dispatch map ------------------------------------------------------------------------------

void CContactraCtrl::build_dispatch_map() {
  com::DispatchTable& map = dispatch_map();
  // Binds a dispatch id and name to a member and to the handler to run after that member is set.
  const auto property = [&map](com::DispId id, const char* name, auto& member, auto handler) {
    map.add(com::member_property(id, name, member, handler));
  };
  property(dispid::DefaultListState, "DefaultListState", m_defaultListState,
           [this] { OnDefaultListStateChanged(); });
  property(dispid::MultipleSelect, "MultipleSelect", m_multipleSelect,
           [this] { OnMultipleSelectChanged(); });
  property(dispid::DrawBitmaps, "DrawBitmaps", m_drawBitmaps, [this] { OnDrawBitmapsChanged(); });
  property(dispid::EnableListClose, "EnableListClose", m_enableListClose,
           [this] { OnEnableListCloseChanged(); });
  property(dispid::GenericList, "GenericList", m_genericList, [this] { OnGenericListChanged(); });
  property(dispid::ShowCloseButton, "ShowCloseButton", m_showCloseButton,
           [this] { OnShowCloseButtonChanged(); });
  property(dispid::ShowExitButton, "ShowExitButton", m_showExitButton,
           [this] { OnShowExitButtonChanged(); });
  property(dispid::StartWithAddDialog, "StartWithAddDialog", m_startWithAddDialog,
           [this] { OnStartWithAddDialogChanged(); });
  property(dispid::UseSavedPosition, "UseSavedPosition", m_useSavedPosition,
           [this] { OnUseSavedPositionChanged(); });
  property(dispid::UpdateFrequentlyUsedOnClose, "UpdateFrequentlyUsedOnClose",
           m_updateFrequentlyUsedOnClose, [this] { OnUpdateFrequentlyUsedOnCloseChanged(); });
  property(dispid::UpdateFrequentlyUsedOnExit, "UpdateFrequentlyUsedOnExit",
           m_updateFrequentlyUsedOnExit, [this] { OnUpdateFrequentlyUsedOnExitChanged(); });
  property(dispid::EnableListOpen, "EnableListOpen", m_enableListOpen,
           [this] { OnEnableListOpenChanged(); });
  property(dispid::TargetType, "TargetType", m_targetType, [this] { OnTargetTypeChanged(); });
  property(dispid::DialogCaption, "DialogCaption", m_dialogCaption,
           [this] { OnDialogCaptionChanged(); });
  property(dispid::CloseButtonText, "CloseButtonText", m_closeButtonText,
           [this] { OnCloseButtonTextChanged(); });
  property(dispid::DismissOnMail, "DismissOnMail", m_dismissOnMail,
           [this] { OnDismissOnMailChanged(); });
  property(dispid::DismissOnDial, "DismissOnDial", m_dismissOnDial,
           [this] { OnDismissOnDialChanged(); });
  property(dispid::DialButtonText, "DialButtonText", m_dialButtonText,
           [this] { OnDialButtonTextChanged(); });
  property(dispid::MailButtonText, "MailButtonText", m_mailButtonText,
           [this] { OnMailButtonTextChanged(); });
  property(dispid::ExitButtonText, "ExitButtonText", m_exitButtonText,
           [this] { OnExitButtonTextChanged(); });
  property(dispid::CurrentAddressIndex, "CurrentAddressIndex", m_currentAddressIndex,
           [this] { OnCurrentAddressIndexChanged(); });
  property(dispid::AddressBookName, "AddressBookName", m_addressBookName,
           [this] { OnAddressBookNameChanged(); });
  property(dispid::AddressBookCount, "AddressBookCount", m_addressBookCount,
           [this] { OnAddressBookCountChanged(); });
  property(dispid::CurrentAddressBookIndex, "CurrentAddressBookIndex", m_currentAddressBookIndex,
           [this] { OnCurrentAddressBookIndexChanged(); });
  // AddressCount has no backing member in the map: reads and writes go through GetAddressCount and
  // SetAddressCount.
  map.add(com::function_property(
      dispid::AddressCount, "AddressCount", com::VariantType::integer,
      [this] { return com::Variant(GetAddressCount()); },
      [this](const com::Variant& value) { SetAddressCount(value.integer()); }));

  // Argument types of the three field getters: one integer field tag, read as arguments[0].
  const std::vector<com::VariantType> field_tag{com::VariantType::integer};
  map.add(com::method(dispid::GetBoolFieldData, "GetBoolFieldData", com::VariantType::boolean,
                      field_tag, [this](std::span<const com::Variant> arguments) {
                        return com::Variant(GetBoolFieldData(arguments[0].integer()));
                      }));
  map.add(com::method(dispid::GetStringFieldData, "GetStringFieldData", com::VariantType::text,
                      field_tag, [this](std::span<const com::Variant> arguments) {
                        return com::Variant(GetStringFieldData(arguments[0].integer()));
                      }));
  map.add(com::method(dispid::GetLongFieldData, "GetLongFieldData", com::VariantType::integer,
                      field_tag, [this](std::span<const com::Variant> arguments) {
                        return com::Variant(GetLongFieldData(arguments[0].integer()));
                      }));
  map.add(com::method(dispid::OpenDatabase, "OpenDatabase", com::VariantType::boolean,
                      [this] { return com::Variant(OpenDatabase()); }));
  map.add(com::method(dispid::CloseDatabase, "CloseDatabase", com::VariantType::empty, [this] {
    CloseDatabase();
    return com::Variant();
  }));
  map.add(com::method(dispid::Execute, "Execute", com::VariantType::boolean,
                      [this] { return com::Variant(Execute()); }));
  // The about box entry comes from ControlTemplate.
  map.add(about_box_member());
}

// ---- Change handlers of the option properties --------------------------------------------------

void CContactraCtrl::closing_pair(com::DispId id) {
  // Every change handler ends here with its own id, after the request has been updated.
  SetModifiedFlag(true);
  BoundPropertyChanged(id);
}

// bit may hold several bits, as in OnDefaultListStateChanged, which clears both list bits in one
// call.
void CContactraCtrl::set_flag(std::uint32_t bit, bool on) {
  if (on) {
    m_request.dwFlags |= bit;
  } else {
    m_request.dwFlags &= ~bit;
  }
}

void CContactraCtrl::OnDefaultListStateChanged() {
  // Example: DEFAULT_OPEN sets kABFlagListOpen, clears kABFlagListClosed and forces MultipleSelect
  // on through its handler; DEFAULT_AT_START clears both list bits.
  switch (m_defaultListState) {
    case DEFAULT_CLOSED:
      set_flag(engine::kABFlagListOpen, false);
      set_flag(engine::kABFlagListClosed, true);
      break;
    case DEFAULT_OPEN:
      set_flag(engine::kABFlagListOpen, true);
      set_flag(engine::kABFlagListClosed, false);
      m_multipleSelect = true;
      OnMultipleSelectChanged();
      break;
    case DEFAULT_AT_START:
      set_flag(engine::kABFlagListOpen | engine::kABFlagListClosed, false);
      break;
    default:
      break;  // the flag word stays as it was
  }
  closing_pair(dispid::DefaultListState);
}

void CContactraCtrl::OnMultipleSelectChanged() {
  // Turning multiple select off also forces list open and list close off. Their handlers, given
  // false, do not call back here, so the chain stops.
  if (m_multipleSelect) {
    set_flag(engine::kABFlagMultipleSelect, true);
  } else {
    m_enableListOpen = false;
    m_enableListClose = false;
    set_flag(engine::kABFlagMultipleSelect, false);
    OnEnableListOpenChanged();
    OnEnableListCloseChanged();
  }
  closing_pair(dispid::MultipleSelect);
}

void CContactraCtrl::OnEnableListOpenChanged() {
  // List open needs multiple select, so it is forced on as well. OnMultipleSelectChanged with true
  // only sets a flag, so the two handlers do not recurse.
  if (m_enableListOpen) {
    set_flag(engine::kABFlagEnableListOpen, true);
    m_multipleSelect = true;
    OnMultipleSelectChanged();
  } else {
    set_flag(engine::kABFlagEnableListOpen, false);
  }
  closing_pair(dispid::EnableListOpen);
}

void CContactraCtrl::OnDrawBitmapsChanged() {
  set_flag(engine::kABFlagDrawBitmaps, m_drawBitmaps);
  closing_pair(dispid::DrawBitmaps);
}

void CContactraCtrl::OnEnableListCloseChanged() {
  set_flag(engine::kABFlagEnableListClose, m_enableListClose);
  closing_pair(dispid::EnableListClose);
}

void CContactraCtrl::OnGenericListChanged() {
  set_flag(engine::kABFlagGenericList, m_genericList);
  closing_pair(dispid::GenericList);
}

void CContactraCtrl::OnShowCloseButtonChanged() {
  set_flag(engine::kABFlagShowCloseButton, m_showCloseButton);
  closing_pair(dispid::ShowCloseButton);
}

void CContactraCtrl::OnShowExitButtonChanged() {
  set_flag(engine::kABFlagShowExitButton, m_showExitButton);
  closing_pair(dispid::ShowExitButton);
}

void CContactraCtrl::OnStartWithAddDialogChanged() {
  set_flag(engine::kABFlagStartWithAddDialog, m_startWithAddDialog);
  closing_pair(dispid::StartWithAddDialog);
}

void CContactraCtrl::OnUseSavedPositionChanged() {
  set_flag(engine::kABFlagUseSavedPosition, m_useSavedPosition);
  closing_pair(dispid::UseSavedPosition);
}

void CContactraCtrl::OnUpdateFrequentlyUsedOnCloseChanged() {
  set_flag(engine::kABFlagFrequentOnClose, m_updateFrequentlyUsedOnClose);
  closing_pair(dispid::UpdateFrequentlyUsedOnClose);
}

// The flag is set while the property is false.
void CContactraCtrl::OnUpdateFrequentlyUsedOnExitChanged() {
  // The one inverted bit: set while the property is FALSE.
  set_flag(engine::kABFlagNoFrequentOnExit, !m_updateFrequentlyUsedOnExit);
  closing_pair(dispid::UpdateFrequentlyUsedOnExit);
}

void CContactraCtrl::OnTargetTypeChanged() {
  // The request takes the property's value as a 32-bit number.
  m_request.dwTarget = static_cast<std::uint32_t>(m_targetType);
  closing_pair(dispid::TargetType);
}

void CContactraCtrl::OnDialogCaptionChanged() {
  // The request keeps a pointer into m_dialogCaption, so this handler must run after every change
  // to the string; the pointers set in the other text handlers work the same way.
  m_request.pszCaption = m_dialogCaption.c_str();
  closing_pair(dispid::DialogCaption);
}

void CContactraCtrl::OnCloseButtonTextChanged() {
  m_request.pszCloseText = m_closeButtonText.c_str();
  closing_pair(dispid::CloseButtonText);
}

void CContactraCtrl::OnDismissOnMailChanged() {
  // The button record takes 1 or 0, not the bool itself.
  m_mailButton.bDismiss = m_dismissOnMail ? 1 : 0;
  closing_pair(dispid::DismissOnMail);
}

void CContactraCtrl::OnDismissOnDialChanged() {
  m_dialButton.bDismiss = m_dismissOnDial ? 1 : 0;
  closing_pair(dispid::DismissOnDial);
}

void CContactraCtrl::OnDialButtonTextChanged() {
  m_dialButton.pszText = m_dialButtonText.c_str();
  closing_pair(dispid::DialButtonText);
}

void CContactraCtrl::OnMailButtonTextChanged() {
  m_mailButton.pszText = m_mailButtonText.c_str();
  closing_pair(dispid::MailButtonText);
}

void CContactraCtrl::OnExitButtonTextChanged() {
  m_request.pszExitText = m_exitButtonText.c_str();
  closing_pair(dispid::ExitButtonText);
}

// ---- Persistence -------------------------------------------------------------------------------

void CContactraCtrl::DoPropExchange(com::PropExchange& px) {
  // kPersistedVersion is 1.0: major 1 in the high half, minor 0 in the low half.
  com::ExchangeVersion(px, loaded_version(), kPersistedVersion, true);
  // The base class's properties are exchanged before this control's own.
  ComControl::DoPropExchange(px);
  // Each property's handler runs right after its exchange, whichever way the exchange goes.
  com::PX_Bool(px, "DrawBitmaps", m_drawBitmaps, true);
  OnDrawBitmapsChanged();
  com::PX_Bool(px, "MultipleSelect", m_multipleSelect, false);
  OnMultipleSelectChanged();
  com::PX_Bool(px, "UpdateFrequentlyUsedOnClose", m_updateFrequentlyUsedOnClose, true);
  OnUpdateFrequentlyUsedOnCloseChanged();
  com::PX_Bool(px, "UpdateFrequentlyUsedOnExit", m_updateFrequentlyUsedOnExit, true);
  OnUpdateFrequentlyUsedOnExitChanged();
  // The list options come after MultipleSelect: loading MultipleSelect false clears them, then
  // their stored values are loaded, and a stored EnableListOpen true turns multiple select back
  // on.
  com::PX_Bool(px, "EnableListClose", m_enableListClose, false);
  OnEnableListCloseChanged();
  com::PX_Bool(px, "EnableListOpen", m_enableListOpen, false);
  OnEnableListOpenChanged();
  com::PX_Bool(px, "GenericList", m_genericList, true);
  OnGenericListChanged();
  com::PX_Bool(px, "ShowCloseButton", m_showCloseButton, true);
  OnShowCloseButtonChanged();
  com::PX_Bool(px, "ShowExitButton", m_showExitButton, true);
  OnShowExitButtonChanged();
  com::PX_Bool(px, "StartWithAddDialog", m_startWithAddDialog, false);
  OnStartWithAddDialogChanged();
  com::PX_Bool(px, "UseSavedPosition", m_useSavedPosition, true);
  OnUseSavedPositionChanged();
  com::PX_Bool(px, "DismissOnDial", m_dismissOnDial, true);
  OnDismissOnDialChanged();
  com::PX_Bool(px, "DismissOnMail", m_dismissOnMail, true);
  OnDismissOnMailChanged();
  // DefaultListState comes after the booleans, so DEFAULT_OPEN forces multiple select on whatever
  // value was stored for it.
  com::PX_Long(px, "DefaultListState", m_defaultListState, DEFAULT_AT_START);
  OnDefaultListStateChanged();
  com::PX_Long(px, "TargetType", m_targetType, TARGET_TO);
  OnTargetTypeChanged();
  exchange_text(px, "DialogCaption", m_dialogCaption, "Orvanta Address Book");
  OnDialogCaptionChanged();
  exchange_text(px, "CloseButtonText", m_closeButtonText, "Close");
  OnCloseButtonTextChanged();
  exchange_text(px, "ExitButtonText", m_exitButtonText, "OK");
  OnExitButtonTextChanged();
  exchange_text(px, "MailButtonText", m_mailButtonText, "Mail...");
  OnMailButtonTextChanged();
  exchange_text(px, "DialButtonText", m_dialButtonText, "Dial...");
  OnDialButtonTextChanged();
  // Without a default, a refused load keeps the book name the control had before the exchange.
  exchange_text(px, "AddressBookName", m_addressBookName);
  OnAddressBookNameChanged();
}

}  // namespace controls::contactra
