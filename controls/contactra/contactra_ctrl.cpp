/*
 * Implements the address book control on top of the control template and an engine loaded at run
 * time. The constructor fills the template's values, builds the dispatch map from the property
 * table and a few methods, and ties the engine request to this object's two button records. It
 * then loads the engine and resolves its entry points. Each property's change handler turns the
 * property into request flag bits, text pointers or button fields, then marks the control modified
 * and notifies the container. Invoke refuses text puts that hold a zero byte, and the destructor
 * hands engine resources back before unloading the library.
 */
#include "controls/contactra/contactra_ctrl.h"

#include <span>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "controls/contactra/contactra_dispids.h"
#include "controls/contactra/contactra_enums.h"
#include "controls/contactra/contactra_ids.h"

namespace controls::contactra {

namespace com = platform::com;

namespace {

// Version 1.0 of the persisted format: major in the high half, minor in the low half.
constexpr std::uint32_t kPersistedVersion = 0x00010000;
constexpr std::uint32_t kContactraMiscStatus =
    com::OLEMISC_SETCLIENTSITEFIRST | com::OLEMISC_INVISIBLEATRUNTIME | com::OLEMISC_INSIDEOUT |
    com::OLEMISC_CANTLINKINSIDE | com::OLEMISC_RECOMPOSEONRESIZE;
// The assertion pins the combined bits, so a change to any of the five flag constants shows at
// compile time.
static_assert(kContactraMiscStatus == 0x20491);

// Casts the engine's raw address for the name to the slot's own function pointer type; a missing
// name yields a null pointer of that type.
template <typename Entry>
Entry entry_point(EngineModule module, const char* name) {
  return reinterpret_cast<Entry>(GetEngineProcAddress(module, name));
}

}  // namespace

// Gives the control template the class, interface, type library and misc status ids, plus the two
// property page class ids in page order.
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

// The dispatch map is built before the engine is bound. The request and button records are zeroed
// first, so only the bits and pointers set below are live.
CContactraCtrl::CContactraCtrl() : ControlTemplate(contactra_control_values()) {
  build_dispatch_map();
  m_request = ABRequest{};
  mail_button_ = ABButtonInfo{};
  dial_button_ = ABButtonInfo{};
  m_request.dwFlags |= engine::kABFlagAlways;
  m_request.dwVersion = engine::kABInterfaceVersion;
  // The static callbacks get no object of their own: they recover this control from the record's
  // context.
  dial_button_.pContext = this;
  mail_button_.pContext = this;
  dial_button_.pfnCallback = &CContactraCtrl::DialCallback;
  mail_button_.pfnCallback = &CContactraCtrl::MailCallback;
  // The request holds addresses of this object's own members, so they stay valid only as long as
  // this object lives.
  m_request.pDialButton = &dial_button_;
  m_request.pMailButton = &mail_button_;
  m_bEngineReady = false;
  m_addressCount = 0;
  // Runs last, so a bound engine sees a request that is already filled in.
  bind_engine();
}

// Each failed step returns with m_bEngineReady still false, and the control goes on without an
// engine. A load that succeeded stays in engine_load_ for the destructor, even if a later step
// fails.
void CContactraCtrl::bind_engine() {
  engine_load_ = LoadEngineLibrary(GetEngineLibraryPath());
  if (!engine_load_) return;
  look_up_entry_points();
  if (!all_entry_points_found()) return;
  // A zero result from the engine's initialisation is treated as failure.
  if (m_pfnABInitialize(0, engine::kABInterfaceVersion, 0) == 0) return;
  m_bEngineReady = true;
  RefreshAddressBooks();
}

void CContactraCtrl::look_up_entry_points() {
  // Each member by the name at its position in the table; every name is looked up, also after
  // one was missing.
  static_assert(std::tuple_size_v<decltype(entry_point_slots())> ==
                std::size(engine::kEntryPointNames));
  std::size_t position = 0;
  // The comma fold runs left to right, so position++ pairs slot i with kEntryPointNames[i]. With
  // eleven slots, position ends at 11.
  std::apply(
      [&](auto&... slot) {
        ((slot = entry_point<std::remove_reference_t<decltype(slot)>>(
              engine_load_, engine::kEntryPointNames[position++])),
         ...);
      },
      entry_point_slots());
}

bool CContactraCtrl::all_entry_points_found() {
  // The && fold stops at the first null slot.
  return std::apply([](auto... entry) { return ((entry != nullptr) && ...); }, entry_point_slots());
}

CContactraCtrl::~CContactraCtrl() {
  // Only an initialised engine is asked to take back its objects and deinitialise. Without it,
  // only the library load is released.
  if (m_bEngineReady) {
    // Everything the engine handed out goes back while the engine is still initialised.
    close_open_book();
    free_reply();
    free_book_list();
    m_pfnABDeinitialize();
  }
  // This control's own load: another control's may name a different file.
  FreeEngineLibrary(engine_load_);
}

com::HRESULT CContactraCtrl::Invoke(com::DispId id, com::InvokeKind kind,
                                    std::span<const com::Variant> arguments,
                                    com::Variant* result) noexcept {
  // Only a put with exactly one argument is checked; reads, method calls and other argument counts
  // go straight to the base dispatch.
  if (kind == com::InvokeKind::property_put && arguments.size() == 1 &&
      holds_zero_byte_text(id, arguments[0])) {
    return com::E_INVALIDARG;
  }
  return ControlTemplate::Invoke(id, kind, arguments, result);
}

// Returns false for unknown ids, for methods and for non-text properties. A value that fails to
// convert to text also gives false, so the base Invoke reports that failure. For example,
// "Clo\0se" converts and contains '\0', so it is refused.
bool CContactraCtrl::holds_zero_byte_text(com::DispId id, const com::Variant& value) const {
  const com::DispatchMember* member = dispatch_map().find(id);
  if (!member || member->kind != com::MemberKind::property ||
      member->type != com::VariantType::text) {
    return false;
  }
  std::string text;
  return com::succeeded(com::to_text(value, &text)) && text.find('\0') != std::string::npos;
}

// The second argument is ignored. A null context does nothing, because it names no control to fire
// on.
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

// ---- Property table ----------------------------------------------------------------------------

std::span<const ContactraProperty> CContactraCtrl::property_table() {
  using control_template::AfterExchange;
  using control_template::IntegerAccessors;
  using control_template::NoDefault;
  using control_template::notify_by;
  using C = CContactraCtrl;
  constexpr AfterExchange notify = AfterExchange::notify;
  constexpr AfterExchange quiet = AfterExchange::quiet;
  // Built once, as a constant. The last column is used only by OnFlagChanged and
  // OnInvertedFlagChanged, which set or clear that bit. In the UpdateFrequentlyUsedOnExit row,
  // TRUE clears kABFlagNoFrequentOnExit and FALSE sets it.
  static constexpr ContactraProperty table[] = {
      // id, name, member, library type, default, saved at, after exchange, handler, flag bit
      {dispid::DefaultListState, "DefaultListState", &C::m_defaultListState, "enumListState",
       DEFAULT_AT_START, 14, notify, &notify_by<&C::OnDefaultListStateChanged, C>},
      {dispid::MultipleSelect, "MultipleSelect", &C::m_multipleSelect, "VARIANT_BOOL", false, 2,
       notify, &notify_by<&C::OnMultipleSelectChanged, C>},
      {dispid::DrawBitmaps, "DrawBitmaps", &C::m_drawBitmaps, "VARIANT_BOOL", true, 1, notify,
       &C::OnFlagChanged, engine::kABFlagDrawBitmaps},
      {dispid::EnableListClose, "EnableListClose", &C::m_enableListClose, "VARIANT_BOOL", false, 5,
       notify, &C::OnFlagChanged, engine::kABFlagEnableListClose},
      {dispid::GenericList, "GenericList", &C::m_genericList, "VARIANT_BOOL", true, 7, notify,
       &C::OnFlagChanged, engine::kABFlagGenericList},
      {dispid::ShowCloseButton, "ShowCloseButton", &C::m_showCloseButton, "VARIANT_BOOL", true, 8,
       notify, &C::OnFlagChanged, engine::kABFlagShowCloseButton},
      {dispid::ShowExitButton, "ShowExitButton", &C::m_showExitButton, "VARIANT_BOOL", true, 9,
       notify, &C::OnFlagChanged, engine::kABFlagShowExitButton},
      {dispid::StartWithAddDialog, "StartWithAddDialog", &C::m_startWithAddDialog, "VARIANT_BOOL",
       false, 10, notify, &C::OnFlagChanged, engine::kABFlagStartWithAddDialog},
      {dispid::UseSavedPosition, "UseSavedPosition", &C::m_useSavedPosition, "VARIANT_BOOL", true,
       11, notify, &C::OnFlagChanged, engine::kABFlagUseSavedPosition},
      {dispid::UpdateFrequentlyUsedOnClose, "UpdateFrequentlyUsedOnClose",
       &C::m_updateFrequentlyUsedOnClose, "VARIANT_BOOL", true, 3, notify, &C::OnFlagChanged,
       engine::kABFlagFrequentOnClose},
      {dispid::UpdateFrequentlyUsedOnExit, "UpdateFrequentlyUsedOnExit",
       &C::m_updateFrequentlyUsedOnExit, "VARIANT_BOOL", true, 4, notify, &C::OnInvertedFlagChanged,
       engine::kABFlagNoFrequentOnExit},
      {dispid::EnableListOpen, "EnableListOpen", &C::m_enableListOpen, "VARIANT_BOOL", false, 6,
       notify, &notify_by<&C::OnEnableListOpenChanged, C>},
      {dispid::TargetType, "TargetType", &C::m_targetType, "enumTarget", TARGET_TO, 15, notify,
       &notify_by<&C::OnTargetTypeChanged, C>},
      {dispid::DialogCaption, "DialogCaption", &C::m_dialogCaption, "BSTR",
       std::string_view("Orvanta Address Book"), 16, notify,
       &notify_by<&C::OnDialogCaptionChanged, C>},
      {dispid::CloseButtonText, "CloseButtonText", &C::m_closeButtonText, "BSTR",
       std::string_view("Close"), 17, notify, &notify_by<&C::OnCloseButtonTextChanged, C>},
      {dispid::DismissOnMail, "DismissOnMail", &C::m_dismissOnMail, "VARIANT_BOOL", true, 13,
       notify, &notify_by<&C::OnDismissOnMailChanged, C>},
      {dispid::DismissOnDial, "DismissOnDial", &C::m_dismissOnDial, "VARIANT_BOOL", true, 12,
       notify, &notify_by<&C::OnDismissOnDialChanged, C>},
      {dispid::DialButtonText, "DialButtonText", &C::m_dialButtonText, "BSTR",
       std::string_view("Dial..."), 20, notify, &notify_by<&C::OnDialButtonTextChanged, C>},
      {dispid::MailButtonText, "MailButtonText", &C::m_mailButtonText, "BSTR",
       std::string_view("Mail..."), 19, notify, &notify_by<&C::OnMailButtonTextChanged, C>},
      {dispid::ExitButtonText, "ExitButtonText", &C::m_exitButtonText, "BSTR",
       std::string_view("OK"), 18, notify, &notify_by<&C::OnExitButtonTextChanged, C>},
      {dispid::CurrentAddressIndex, "CurrentAddressIndex", &C::m_currentAddressIndex, "long",
       NoDefault{}, 0, quiet, &notify_by<&C::OnCurrentAddressIndexChanged, C>},
      {dispid::AddressCount, "AddressCount",
       IntegerAccessors<C>{&C::GetAddressCount, &C::SetAddressCount}, "long", NoDefault{}, 0,
       quiet},
      {dispid::AddressBookName, "AddressBookName", &C::m_addressBookName, "BSTR", NoDefault{}, 21,
       notify, &notify_by<&C::OnAddressBookNameChanged, C>},
      {dispid::AddressBookCount, "AddressBookCount", &C::m_addressBookCount, "long", NoDefault{}, 0,
       quiet, &notify_by<&C::OnAddressBookCountChanged, C>},
      {dispid::CurrentAddressBookIndex, "CurrentAddressBookIndex", &C::m_currentAddressBookIndex,
       "long", NoDefault{}, 0, quiet, &notify_by<&C::OnCurrentAddressBookIndexChanged, C>},
  };
  // Keeps the row count in step with the 25 dispids, from 1 through 25.
  static_assert(std::size(table) == 25);
  static_assert(control_template::well_formed(table));
  return table;
}

// ---- Dispatch map ------------------------------------------------------------------------------

void CContactraCtrl::build_dispatch_map() {
  com::DispatchTable& map = dispatch_map();
  // Registers every table row as a property before the methods are added.
  control_template::add_properties(map, *this, property_table());

  // The three field getters each declare a single integer parameter, the field tag, which their
  // lambdas read as arguments[0].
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
  // CloseDatabase has no result, so an empty Variant is returned.
  map.add(com::method(dispid::CloseDatabase, "CloseDatabase", com::VariantType::empty, [this] {
    CloseDatabase();
    return com::Variant();
  }));
  map.add(com::method(dispid::Execute, "Execute", com::VariantType::boolean,
                      [this] { return com::Variant(Execute()); }));
  map.add(about_box_member());
}

// ---- Change handlers of the option properties --------------------------------------------------

void CContactraCtrl::closing_pair(com::DispId id) {
  // Every change handler ends here: the control is marked modified, and the container learns which
  // bound property changed.
  SetModifiedFlag(true);
  BoundPropertyChanged(id);
}

// Touches only the given bits of the request's flag word. For example, with flags 0b1011,
// set_flag(0b0010, false) gives 0b1001.
void CContactraCtrl::set_flag(std::uint32_t bit, bool on) {
  if (on) {
    m_request.dwFlags |= bit;
  } else {
    m_request.dwFlags &= ~bit;
  }
}

void CContactraCtrl::run_change_handler(com::DispId id) {
  // find_row's result is dereferenced without a check, so the id must be one of the table's rows.
  control_template::run_change_handler(*this, *control_template::find_row(property_table(), id));
}

void CContactraCtrl::OnFlagChanged(CContactraCtrl& control, const ContactraProperty& row) {
  // The row's member must hold a bool member pointer; std::get throws std::bad_variant_access for
  // any other alternative.
  control.set_flag(row.flag_bit, control.*std::get<bool CContactraCtrl::*>(row.member));
  control.closing_pair(row.id);
}

void CContactraCtrl::OnInvertedFlagChanged(CContactraCtrl& control, const ContactraProperty& row) {
  control.set_flag(row.flag_bit, !(control.*std::get<bool CContactraCtrl::*>(row.member)));
  control.closing_pair(row.id);
}

void CContactraCtrl::OnDefaultListStateChanged() {
  switch (m_defaultListState) {
    case DEFAULT_CLOSED:
      set_flag(engine::kABFlagListOpen, false);
      set_flag(engine::kABFlagListClosed, true);
      break;
    // An open list turns MultipleSelect on and runs its handler, which notifies MultipleSelect as
    // well as DefaultListState.
    case DEFAULT_OPEN:
      set_flag(engine::kABFlagListOpen, true);
      set_flag(engine::kABFlagListClosed, false);
      m_multipleSelect = true;
      OnMultipleSelectChanged();
      break;
    case DEFAULT_AT_START:
      // At start, both list bits are cleared, so neither the open nor the closed state is forced.
      set_flag(engine::kABFlagListOpen | engine::kABFlagListClosed, false);
      break;
    default:
      break;  // the flag word stays as it was
  }
  // Runs for every value, including those the switch ignores.
  closing_pair(dispid::DefaultListState);
}

void CContactraCtrl::OnMultipleSelectChanged() {
  if (m_multipleSelect) {
    set_flag(engine::kABFlagMultipleSelect, true);
  } else {
    // Turning multiple select off also turns off both list-enable properties and runs their
    // handlers. OnEnableListOpenChanged with false only clears its bit, so the two handlers never
    // loop.
    m_enableListOpen = false;
    m_enableListClose = false;
    set_flag(engine::kABFlagMultipleSelect, false);
    OnEnableListOpenChanged();
    run_change_handler(dispid::EnableListClose);
  }
  closing_pair(dispid::MultipleSelect);
}

void CContactraCtrl::OnEnableListOpenChanged() {
  if (m_enableListOpen) {
    set_flag(engine::kABFlagEnableListOpen, true);
    // Enabling the list forces MultipleSelect on. Its handler then takes the true branch and does
    // not call back here.
    m_multipleSelect = true;
    OnMultipleSelectChanged();
  } else {
    set_flag(engine::kABFlagEnableListOpen, false);
  }
  closing_pair(dispid::EnableListOpen);
}

void CContactraCtrl::OnTargetTypeChanged() {
  // The enum's numeric value goes into the request unchanged.
  m_request.dwTarget = static_cast<std::uint32_t>(m_targetType);
  closing_pair(dispid::TargetType);
}

void CContactraCtrl::OnDialogCaptionChanged() {
  // The request keeps a pointer into the member string, which the next change to that string can
  // invalidate. The handler runs again after each put or exchange to point it at the current text;
  // the other text handlers below do the same.
  m_request.pszCaption = m_dialogCaption.c_str();
  closing_pair(dispid::DialogCaption);
}

void CContactraCtrl::OnCloseButtonTextChanged() {
  m_request.pszCloseText = m_closeButtonText.c_str();
  closing_pair(dispid::CloseButtonText);
}

void CContactraCtrl::OnDismissOnMailChanged() {
  // The engine's dismiss field takes 1 or 0, not the bool itself.
  mail_button_.bDismiss = m_dismissOnMail ? 1 : 0;
  closing_pair(dispid::DismissOnMail);
}

void CContactraCtrl::OnDismissOnDialChanged() {
  dial_button_.bDismiss = m_dismissOnDial ? 1 : 0;
  closing_pair(dispid::DismissOnDial);
}

void CContactraCtrl::OnDialButtonTextChanged() {
  dial_button_.pszText = m_dialButtonText.c_str();
  closing_pair(dispid::DialButtonText);
}

void CContactraCtrl::OnMailButtonTextChanged() {
  mail_button_.pszText = m_mailButtonText.c_str();
  closing_pair(dispid::MailButtonText);
}

void CContactraCtrl::OnExitButtonTextChanged() {
  m_request.pszExitText = m_exitButtonText.c_str();
  closing_pair(dispid::ExitButtonText);
}

// ---- Persistence -------------------------------------------------------------------------------

void CContactraCtrl::DoPropExchange(com::PropExchange& px) {
  // The version goes through its exchange first, then the base control's state, then each table
  // property.
  com::ExchangeVersion(px, loaded_version(), kPersistedVersion, true);
  ComControl::DoPropExchange(px);
  // Each property's handler runs right after its exchange, whichever way the exchange goes. A
  // loaded text holding a zero byte would reach the engine cut short at it: it is refused.
  control_template::exchange_properties(px, *this, property_table(),
                                        control_template::ZeroByteText::refuse);
}

}  // namespace controls::contactra
