/*
 * Builds the control's two property pages, Options and Settings. Each page is made by its static
 * create(), loads its dialog template and caption from the module's resources by id, and binds
 * each field twice in DoDataExchange: a DDP_ call naming the control property the member maps to,
 * then a DDX_ call tying the same member to its dialog item, closed by DDP_PostProcessing. The
 * Options page also attaches four items as DialogItem handles. Its two handlers use them to keep
 * the list-open and list-close boxes and the default list state consistent with "Allow &multiple
 * select"; OnInitDialog applies that rule once to the loaded values.
 */
#include "controls/contactra/contactra_prop_pages.h"

#include "controls/contactra/contactra_enums.h"
#include "controls/contactra/contactra_ids.h"
#include "controls/contactra/contactra_resources.h"
#include "controls/template/module_definition.h"

namespace controls::contactra {

namespace com = platform::com;

// ---- Options -----------------------------------------------------------------------------------

CContactraPropPage* CContactraPropPage::create() {
  // The caller owns the reference the new page starts with.
  return new CContactraPropPage();
}

CContactraPropPage::CContactraPropPage()
    : PropertyPage(CLSID_ContactraPropPage, control_template::LoadPageDialog(kOptionsPageDialog),
                   control_template::LoadString(kOptionsPageCaptionString)) {
  // Handlers are wired here, so they fire only for notifications from the open dialog; the state
  // the page first shows is set by OnInitDialog, not by these.
  on_notification(options_item::DefaultListState, com::Notification::selection_changed,
                  [this] { OnDefaultListStateSelChange(); });
  on_notification(options_item::MultipleSelect, com::Notification::clicked,
                  [this] { OnMultipleSelectClicked(); });
}

CContactraPropPage::~CContactraPropPage() = default;

// The four DDX_Control calls attach the handles that the notification handlers read and set; each
// handler touches at least one of them.
void CContactraPropPage::DoDataExchange(com::DataExchange& dx) {
  com::DDX_Control(dx, options_item::EnableListClose, enable_list_close_check_);
  com::DDX_Control(dx, options_item::EnableListOpen, enable_list_open_check_);
  com::DDX_Control(dx, options_item::MultipleSelect, multiple_select_check_);
  com::DDX_Control(dx, options_item::DefaultListState, default_list_state_list_);
  // Every property is bound DDP-then-DDX with the control's property name as the string.
  com::DDP_Check(dx, options_item::DrawBitmaps, m_drawBitmaps, "DrawBitmaps");
  com::DDX_Check(dx, options_item::DrawBitmaps, m_drawBitmaps);
  // Bound under this spelling; the control's name lookup ignores case.
  com::DDP_Check(dx, options_item::UpdateFrequentlyUsedOnClose, m_updateFrequentlyUsedOnClose,
                 "UpdateFrequentlyUsedOnclose");
  com::DDX_Check(dx, options_item::UpdateFrequentlyUsedOnClose, m_updateFrequentlyUsedOnClose);
  com::DDP_Check(dx, options_item::UpdateFrequentlyUsedOnExit, m_updateFrequentlyUsedOnExit,
                 "UpdateFrequentlyUsedOnExit");
  com::DDX_Check(dx, options_item::UpdateFrequentlyUsedOnExit, m_updateFrequentlyUsedOnExit);
  com::DDP_Check(dx, options_item::GenericList, m_genericList, "GenericList");
  com::DDX_Check(dx, options_item::GenericList, m_genericList);
  com::DDP_Check(dx, options_item::EnableListClose, m_enableListClose, "EnableListClose");
  com::DDX_Check(dx, options_item::EnableListClose, m_enableListClose);
  com::DDP_Check(dx, options_item::EnableListOpen, m_enableListOpen, "EnableListOpen");
  com::DDX_Check(dx, options_item::EnableListOpen, m_enableListOpen);
  com::DDP_Check(dx, options_item::MultipleSelect, m_multipleSelect, "MultipleSelect");
  com::DDX_Check(dx, options_item::MultipleSelect, m_multipleSelect);
  com::DDP_Check(dx, options_item::StartWithAddDialog, m_startWithAddDialog, "StartWithAddDialog");
  com::DDX_Check(dx, options_item::StartWithAddDialog, m_startWithAddDialog);
  com::DDP_Check(dx, options_item::UseSavedPosition, m_useSavedPosition, "UseSavedPosition");
  com::DDX_Check(dx, options_item::UseSavedPosition, m_useSavedPosition);
  // DDX_CBIndex stores the drop-down's zero-based index, so the list order must equal the
  // enumeration values: "Closed" 0 = DEFAULT_CLOSED, "Open" 1 = DEFAULT_OPEN, "Default" 2 =
  // DEFAULT_AT_START. The same holds for TargetType, where "None", "BC:", "CC:", "To" are
  // TARGET_NONE to TARGET_TO (0 to 3).
  com::DDP_Text(dx, options_item::DefaultListState, m_defaultListState, "DefaultListState");
  com::DDX_CBIndex(dx, options_item::DefaultListState, m_defaultListState);
  com::DDP_Text(dx, options_item::TargetType, m_targetType, "TargetType");
  com::DDX_CBIndex(dx, options_item::TargetType, m_targetType);
  // Comes after every binding so that it covers them all.
  com::DDP_PostProcessing(dx);
}

// The base start runs first so the checkboxes already show the loaded values; the click handler
// then greys or enables the list boxes to match them.
bool CContactraPropPage::OnInitDialog() {
  PropertyPage::OnInitDialog();
  OnMultipleSelectClicked();
  return false;
}

// Only index 1 (DEFAULT_OPEN) acts. Choosing Open checks multiple select and enables both list
// checkboxes, the same state the checked branch of OnMultipleSelectClicked leaves. Choosing Closed
// or Default changes nothing.
void CContactraPropPage::OnDefaultListStateSelChange() {
  if (default_list_state_list_.GetCurSel() != DEFAULT_OPEN) return;
  multiple_select_check_.SetCheck(1);
  enable_list_open_check_.EnableWindow(true);
  enable_list_close_check_.EnableWindow(true);
}

// Checked: both list checkboxes become usable. Unchecked: both are cleared and greyed, and the
// default list state is forced to index 2 ("Default"). For example, unchecking it while "Open" is
// chosen leaves "Default" chosen with both boxes empty and disabled.
void CContactraPropPage::OnMultipleSelectClicked() {
  if (multiple_select_check_.GetCheck()) {
    enable_list_open_check_.EnableWindow(true);
    enable_list_close_check_.EnableWindow(true);
    return;
  }
  enable_list_open_check_.SetCheck(0);
  enable_list_close_check_.SetCheck(0);
  enable_list_open_check_.EnableWindow(false);
  enable_list_close_check_.EnableWindow(false);
  default_list_state_list_.SetCurSel(DEFAULT_AT_START);
}

// ---- Settings ----------------------------------------------------------------------------------

OvSettPpg* OvSettPpg::create() {
  return new OvSettPpg();
}

// The Settings page wires no notifications; all of its behaviour is in the bindings.
OvSettPpg::OvSettPpg()
    : PropertyPage(CLSID_OvSettPpg, control_template::LoadPageDialog(kSettingsPageDialog),
                   control_template::LoadString(kSettingsPageCaptionString)) {}

OvSettPpg::~OvSettPpg() = default;

// Text fields use DDP_Text/DDX_Text and checkboxes DDP_Check/DDX_Check; each pair names the
// control property of the same spelling.
void OvSettPpg::DoDataExchange(com::DataExchange& dx) {
  com::DDP_Text(dx, settings_item::CloseButtonText, m_closeButtonText, "CloseButtonText");
  com::DDX_Text(dx, settings_item::CloseButtonText, m_closeButtonText);
  com::DDP_Text(dx, settings_item::DialButtonText, m_dialButtonText, "DialButtonText");
  com::DDX_Text(dx, settings_item::DialButtonText, m_dialButtonText);
  com::DDP_Text(dx, settings_item::DialogCaption, m_dialogCaption, "DialogCaption");
  com::DDX_Text(dx, settings_item::DialogCaption, m_dialogCaption);
  com::DDP_Check(dx, settings_item::DismissOnDial, m_dismissOnDial, "DismissOnDial");
  com::DDX_Check(dx, settings_item::DismissOnDial, m_dismissOnDial);
  com::DDP_Check(dx, settings_item::DismissOnMail, m_dismissOnMail, "DismissOnMail");
  com::DDX_Check(dx, settings_item::DismissOnMail, m_dismissOnMail);
  com::DDP_Text(dx, settings_item::ExitButtonText, m_exitButtonText, "ExitButtonText");
  com::DDX_Text(dx, settings_item::ExitButtonText, m_exitButtonText);
  com::DDP_Text(dx, settings_item::MailButtonText, m_mailButtonText, "MailButtonText");
  com::DDX_Text(dx, settings_item::MailButtonText, m_mailButtonText);
  com::DDP_Check(dx, settings_item::ShowCloseButton, m_showCloseButton, "ShowCloseButton");
  com::DDX_Check(dx, settings_item::ShowCloseButton, m_showCloseButton);
  com::DDP_Check(dx, settings_item::ShowExitButton, m_showExitButton, "ShowExitButton");
  com::DDX_Check(dx, settings_item::ShowExitButton, m_showExitButton);
  com::DDP_Text(dx, settings_item::AddressBookName, m_addressBookName, "AddressBookName");
  com::DDX_Text(dx, settings_item::AddressBookName, m_addressBookName);
  com::DDP_PostProcessing(dx);
}

}  // namespace controls::contactra
