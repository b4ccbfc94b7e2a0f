#include "controls/addressbook/contactra_ctrl.h"

#include <span>
#include <vector>

#include "controls/addressbook/contactra_ids.h"
#include "controls/addressbook/contactra_tables.h"

namespace controls::contactra {

namespace com = platform::com;

namespace {

// Version 1.0 of the persisted format: major in the high half, minor in the low half.
constexpr std::uint32_t kPersistedVersion = 0x00010000;
constexpr std::uint32_t kContactraMiscStatus =
    com::OLEMISC_SETCLIENTSITEFIRST | com::OLEMISC_INVISIBLEATRUNTIME | com::OLEMISC_INSIDEOUT |
    com::OLEMISC_CANTLINKINSIDE | com::OLEMISC_RECOMPOSEONRESIZE;
static_assert(kContactraMiscStatus == 0x20491);

template <typename Entry>
Entry entry_point(EngineModule module, const char* name) {
  return reinterpret_cast<Entry>(GetEngineProcAddress(module, name));
}

}  // namespace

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

CContactraCtrl::CContactraCtrl() : TemplateControl(contactra_control_values()) {
  build_dispatch_map();
  SharedEngineState& shared = shared_engine_state();
  m_request = ABRequest{};
  shared.g_mailButton = ABButtonInfo{};
  shared.g_dialButton = ABButtonInfo{};
  m_request.dwFlags |= engine::kABFlagAlways;
  m_request.dwVersion = engine::kABInterfaceVersion;
  shared.g_dialButton.pContext = this;
  shared.g_mailButton.pContext = this;
  shared.g_dialButton.pfnCallback = &CContactraCtrl::DialCallback;
  shared.g_mailButton.pfnCallback = &CContactraCtrl::MailCallback;
  m_request.pDialButton = &shared.g_dialButton;
  m_request.pMailButton = &shared.g_mailButton;
  m_bEngineReady = false;
  m_addressCount = 0;
  shared.g_hEngineModule = nullptr;
  bind_engine();
}

void CContactraCtrl::bind_engine() {
  m_engineLoad = LoadEngineLibrary(GetEngineLibraryPath());
  shared_engine_state().g_hEngineModule = m_engineLoad;
  if (!m_engineLoad) return;
  look_up_entry_points();
  if (!all_entry_points_found()) return;
  if (m_pfnABInitialize(0, engine::kABInterfaceVersion, 0) == 0) return;
  m_bEngineReady = true;
  RefreshAddressBooks();
}

void CContactraCtrl::look_up_entry_points() {
  EngineModule module = m_engineLoad;
  m_pfnABDeinitialize = entry_point<PFN_ABDeinitialize>(module, "ABDeinitialize");
  m_pfnABInitialize = entry_point<PFN_ABInitialize>(module, "ABInitialize");
  m_pfnABInvokeAddressBook = entry_point<PFN_ABInvokeAddressBook>(module, "ABInvokeAddressBook");
  m_pfnABFreeFullReply = entry_point<PFN_ABFreeFullReply>(module, "ABFreeFullReply");
  m_pfnABGetABAccess = entry_point<PFN_ABGetABAccess>(module, "ABGetABAccess");
  m_pfnABGetRowFirst = entry_point<PFN_ABGetRowFirst>(module, "ABGetRowFirst");
  m_pfnABGetRowNext = entry_point<PFN_ABGetRowNext>(module, "ABGetRowNext");
  m_pfnABGetRowClose = entry_point<PFN_ABGetRowClose>(module, "ABGetRowClose");
  m_pfnABFreeABAccess = entry_point<PFN_ABFreeABAccess>(module, "ABFreeABAccess");
  m_pfnABGetAddrBooks = entry_point<PFN_ABGetAddrBooks>(module, "ABGetAddrBooks");
  m_pfnABFreeABIdentArray = entry_point<PFN_ABFreeABIdentArray>(module, "ABFreeABIdentArray");
}

bool CContactraCtrl::all_entry_points_found() const {
  return m_pfnABDeinitialize && m_pfnABInitialize && m_pfnABInvokeAddressBook &&
         m_pfnABFreeFullReply && m_pfnABGetABAccess && m_pfnABGetRowFirst && m_pfnABGetRowNext &&
         m_pfnABGetRowClose && m_pfnABFreeABAccess && m_pfnABGetAddrBooks &&
         m_pfnABFreeABIdentArray;
}

CContactraCtrl::~CContactraCtrl() {
  if (m_bEngineReady) {
    // A book still open is closed while the engine is still initialised.
    close_open_book();
    m_pfnABDeinitialize();
    if (m_request.pReply) m_pfnABFreeFullReply(m_request.pReply);
  }
  if (m_ppAddressBooks && m_pfnABFreeABIdentArray) {
    m_pfnABFreeABIdentArray(m_ppAddressBooks, m_listedBookCount);
  }
  release_shared_records();
  // This control's own load: another control's may name a different file.
  FreeEngineLibrary(m_engineLoad);
}

void CContactraCtrl::release_shared_records() {
  // The button records must not name a control that is gone, nor point to its texts: a press
  // then fires nothing until a living control's handlers fill them again.
  SharedEngineState& shared = shared_engine_state();
  for (ABButtonInfo* button : {&shared.g_dialButton, &shared.g_mailButton}) {
    if (button->pContext == this) button->pContext = nullptr;
  }
  if (shared.g_dialButton.pszText == m_dialButtonText.c_str())
    shared.g_dialButton.pszText = nullptr;
  if (shared.g_mailButton.pszText == m_mailButtonText.c_str())
    shared.g_mailButton.pszText = nullptr;
}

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
  map.add(com::function_property(
      dispid::AddressCount, "AddressCount", com::VariantType::integer,
      [this] { return com::Variant(GetAddressCount()); },
      [this](const com::Variant& value) { SetAddressCount(value.integer()); }));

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
  map.add(about_box_member());
}

