/*
 * Runs the control's "General" property page. The constructor ties clicks on the three mode radios
 * and the Boolean check box to handlers. DoDataExchange moves Item, SubKey, RootKey, Boolean,
 * String and Word between the page's members, its dialog items and the control's named properties.
 * OnInitDialog then picks the starting mode from the loaded values. Each mode handler enables one
 * value item, resets the other two to their empty text and disables them, and sets all three radio
 * checks itself rather than leaving that to the dialog.
 */
#include "controls/hivelor/hivelor_prop_page.h"

#include "controls/hivelor/hivelor_ids.h"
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
  // A click on the check box only relabels it, keeping its caption TRUE or FALSE in step with its
  // check state.
  on_notification(page_item::Boolean, com::Notification::clicked, [this] { OnBooleanCheck(); });
}

CHivelorPropPage::~CHivelorPropPage() = default;

void CHivelorPropPage::DoDataExchange(com::DataExchange& dx) {
  // The six items are bound to their DialogItem members before any value moves, so the mode
  // handlers have live items to drive.
  com::DDX_Control(dx, page_item::WordMode, word_radio_);
  com::DDX_Control(dx, page_item::StringMode, string_radio_);
  com::DDX_Control(dx, page_item::BooleanMode, boolean_radio_);
  com::DDX_Control(dx, page_item::Word, word_box_);
  com::DDX_Control(dx, page_item::String, string_box_);
  com::DDX_Control(dx, page_item::Boolean, boolean_check_);
  // Each DDP_ call names the control property a member is tied to and comes just before the DDX_
  // call that moves that member to or from its dialog item; DDP_PostProcessing closes the pass.
  com::DDP_Text(dx, page_item::Item, item_, "Item");
  com::DDX_Text(dx, page_item::Item, item_);
  com::DDP_Text(dx, page_item::SubKey, sub_key_, "SubKey");
  com::DDX_Text(dx, page_item::SubKey, sub_key_);
  com::DDP_Text(dx, page_item::RootKey, root_key_, "RootKey");
  // RootKey travels as the drop-down's selected index: index 2 is the third entry,
  // HKEY_LOCAL_MACHINE, and the member's starting -1 stands for no selection.
  com::DDX_CBIndex(dx, page_item::RootKey, root_key_);
  com::DDP_Check(dx, page_item::Boolean, boolean_, "Boolean");
  com::DDX_Check(dx, page_item::Boolean, boolean_);
  com::DDP_Text(dx, page_item::String, string_, "String");
  com::DDX_Text(dx, page_item::String, string_);
  com::DDP_Text(dx, page_item::Word, word_, "Word");
  com::DDX_Text(dx, page_item::Word, word_);
  com::DDP_PostProcessing(dx);
}

bool CHivelorPropPage::OnInitDialog() {
  PropertyPage::OnInitDialog();
  // Chooses the mode from the loaded values in priority order: any non-empty String wins, then a
  // non-zero Word, otherwise Boolean; String "" with Word 5 opens in Word mode.
  if (!string_.empty()) {
    OnStringMode();
  } else if (word_ != 0) {
    OnWordMode();
  } else {
    OnBooleanMode();
    // OnBooleanMode leaves the check state untouched, so this call brings the caption in line with
    // the loaded Boolean.
    OnBooleanCheck();
  }
  // Returns false because the chosen mode handler has already placed the focus.
  return false;
}

void CHivelorPropPage::OnStringMode() {
  string_box_.EnableWindow(true);
  string_box_.SetFocus();
  // Writing "0" and "FALSE" into the unused items means the next exchange reads them back as a
  // zero Word and an unchecked Boolean.
  word_box_.SetWindowText("0");
  word_box_.EnableWindow(false);
  boolean_check_.SetWindowText("FALSE");
  boolean_check_.SetCheck(0);
  boolean_check_.EnableWindow(false);
  string_radio_.SetCheck(1);
  word_radio_.SetCheck(0);
  boolean_radio_.SetCheck(0);
}

void CHivelorPropPage::OnBooleanMode() {
  boolean_check_.EnableWindow(true);
  boolean_check_.SetFocus();
  // The String box is cleared to "", so an exchange after this reads an empty String.
  string_box_.SetWindowText("");
  string_box_.EnableWindow(false);
  word_box_.SetWindowText("0");
  word_box_.EnableWindow(false);
  boolean_radio_.SetCheck(1);
  string_radio_.SetCheck(0);
  word_radio_.SetCheck(0);
}

void CHivelorPropPage::OnWordMode() {
  word_box_.EnableWindow(true);
  word_box_.SetFocus();
  string_box_.SetWindowText("");
  string_box_.EnableWindow(false);
  boolean_check_.SetWindowText("FALSE");
  boolean_check_.SetCheck(0);
  boolean_check_.EnableWindow(false);
  word_radio_.SetCheck(1);
  string_radio_.SetCheck(0);
  boolean_radio_.SetCheck(0);
}

void CHivelorPropPage::OnBooleanCheck() {
  boolean_check_.SetWindowText(boolean_check_.GetCheck() ? "TRUE" : "FALSE");
}

}  // namespace controls::hivelor
