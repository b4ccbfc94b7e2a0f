// The address book control's two property pages: Options (CContactraPropPage), whose list-state
// choices follow "Allow &multiple select", and Settings (OvSettPpg), plain bindings of the
// dialog's captions, button texts, dismiss flags and the address book's name.
#pragma once

#include <cstdint>
#include <string>

#include "platform/com/property_page.h"

namespace controls::contactra {

// Dialog 100's item ids (Options).
namespace options_item {
inline constexpr int DrawBitmaps = 201;
inline constexpr int UpdateFrequentlyUsedOnClose = 202;
inline constexpr int EnableListOpen = 203;
inline constexpr int StartWithAddDialog = 205;
inline constexpr int UpdateFrequentlyUsedOnExit = 206;
inline constexpr int EnableListClose = 207;
inline constexpr int GenericList = 208;
inline constexpr int UseSavedPosition = 209;
inline constexpr int MultipleSelect = 210;
inline constexpr int DefaultListState = 212;
inline constexpr int TargetType = 215;
}  // namespace options_item

// Dialog 101's item ids (Settings).
namespace settings_item {
inline constexpr int ShowCloseButton = 204;
inline constexpr int ShowExitButton = 211;
inline constexpr int CloseButtonText = 216;
inline constexpr int ExitButtonText = 217;
inline constexpr int DialogCaption = 218;
inline constexpr int DialButtonText = 219;
inline constexpr int DismissOnDial = 220;
inline constexpr int DismissOnMail = 221;
inline constexpr int MailButtonText = 222;
inline constexpr int AddressBookName = 223;
}  // namespace settings_item

// The Options page.
class CContactraPropPage : public platform::com::PropertyPage {
 public:
  // A new page holding one reference.
  static CContactraPropPage* create();

  // Runs when the selection of the default list state changes.
  void OnDefaultListStateSelChange();
  // Runs when "Allow &multiple select" is clicked, and once when the page opens.
  void OnMultipleSelectClicked();

 protected:
  CContactraPropPage();
  ~CContactraPropPage() override;

  void DoDataExchange(platform::com::DataExchange& dx) override;
  bool OnInitDialog() override;

 private:
  platform::com::DialogItem enable_list_close_check_;
  platform::com::DialogItem enable_list_open_check_;
  platform::com::DialogItem multiple_select_check_;
  platform::com::DialogItem default_list_state_list_;
  bool m_drawBitmaps = false;
  bool m_updateFrequentlyUsedOnClose = false;
  bool m_updateFrequentlyUsedOnExit = false;
  bool m_genericList = false;
  bool m_enableListClose = false;
  bool m_enableListOpen = false;
  bool m_multipleSelect = false;
  bool m_startWithAddDialog = false;
  bool m_useSavedPosition = false;
  std::int32_t m_defaultListState = -1;
  std::int32_t m_targetType = -1;
};

// The Settings page.
class OvSettPpg : public platform::com::PropertyPage {
 public:
  // A new page holding one reference.
  static OvSettPpg* create();

 protected:
  OvSettPpg();
  ~OvSettPpg() override;

  void DoDataExchange(platform::com::DataExchange& dx) override;

 private:
  std::string m_closeButtonText;
  std::string m_dialButtonText;
  std::string m_dialogCaption;
  bool m_dismissOnDial = false;
  bool m_dismissOnMail = false;
  std::string m_exitButtonText;
  std::string m_mailButtonText;
  bool m_showCloseButton = false;
  bool m_showExitButton = false;
  std::string m_addressBookName;
};

}  // namespace controls::contactra