// ---- Change handlers of the option properties --------------------------------------------------

void CContactraCtrl::closing_pair(com::DispId id) {
  SetModifiedFlag(true);
  BoundPropertyChanged(id);
}

void CContactraCtrl::set_flag(std::uint32_t bit, bool on) {
  if (on) {
    m_request.dwFlags |= bit;
  } else {
    m_request.dwFlags &= ~bit;
  }
}

void CContactraCtrl::OnDefaultListStateChanged() {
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

void CContactraCtrl::OnUpdateFrequentlyUsedOnExitChanged() {
  // The one inverted bit: set while the property is FALSE.
  set_flag(engine::kABFlagNoFrequentOnExit, !m_updateFrequentlyUsedOnExit);
  closing_pair(dispid::UpdateFrequentlyUsedOnExit);
}

void CContactraCtrl::OnTargetTypeChanged() {
  m_request.dwTarget = static_cast<std::uint32_t>(m_targetType);
  closing_pair(dispid::TargetType);
}

void CContactraCtrl::OnDialogCaptionChanged() {
  m_request.pszCaption = m_dialogCaption.c_str();
  closing_pair(dispid::DialogCaption);
}

void CContactraCtrl::OnCloseButtonTextChanged() {
  m_request.pszCloseText = m_closeButtonText.c_str();
  closing_pair(dispid::CloseButtonText);
}

void CContactraCtrl::OnDismissOnMailChanged() {
  shared_engine_state().g_mailButton.bDismiss = m_dismissOnMail ? 1 : 0;
  closing_pair(dispid::DismissOnMail);
}

void CContactraCtrl::OnDismissOnDialChanged() {
  shared_engine_state().g_dialButton.bDismiss = m_dismissOnDial ? 1 : 0;
  closing_pair(dispid::DismissOnDial);
}

void CContactraCtrl::OnDialButtonTextChanged() {
  shared_engine_state().g_dialButton.pszText = m_dialButtonText.c_str();
  closing_pair(dispid::DialButtonText);
}

void CContactraCtrl::OnMailButtonTextChanged() {
  shared_engine_state().g_mailButton.pszText = m_mailButtonText.c_str();
  closing_pair(dispid::MailButtonText);
}

void CContactraCtrl::OnExitButtonTextChanged() {
  m_request.pszExitText = m_exitButtonText.c_str();
  closing_pair(dispid::ExitButtonText);
}

// ---- Persistence -------------------------------------------------------------------------------

void CContactraCtrl::DoPropExchange(com::PropExchange& px) {
  com::ExchangeVersion(px, loaded_version(), kPersistedVersion, true);
  Control::DoPropExchange(px);
  // Each property's handler runs right after its exchange, whichever way the exchange goes.
  com::PX_Bool(px, "DrawBitmaps", m_drawBitmaps, true);
  OnDrawBitmapsChanged();
  com::PX_Bool(px, "MultipleSelect", m_multipleSelect, false);
  OnMultipleSelectChanged();
  com::PX_Bool(px, "UpdateFrequentlyUsedOnClose", m_updateFrequentlyUsedOnClose, true);
  OnUpdateFrequentlyUsedOnCloseChanged();
  com::PX_Bool(px, "UpdateFrequentlyUsedOnExit", m_updateFrequentlyUsedOnExit, true);
  OnUpdateFrequentlyUsedOnExitChanged();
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
  com::PX_Long(px, "DefaultListState", m_defaultListState, DEFAULT_AT_START);
  OnDefaultListStateChanged();
  com::PX_Long(px, "TargetType", m_targetType, TARGET_TO);
  OnTargetTypeChanged();
  com::PX_String(px, "DialogCaption", m_dialogCaption, "Orvanta Address Book");
  OnDialogCaptionChanged();
  com::PX_String(px, "CloseButtonText", m_closeButtonText, "Close");
  OnCloseButtonTextChanged();
  com::PX_String(px, "ExitButtonText", m_exitButtonText, "OK");
  OnExitButtonTextChanged();
  com::PX_String(px, "MailButtonText", m_mailButtonText, "Mail...");
  OnMailButtonTextChanged();
  com::PX_String(px, "DialButtonText", m_dialButtonText, "Dial...");
  OnDialButtonTextChanged();
  com::PX_String(px, "AddressBookName", m_addressBookName);
  OnAddressBookNameChanged();
}

}  // namespace controls::contactra
