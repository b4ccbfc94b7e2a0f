// The outside address book engine library as the address book control sees it: the eleven entry
// points it looks up by name, the records it exchanges with them and the values both sides agree
// on. The records keep the engine's field order; texts are 8-bit zero-terminated strings (UTF-8
// here). The engine's interface was laid out for 32-bit pointers; on this platform every pointer
// field has the native width, so the offsets follow the compiler's layout, not fixed numbers.
//
// Ownership: the control owns the request, the button records and its own ident; the engine owns
// the book list, the replies, the rows and the cursor's target, and frees them through its own
// entry points.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// A 32-bit truth value as the engine passes it: 0 is FALSE, anything else TRUE.
typedef std::int32_t ABBool;
// A handle of an open address book from ABGetABAccess; 0 means none.
typedef std::uint32_t ABHandle;

// Identity of one address book.
typedef struct ABIdent {
  std::uint32_t dwData1;  // the engine's datum, copied unchanged
  const char* pszName;    // the book's name
  std::uint32_t dwData2;  // the engine's datum, copied unchanged
  std::uint32_t dwData3;  // the engine's datum, copied unchanged
} ABIdent;

// The value of one address field. Only the tag's type says which member is meaningful: a text
// pointer for string tags, a 16-bit Boolean in the low 2 bytes, a 32-bit long in the low 4 bytes.
typedef union ABPropData {
  const char* pszText;
  std::uint16_t wBool;
  std::int32_t lLong;
  std::uint64_t qwRaw;  // all 8 bytes, for clearing and for times
} ABPropData;

// One address field: a property tag (id in the high 16 bits, type in the low 16 bits) and its
// value.
typedef struct ABPropValue {
  std::uint32_t dwPropTag;
  std::uint32_t dwPad;  // not read
  ABPropData value;
} ABPropValue;

// One address: its fields.
typedef struct ABRow {
  std::uint32_t dwPad;  // not read
  std::uint32_t cValues;
  ABPropValue* pValues;  // cValues fields; null means none
} ABRow;

// The engine's record of one row of an open book: a datum of the engine, then the row itself.
typedef struct ABRowRecord {
  std::uint32_t dwEngineData;  // the engine's own; not read
  ABRow row;
} ABRowRecord;

// Position of a row walk: ABGetRowFirst and ABGetRowNext point it at the current row's record.
typedef struct ABRowCursor {
  ABRowRecord* pRecord;
} ABRowCursor;

// One address chosen in the dialog.
typedef struct ABReplyEntry {
  std::uint8_t abEngine[24];  // the engine's own; not read
  ABRow* pRow;                // the address's row; may be null
} ABReplyEntry;

// What the dialog returned: one entry per address chosen.
typedef struct ABFullReply {
  std::uint32_t dwCount;
  ABReplyEntry* pEntries;
} ABFullReply;

// Called by the engine while its dialog is open when the user presses the Dial or Mail button.
typedef void (*ABButtonCallback)(void* pContext, std::uint32_t dwValue);

// The Dial or the Mail button of the dialog.
typedef struct ABButtonInfo {
  ABBool bDismiss;               // the dialog closes after the button was pressed
  const char* pszText;           // the button's caption
  ABButtonCallback pfnCallback;  // called with pContext when the button is pressed
  void* pContext;
} ABButtonInfo;

// What the dialog is asked to show and where it leaves its result.
typedef struct ABRequest {
  std::uint32_t dwVersion;    // kABInterfaceVersion
  std::uint32_t dwResult;     // written by the engine: 1 when the user confirmed the dialog
  std::uint32_t dwFlags;      // option bits, kABFlag...
  std::uint32_t dwReserved1;  // always 0
  std::uint32_t dwReserved2;  // always 0
  std::uint32_t dwTarget;     // 0 none, 1 blind copy, 2 carbon copy, 3 to
  const char* pszCaption;     // the dialog's caption
  const char* pszCloseText;   // the Close button's caption
  const char* pszExitText;    // the Exit button's caption
  ABIdent* pBook;             // the book to show
  std::uint32_t dwReserved3;  // 0 before each call
  ABButtonInfo* pDialButton;
  ABButtonInfo* pMailButton;
  ABFullReply* pReply;  // left by ABInvokeAddressBook; null when there is none
} ABRequest;

// The eleven entry points, with the names they are looked up by.
std::uint32_t ABInitialize(std::uint32_t dwReserved1, std::uint32_t dwVersion,
                           std::uint32_t dwReserved2);
std::uint32_t ABDeinitialize(void);
std::uint32_t ABInvokeAddressBook(ABRequest* pRequest);
std::uint32_t ABFreeFullReply(ABFullReply* pReply);
ABHandle ABGetABAccess(const ABIdent* pBook);
ABBool ABGetRowFirst(ABHandle hBook, ABRowCursor* pCursor);
ABBool ABGetRowNext(ABHandle hBook, ABRowCursor* pCursor);
std::uint32_t ABGetRowClose(ABHandle hBook, ABRowCursor* pCursor);
std::uint32_t ABFreeABAccess(ABHandle hBook);
ABIdent** ABGetAddrBooks(std::int32_t* pCount);
std::uint32_t ABFreeABIdentArray(ABIdent** ppBooks, std::int32_t count);

