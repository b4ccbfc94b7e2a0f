// CContactraCtrl: the address book control. It keeps no addresses of its own: it binds the
// outside address book engine library, keeps the engine's request and its own Dial and Mail
// button records in step with its twenty option properties, shows the engine's dialog (Execute)
// or opens the current address book (OpenDatabase), and hands the rows' fields to its container.
// It raises Dial and Mail when the buttons of its own dialog are pressed and is invisible at run
// time.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <tuple>

#include "controls/contactra/engine_binding.h"
#include "controls/template/control_template.h"
#include "controls/template/property_table.h"

namespace controls::contactra {

// What the address book control gives the control template: its ids, misc status, type library
// and property pages.
control_template::ControlValues contactra_control_values();

class CContactraCtrl;
using ContactraProperty = control_template::PropertyRow<CContactraCtrl>;

class CContactraCtrl : public control_template::ControlTemplate {
 public:
  // The 25 properties, in the type library's order (AddressCount stands right after
  // CurrentAddressIndex); each row's saved_at gives the order of the saved file.
  static std::span<const ContactraProperty> property_table();

  // A new control holding one reference; the container then initialises or loads it.
  static CContactraCtrl* create();

  // The methods (failures show as FALSE, an empty text or 0, never as an error).
  bool Execute();
  bool OpenDatabase();
  void CloseDatabase();
  bool GetBoolFieldData(std::int32_t field_tag);
  std::string GetStringFieldData(std::int32_t field_tag);
  std::int32_t GetLongFieldData(std::int32_t field_tag);
  std::int32_t GetAddressCount() const { return m_addressCount; }
  void SetAddressCount(std::int32_t) {}

  // Dispatch through the control's map, refusing a text property holding a zero byte with
  // E_INVALIDARG: the engine would receive it cut short.
  platform::com::HRESULT Invoke(platform::com::DispId id, platform::com::InvokeKind kind,
                                std::span<const platform::com::Variant> arguments,
                                platform::com::Variant* result) noexcept override;

  // The state behind the properties, for tests.
  const ABRequest& request() const { return m_request; }
  const ABIdent& current_book() const { return m_currentBook; }
  bool engine_ready() const { return m_bEngineReady; }
  engine::AccessMode access_mode() const { return m_nAccessMode; }
  bool book_open() const { return m_hAddressBook != 0; }
  const ABButtonInfo& dial_button() const { return dial_button_; }
  const ABButtonInfo& mail_button() const { return mail_button_; }

  // The engine calls these when the dialog's Dial or Mail button is pressed.
  static void DialCallback(void* context, std::uint32_t value);
  static void MailCallback(void* context, std::uint32_t value);

 protected:
  CContactraCtrl();
  ~CContactraCtrl() override;

  void DoPropExchange(platform::com::PropExchange& px) override;

 private:
  void build_dispatch_map();
  void bind_engine();
  // The eleven entry point members, in the order of engine::kEntryPointNames.
  auto entry_point_slots() {
    return std::tie(m_pfnABDeinitialize, m_pfnABInitialize, m_pfnABInvokeAddressBook,
                    m_pfnABFreeFullReply, m_pfnABGetABAccess, m_pfnABGetRowFirst, m_pfnABGetRowNext,
                    m_pfnABGetRowClose, m_pfnABFreeABAccess, m_pfnABGetAddrBooks,
                    m_pfnABFreeABIdentArray);
  }
  void look_up_entry_points();
  bool all_entry_points_found();
  bool holds_zero_byte_text(platform::com::DispId id, const platform::com::Variant& value) const;
  void close_open_book();
  void free_reply();
  void free_book_list();
  std::int32_t count_rows();
  bool walk_step(PFN_ABGetRowNext step);
  void select_listed_book(std::int32_t index);
  const ABRow* GetCurrentRow(std::int32_t index);
  const ABRow* current_field_row();
  std::string FindStringField(const ABRow& row, std::uint32_t prop_tag) const;
  bool RefreshAddressBooks();
  void closing_pair(platform::com::DispId id);

