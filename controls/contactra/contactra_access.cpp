// The address book control's access to addresses: the engine's dialog (Execute) or an opened
// book (OpenDatabase) as the row source, the 1-based position over the rows, the field getters,
// and the list of address books with the current book.
#include <limits>

#include "controls/contactra/contactra_ctrl.h"
#include "controls/contactra/contactra_dispids.h"
#include "controls/contactra/engine/field_tags.h"
#include "controls/contactra/row_count.h"

namespace controls::contactra {

namespace {

std::int32_t clamp_to_long(std::uint32_t count) {
  constexpr auto largest = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
  return static_cast<std::int32_t>(count > largest ? largest : count);
}

// Raises a flag for the length of a scope.
class RaisedFlag {
 public:
  explicit RaisedFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~RaisedFlag() { flag_ = false; }
  RaisedFlag(const RaisedFlag&) = delete;
  RaisedFlag& operator=(const RaisedFlag&) = delete;

 private:
  bool& flag_;
};

}  // namespace

// ---- Row sources -------------------------------------------------------------------------------

bool CContactraCtrl::Execute() {
  // The container's handlers run inside Execute: those of Dial and Mail while the dialog is open,
  // and those of the notification the book list's refresh sends afterwards. The row source is
  // Execute's until it returns, so a nested Execute, OpenDatabase or CloseDatabase is refused
  // and changes nothing.
  if (executing_) return false;
  // A handler may also drop the control's last reference: the rest of this call still works on a
  // living control, and its teardown runs once Execute is done (the reference goes after the
  // flag comes down).
  const auto held = keep_alive();
  const RaisedFlag running(executing_);
  m_request.dwResult = 0;
  if (!m_bEngineReady) return false;
  close_open_book();
  m_nAccessMode = engine::ACCESS_REPLY;
  free_reply();
  m_addressCount = 0;  // no rows until the dialog leaves a reply
  m_request.pBook = &m_currentBook;
  m_request.dwReserved3 = 0;
  m_pfnABInvokeAddressBook(&m_request);
  RefreshAddressBooks();
  if (m_request.pReply) {
    m_currentAddressIndex = 1;
    m_addressCount = clamp_to_long(m_request.pReply->dwCount);
    OnCurrentAddressIndexChanged();
  }
  return m_request.dwResult == engine::kABResultOk;
}

bool CContactraCtrl::OpenDatabase() {
  if (!m_bEngineReady || executing_) return false;
  if (m_hAddressBook != 0) CloseDatabase();
  free_reply();
  m_nAccessMode = engine::ACCESS_BOOK;
  m_addressCount = 0;  // no rows until the walk finds them
  m_hAddressBook = m_pfnABGetABAccess(&m_currentBook);
  if (m_hAddressBook == 0) return false;
  m_addressCount = count_rows();
  m_currentAddressIndex = 1;
  OnCurrentAddressIndexChanged();
  return m_addressCount > 0;
}

std::int32_t CContactraCtrl::count_rows() {
  if (!walk_step(m_pfnABGetRowFirst)) return 0;
  return count_further_rows(1, [this] { return walk_step(m_pfnABGetRowNext); });
}

bool CContactraCtrl::walk_step(PFN_ABGetRowNext step) {
  // A step finds a row when the engine answers non-zero and its cursor designates one: an engine
  // may keep answering past its last row and leave the cursor empty.
  return step(m_hAddressBook, &m_rowCursor) != 0 && engine::cursor_row(m_rowCursor) != nullptr;
}

void CContactraCtrl::CloseDatabase() {
  if (!m_bEngineReady || executing_) return;
  close_open_book();
  m_nAccessMode = engine::ACCESS_NONE;
  m_addressCount = 0;
}

void CContactraCtrl::close_open_book() {
  if (m_hAddressBook != 0) {
    m_pfnABGetRowClose(m_hAddressBook, &m_rowCursor);
    m_pfnABFreeABAccess(m_hAddressBook);
  }
  m_hAddressBook = 0;
}

void CContactraCtrl::free_reply() {
  if (!m_request.pReply) return;
  m_pfnABFreeFullReply(m_request.pReply);
  m_request.pReply = nullptr;
}

void CContactraCtrl::free_book_list() {
  if (m_ppAddressBooks) m_pfnABFreeABIdentArray(m_ppAddressBooks, listed_book_count_);
  m_ppAddressBooks = nullptr;
  listed_book_count_ = 0;
}

const ABRow* CContactraCtrl::GetCurrentRow(std::int32_t index) {
  if (m_nAccessMode == engine::ACCESS_REPLY) {
    const ABFullReply* reply = m_request.pReply;
    if (!reply || !reply->pEntries || index < 0 ||
        static_cast<std::uint32_t>(index) >= reply->dwCount) {
      return nullptr;
    }
    return reply->pEntries[index].pRow;
  }
  if (m_nAccessMode == engine::ACCESS_BOOK) {
    if (m_hAddressBook == 0 || index < 0) return nullptr;
    // No row is cached: every read walks the book again from its first row.
    m_pfnABGetRowClose(m_hAddressBook, &m_rowCursor);
    if (m_pfnABGetRowFirst(m_hAddressBook, &m_rowCursor) == 0) return nullptr;
    for (std::int32_t step = 0; step < index; ++step) {
      m_pfnABGetRowNext(m_hAddressBook, &m_rowCursor);
    }
    return engine::cursor_row(m_rowCursor);
  }
  return nullptr;
}

// ---- Field getters -----------------------------------------------------------------------------

const ABRow* CContactraCtrl::current_field_row() {
  if (!m_bEngineReady) return nullptr;
  const ABRow* row = GetCurrentRow(m_currentAddressIndex - 1);
  if (!row || !row->pValues) return nullptr;
  return row;
}

std::string CContactraCtrl::FindStringField(const ABRow& row, std::uint32_t prop_tag) const {
  std::string text;
  if (engine::prop_type(prop_tag) != engine::kPropTypeString) return text;
  for (std::uint32_t i = 0; i < row.cValues; ++i) {
    const ABPropValue& value = row.pValues[i];
    if (value.dwPropTag != prop_tag) continue;
    text = value.value.pszText ? value.value.pszText : "";
  }
  return text;
}

bool CContactraCtrl::GetBoolFieldData(std::int32_t field_tag) {
  const std::uint32_t prop_tag = engine::field_tag_to_prop_tag(field_tag);
  const ABRow* row = current_field_row();
  if (!row) return false;
  bool result = false;
  for (std::uint32_t i = 0; i < row->cValues; ++i) {
    const ABPropValue& value = row->pValues[i];
    if (value.dwPropTag == prop_tag) result = (value.value.qwRaw & 0xFFFF) != 0;
  }
  return result;
}

std::string CContactraCtrl::GetStringFieldData(std::int32_t field_tag) {
  const std::uint32_t prop_tag = engine::field_tag_to_prop_tag(field_tag);
  const ABRow* row = current_field_row();
  if (!row) return std::string();
  return FindStringField(*row, prop_tag);
}

std::int32_t CContactraCtrl::GetLongFieldData(std::int32_t field_tag) {
  const std::uint32_t prop_tag = engine::field_tag_to_prop_tag(field_tag);
  const ABRow* row = current_field_row();
  if (!row) return 0;
  std::int32_t result = 0;
  for (std::uint32_t i = 0; i < row->cValues; ++i) {
    const ABPropValue& value = row->pValues[i];
    if (value.dwPropTag == prop_tag) {
      result = static_cast<std::int32_t>(static_cast<std::uint32_t>(value.value.qwRaw));
    }
  }
  return result;
}

// ---- The book list -----------------------------------------------------------------------------

bool CContactraCtrl::RefreshAddressBooks() {
  if (!m_bEngineReady) return false;
  free_book_list();
  // The engine writes the count straight into the property's member, without a notification.
  m_ppAddressBooks = m_pfnABGetAddrBooks(&m_addressBookCount);
  listed_book_count_ = m_ppAddressBooks ? m_addressBookCount : 0;
  m_currentAddressBookIndex = 1;
  OnCurrentAddressBookIndexChanged();
  return true;
}

void CContactraCtrl::OnCurrentAddressBookIndexChanged() {
  if (m_currentAddressBookIndex < 1) {
    m_currentAddressBookIndex = 1;
  } else if (m_currentAddressBookIndex > m_addressBookCount) {
    m_currentAddressBookIndex = m_addressBookCount;
  }
  if (m_bEngineReady) select_listed_book(m_currentAddressBookIndex);
  SetModifiedFlag(true);
  BoundPropertyChanged(dispid::CurrentAddressBookIndex);
}

void CContactraCtrl::select_listed_book(std::int32_t index) {
  // Only an entry of the list as the engine gave it is read.
  if (!m_ppAddressBooks || index < 1 || index > listed_book_count_) return;
  const ABIdent* book = m_ppAddressBooks[index - 1];
  if (!book) return;
  m_addressBookName = book->pszName ? book->pszName : "";
  m_currentBook.dwData1 = book->dwData1;
  m_currentBook.dwData2 = book->dwData2;
  m_currentBook.dwData3 = book->dwData3;
  m_currentBook.pszName = m_addressBookName.c_str();
}

void CContactraCtrl::OnAddressBookNameChanged() {
  m_currentBook.pszName = m_addressBookName.c_str();
  SetModifiedFlag(true);
  BoundPropertyChanged(dispid::AddressBookName);
}

void CContactraCtrl::OnAddressBookCountChanged() {
  SetModifiedFlag(true);
  BoundPropertyChanged(dispid::AddressBookCount);
}

void CContactraCtrl::OnCurrentAddressIndexChanged() {
  if (m_currentAddressIndex > m_addressCount) {
    m_currentAddressIndex = m_addressCount;
  } else if (m_currentAddressIndex <= 0) {
    m_currentAddressIndex = 1;
  }
  SetModifiedFlag(true);
}

}  // namespace controls::contactra