typedef std::uint32_t (*PFN_ABInitialize)(std::uint32_t, std::uint32_t, std::uint32_t);
typedef std::uint32_t (*PFN_ABDeinitialize)(void);
typedef std::uint32_t (*PFN_ABInvokeAddressBook)(ABRequest*);
typedef std::uint32_t (*PFN_ABFreeFullReply)(ABFullReply*);
typedef ABHandle (*PFN_ABGetABAccess)(const ABIdent*);
typedef ABBool (*PFN_ABGetRowFirst)(ABHandle, ABRowCursor*);
typedef ABBool (*PFN_ABGetRowNext)(ABHandle, ABRowCursor*);
typedef std::uint32_t (*PFN_ABGetRowClose)(ABHandle, ABRowCursor*);
typedef std::uint32_t (*PFN_ABFreeABAccess)(ABHandle);
typedef ABIdent** (*PFN_ABGetAddrBooks)(std::int32_t*);
typedef std::uint32_t (*PFN_ABFreeABIdentArray)(ABIdent**, std::int32_t);

}  // extern "C"

namespace contactra::engine {

// The interface version handed to ABInitialize and carried in ABRequest::dwVersion.
inline constexpr std::uint32_t kABInterfaceVersion = 0x0001000E;

// Where the engine library is found: the string value "File Location" of this key under
// HKEY_LOCAL_MACHINE; without it, the default name through the system's library search.
inline constexpr const char* kEngineKeyFormat = "Software\\%s\\%s\\%s";
inline constexpr const char* kEngineKeyParts[3] = {"Sylvarin", "Address Book", "7"};
inline constexpr const char* kEngineValueName = "File Location";
inline constexpr const char* kEngineDefaultFileName = "QUORLIN70.DLL";
inline constexpr std::size_t kEngineKeyBufferSize = 256;
inline constexpr std::size_t kEnginePathBufferSize = 260;

// The entry points' names, in the order the control looks them up (the order of its members).
inline constexpr const char* kEntryPointNames[11] = {
    "ABDeinitialize", "ABInitialize",   "ABInvokeAddressBook", "ABFreeFullReply",
    "ABGetABAccess",  "ABGetRowFirst",  "ABGetRowNext",        "ABGetRowClose",
    "ABFreeABAccess", "ABGetAddrBooks", "ABFreeABIdentArray"};

// Bits of ABRequest::dwFlags.
inline constexpr std::uint32_t kABFlagListClosed = 0x00001;      // DefaultListState 0
inline constexpr std::uint32_t kABFlagListOpen = 0x00002;        // DefaultListState 1
inline constexpr std::uint32_t kABFlagMultipleSelect = 0x00004;  // MultipleSelect TRUE
inline constexpr std::uint32_t kABFlagNoFrequentOnExit =
    0x00008;                                                  // UpdateFrequentlyUsedOnExit FALSE
inline constexpr std::uint32_t kABFlagDrawBitmaps = 0x00010;  // DrawBitmaps TRUE
inline constexpr std::uint32_t kABFlagEnableListClose = 0x00020;     // EnableListClose TRUE
inline constexpr std::uint32_t kABFlagEnableListOpen = 0x00040;      // EnableListOpen TRUE
inline constexpr std::uint32_t kABFlagGenericList = 0x00080;         // GenericList TRUE
inline constexpr std::uint32_t kABFlagAlways = 0x00800;              // set at construction
inline constexpr std::uint32_t kABFlagShowCloseButton = 0x01000;     // ShowCloseButton TRUE
inline constexpr std::uint32_t kABFlagShowExitButton = 0x02000;      // ShowExitButton TRUE
inline constexpr std::uint32_t kABFlagStartWithAddDialog = 0x04000;  // StartWithAddDialog TRUE
inline constexpr std::uint32_t kABFlagFrequentOnClose =
    0x08000;  // UpdateFrequentlyUsedOnClose TRUE
inline constexpr std::uint32_t kABFlagUseSavedPosition = 0x10000;  // UseSavedPosition TRUE

// The dialog's result in ABRequest::dwResult that counts as success.
inline constexpr std::uint32_t kABResultOk = 1;

// Where a control's address rows come from.
enum AccessMode : std::int32_t { ACCESS_NONE = 0, ACCESS_REPLY = 1, ACCESS_BOOK = 2 };

// Property types: the low 16 bits of a property tag.
inline constexpr std::uint32_t kPropTypeLong = 0x0003;
inline constexpr std::uint32_t kPropTypeBoolean = 0x000B;
inline constexpr std::uint32_t kPropTypeTime = 0x0040;
inline constexpr std::uint32_t kPropTypeString = 0x001E;
inline constexpr std::uint32_t kPropTypeBytes = 0x0102;

constexpr std::uint32_t prop_type(std::uint32_t tag) {
  return tag & 0xFFFFu;
}
constexpr std::uint32_t prop_id(std::uint32_t tag) {
  return tag >> 16;
}

// The row a cursor designates, or null before a walk.
inline const ABRow* cursor_row(const ABRowCursor& cursor) {
  return cursor.pRecord == nullptr ? nullptr : &cursor.pRecord->row;
}

}  // namespace contactra::engine