  // Change handlers of the option properties. A flag property's handler keeps its row's bit set
  // while the property is TRUE (the inverted one: while it is FALSE).
  static void OnFlagChanged(CContactraCtrl& control, const ContactraProperty& row);
  static void OnInvertedFlagChanged(CContactraCtrl& control, const ContactraProperty& row);
  void run_change_handler(platform::com::DispId id);
  void OnDefaultListStateChanged();
  void OnMultipleSelectChanged();
  void OnEnableListOpenChanged();
  void OnTargetTypeChanged();
  void OnDialogCaptionChanged();
  void OnCloseButtonTextChanged();
  void OnDismissOnMailChanged();
  void OnDismissOnDialChanged();
  void OnDialButtonTextChanged();
  void OnMailButtonTextChanged();
  void OnExitButtonTextChanged();
  // Change handlers of the current address and address book.
  void OnCurrentAddressIndexChanged();
  void OnAddressBookNameChanged();
  void OnAddressBookCountChanged();
  void OnCurrentAddressBookIndexChanged();

  void set_flag(std::uint32_t bit, bool on);

  std::int32_t m_addressCount = 0;
  engine::AccessMode m_nAccessMode = engine::ACCESS_NONE;
  ABHandle m_hAddressBook = 0;
  ABIdent** m_ppAddressBooks = nullptr;
  PFN_ABDeinitialize m_pfnABDeinitialize = nullptr;
  PFN_ABInitialize m_pfnABInitialize = nullptr;
  PFN_ABInvokeAddressBook m_pfnABInvokeAddressBook = nullptr;
  PFN_ABFreeFullReply m_pfnABFreeFullReply = nullptr;
  PFN_ABGetABAccess m_pfnABGetABAccess = nullptr;
  PFN_ABGetRowFirst m_pfnABGetRowFirst = nullptr;
  PFN_ABGetRowNext m_pfnABGetRowNext = nullptr;
  PFN_ABGetRowClose m_pfnABGetRowClose = nullptr;
  PFN_ABFreeABAccess m_pfnABFreeABAccess = nullptr;
  PFN_ABGetAddrBooks m_pfnABGetAddrBooks = nullptr;
  PFN_ABFreeABIdentArray m_pfnABFreeABIdentArray = nullptr;
  bool m_bEngineReady = false;
  ABRequest m_request{};
  ABIdent m_currentBook{};
  ABRowCursor m_rowCursor{};
  // This control's own Dial and Mail button records, which its request names: a press in its
  // dialog fires on this control, whatever other controls exist.
  ABButtonInfo dial_button_{};
  ABButtonInfo mail_button_{};
  // True while Execute runs: the container's handlers of Dial and Mail and of the notifications
  // it sends run then, and the calls that would change the row source under it are refused.
  bool executing_ = false;
  // This control's own load of the engine library, which its destructor releases.
  EngineModule engine_load_ = nullptr;
  // The length of the book list as the engine last wrote it (the list is never indexed beyond
  // it, whatever the container writes into AddressBookCount).
  std::int32_t listed_book_count_ = 0;

  // The properties, in dispatch order.
  std::int32_t m_defaultListState = 0;
  bool m_multipleSelect = false;
  bool m_drawBitmaps = false;
  bool m_enableListClose = false;
  bool m_genericList = false;
  bool m_showCloseButton = false;
  bool m_showExitButton = false;
  bool m_startWithAddDialog = false;
  bool m_useSavedPosition = false;
  bool m_updateFrequentlyUsedOnClose = false;
  bool m_updateFrequentlyUsedOnExit = false;
  bool m_enableListOpen = false;
  std::int32_t m_targetType = 0;
  std::string m_dialogCaption;
  std::string m_closeButtonText;
  bool m_dismissOnMail = false;
  bool m_dismissOnDial = false;
  std::string m_dialButtonText;
  std::string m_mailButtonText;
  std::string m_exitButtonText;
  std::int32_t m_currentAddressIndex = 1;
  std::string m_addressBookName;
  std::int32_t m_addressBookCount = 0;
  std::int32_t m_currentAddressBookIndex = 0;
};

}  // namespace controls::contactra
