/*
 * Runs the control's "General" property page. Click handlers for the three mode radios and the
 * Boolean check box are registered in the constructor. DoDataExchange ties each member to both a
 * dialog item and a named control property. OnInitDialog picks the mode to open in from whichever
 * value was loaded. A mode handler enables and focuses its own value item, blanks and disables the
 * other two, and sets or clears all three radio checks itself.
 */
#include "controls/registry/hivelor_prop_page.h"

#include "controls/registry/hivelor_ids.h"
#include "controls/template/module_definition.h"

namespace controls::hivelor {

namespace com = platform::com;

CHivelorPropPage* CHivelorPropPage::create() {
  return new CHivelorPropPage();
}

CHivelorPropPage::CHivelorPropPage()
    : PropertyPage(CLSID_HivelorPropPage, control_template::LoadPageDialog(kPageDialog),
                   control_template::LoadString(kPageCaptionString)) {
  on_notification(page_item::BooleanMode, com::Notification::clicked, [this] { OnBooleanMode(); });
  on_notification(page_item::StringMode, com::Notification::clicked, [this] { OnStringMode(); });
  on_notification(page_item::WordMode, com::Notification::clicked, [this] { OnWordMode(); });
  // The check box's own click only rewrites its caption, TRUE when checked and FALSE otherwise.
  on_notification(page_item::Boolean, com::Notification::clicked, [this] { OnBooleanCheck(); });
}

CHivelorPropPage::~CHivelorPropPage() = default;

void CHivelorPropPage::DoDataExchange(com::DataExchange& dx) {
  // Items are bound to their DialogItem members first, so the mode handlers always have live items
  // to work on.
  com::DDX_Control(dx, page_item::WordMode, m_wordRadio);
  com::DDX_Control(dx, page_item::StringMode, m_stringRadio);
  com::DDX_Control(dx, page_item::BooleanMode, m_booleanRadio);
  com::DDX_Control(dx, page_item::Word, m_wordBox);
  com::DDX_Control(dx, page_item::String, m_stringBox);
  com::DDX_Control(dx, page_item::Boolean, m_booleanCheck);
  // For each value a DDP_ call links the member to the control property of the same name and
  // precedes the DDX_ call that moves it to or from the dialog; DDP_PostProcessing ends the pass.
  com::DDP_Text(dx, page_item::Item, m_item, "Item");
  com::DDX_Text(dx, page_item::Item, m_item);
  com::DDP_Text(dx, page_item::SubKey, m_subKey, "SubKey");
  com::DDX_Text(dx, page_item::SubKey, m_subKey);
  com::DDP_Text(dx, page_item::RootKey, m_rootKey, "RootKey");
  // RootKey moves as the combo box's selected index, so index 0 is HKEY_CLASSES_ROOT and the
  // member's initial -1 means nothing is selected.
  com::DDX_CBIndex(dx, page_item::RootKey, m_rootKey);
  com::DDP_Check(dx, page_item::Boolean, m_boolean, "Boolean");
  com::DDX_Check(dx, page_item::Boolean, m_boolean);
  com::DDP_Text(dx, page_item::String, m_string, "String");
  com::DDX_Text(dx, page_item::String, m_string);
  com::DDP_Text(dx, page_item::Word, m_word, "Word");
  com::DDX_Text(dx, page_item::Word, m_word);
  com::DDP_PostProcessing(dx);
}

bool CHivelorPropPage::OnInitDialog() {
  PropertyPage::OnInitDialog();
  // Priority order: a non-empty String selects String mode, else a non-zero Word selects Word
  // mode, else Boolean mode; an empty String with Word 0 ends in Boolean mode.
  if (!m_string.empty()) {
    OnStringMode();
  } else if (m_word != 0) {
    OnWordMode();
  } else {
    OnBooleanMode();
    // OnBooleanMode does not touch the check state, so the caption is synced here to the loaded
    // Boolean.
    OnBooleanCheck();
  }
  // Returns false because the chosen mode handler has already placed the focus.
  return false;
}

void CHivelorPropPage::OnStringMode() {
  m_stringBox.EnableWindow(true);
  m_stringBox.SetFocus();
  // Setting the unused items to "0" and "FALSE" means a later exchange stores a zero Word and a
  // false Boolean.
  m_wordBox.SetWindowText("0");
  m_wordBox.EnableWindow(false);
  m_booleanCheck.SetWindowText("FALSE");
  m_booleanCheck.SetCheck(0);
  m_booleanCheck.EnableWindow(false);
  m_stringRadio.SetCheck(1);
  m_wordRadio.SetCheck(0);
  m_booleanRadio.SetCheck(0);
}

void CHivelorPropPage::OnBooleanMode() {
  m_booleanCheck.EnableWindow(true);
  m_booleanCheck.SetFocus();
  // Clearing the String box makes the next exchange store an empty String.
  m_stringBox.SetWindowText("");
  m_stringBox.EnableWindow(false);
  m_wordBox.SetWindowText("0");
  m_wordBox.EnableWindow(false);
  m_booleanRadio.SetCheck(1);
  m_stringRadio.SetCheck(0);
  m_wordRadio.SetCheck(0);
}

void CHivelorPropPage::OnWordMode() {
  m_wordBox.EnableWindow(true);
  m_wordBox.SetFocus();
  m_stringBox.SetWindowText("");
  m_stringBox.EnableWindow(false);
  m_booleanCheck.SetWindowText("FALSE");
  m_booleanCheck.SetCheck(0);
  m_booleanCheck.EnableWindow(false);
  m_wordRadio.SetCheck(1);
  m_stringRadio.SetCheck(0);
  m_booleanRadio.SetCheck(0);
}

void CHivelorPropPage::OnBooleanCheck() {
  m_booleanCheck.SetWindowText(m_booleanCheck.GetCheck() ? "TRUE" : "FALSE");
}

}  // namespace controls::hivelor
