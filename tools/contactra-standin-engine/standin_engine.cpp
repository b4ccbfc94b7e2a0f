#include "tools/contactra-standin-engine/standin_engine.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace tools::addressbook_engine {
namespace {

std::string text_or_null(const char* text) {
  return text == nullptr ? "(null)" : text;
}

// "0x" plus eight digits and the terminator need 11 bytes, well within the buffer.
std::string hex(std::uint32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%08X", value);
  return buffer;
}

// Shown as text|dismiss flag|callback presence; a null record becomes "(none)".
std::string describe_button(const ABButtonInfo* button) {
  if (button == nullptr) return "(none)";
  return text_or_null(button->pszText) + "|" + std::to_string(button->bDismiss) + "|" +
         (button->pfnCallback == nullptr ? "no-callback" : "callback");
}

std::string describe_book(const ABIdent* book) {
  if (book == nullptr) return "(none)";
  return std::to_string(book->dwData1) + ":" + text_or_null(book->pszName);
}

const char* button_name(Button button) {
  return button == Button::dial ? "Dial" : "Mail";
}

}  // namespace

// No pointer is followed when null: null texts read "(null)", and a null book or button reads
// "(none)".
std::string describe_request(const ABRequest& request) {
  return "version=" + hex(request.dwVersion) + "\tflags=" + hex(request.dwFlags) +
         "\ttarget=" + std::to_string(request.dwTarget) +
         "\tcaption=" + text_or_null(request.pszCaption) +
         "\tclose=" + text_or_null(request.pszCloseText) +
         "\texit=" + text_or_null(request.pszExitText) + "\tbook=" + describe_book(request.pBook) +
         "\treserved3=" + std::to_string(request.dwReserved3) +
         "\tdial=" + describe_button(request.pDialButton) +
         "\tmail=" + describe_button(request.pMailButton);
}

StandinEngine::StandinEngine(EnvironmentReader environment, Reporter report)
    : environment_(std::move(environment)), report_(std::move(report)) {}

// Stays silent when nothing is held; bad frees and uninitialised calls are not part of this
// report.
StandinEngine::~StandinEngine() {
  const ABStandinCounts left = counts();
  if (left.initialisations == 0 && left.book_lists == 0 && left.replies == 0 &&
      left.open_books == 0) {
    return;
  }
  report("unloaded with " + std::to_string(left.initialisations) +
         " initialisation(s) not ended, " + std::to_string(left.book_lists) + " book list(s), " +
         std::to_string(left.replies) + " reply(ies) and " + std::to_string(left.open_books) +
         " open book(s) not given back");
}

// Without a reporter the message is dropped.
void StandinEngine::report(const std::string& line) const {
  if (report_) report_("addressbook stand-in engine: " + line);
}

// Logs before checking, so refused calls still appear in the log. initialisations_ counts nested
// initialisations, and any positive count lets the call through.
bool StandinEngine::begin_call(const char* entry_point) {
  append_line(settings_.log_path, entry_point);
  if (initialisations_ > 0) return true;
  ++uninitialised_calls_;
  report(std::string(entry_point) + " called with no initialisation in force");
  return false;
}

// An empty path turns logging off. The file is opened and closed for each line, and a failed open
// drops the line silently.
void StandinEngine::append_line(const std::string& path, const std::string& line) const {
  if (path.empty()) return;
  if (std::FILE* file = std::fopen(path.c_str(), "a")) {
    std::fprintf(file, "%s\n", line.c_str());
    std::fclose(file);
  }
}

std::uint32_t StandinEngine::initialize(std::uint32_t reserved1, std::uint32_t version,
                                        std::uint32_t reserved2) {
  // Settings are reread at every initialisation. This call logs itself directly because begin_call
  // would refuse it while nothing is initialised.
  settings_ = read_settings(environment_);
  append_line(settings_.log_path, "ABInitialize");
  if (settings_.fails("ABInitialize")) return 0;
  // Only the exact interface version with both reserved values zero succeeds; a failure leaves the
  // count unchanged.
  if (reserved1 != 0 || reserved2 != 0 || version != contactra::engine::kABInterfaceVersion) {
    return 0;
  }
  ++initialisations_;
  return 1;
}

std::uint32_t StandinEngine::deinitialize() {
  if (!begin_call("ABDeinitialize")) return 0;
  // Cannot go below zero, because begin_call refuses the call at zero.
  --initialisations_;
  return 1;
}

ABIdent** StandinEngine::get_address_books(std::int32_t* count) {
  // Zeroed first so that every failing path leaves the caller a count of 0.
  if (count != nullptr) *count = 0;
  if (!begin_call("ABGetAddrBooks") || count == nullptr) return nullptr;
  if (settings_.fails("ABGetAddrBooks")) return nullptr;
  const std::vector<Book>& books = standin_books();
  // listed_books may ask for more books than exist; the list is cut to what there is, e.g. 5 gives
  // 3.
  const std::size_t listed = std::min(settings_.listed_books, books.size());
  auto list = std::make_unique<BookList>();
  list->idents.reserve(listed);
  for (std::size_t i = 0; i < listed; ++i) list->idents.push_back(books[i].ident);
  // Pointers are taken only after every ident is in place, so no later reallocation can move the
  // idents under them.
  for (ABIdent& ident : list->idents) list->pointers.push_back(&ident);
  // An empty list still gets an array of its own, so that it can be told apart and freed.
  if (list->pointers.empty()) list->pointers.reserve(1);
  ABIdent** array = list->pointers.data();
  *count = static_cast<std::int32_t>(listed);
  // Moving the unique_ptr does not move the BookList, so the array returned stays valid until it
  // is freed.
  book_lists_.emplace(array, std::move(list));
  return array;
}

std::uint32_t StandinEngine::free_ident_array(ABIdent** books, std::int32_t count) {
  begin_call("ABFreeABIdentArray");  // honoured all the same, but counted
  const auto found = book_lists_.find(books);
  if (found == book_lists_.end()) {
    ++bad_frees_;
    report("ABFreeABIdentArray given a list it never handed out");
    return 0;
  }
  // A wrong count is reported and counted, but the list is freed all the same.
  if (static_cast<std::size_t>(count) != found->second->idents.size() || count < 0) {
    ++bad_frees_;
    report("ABFreeABIdentArray given a list with another count than it had");
  }
  book_lists_.erase(found);
  return 1;
}

StandinEngine::OpenBook* StandinEngine::find_open_book(ABHandle handle) {
  const auto found = open_books_.find(handle);
  return found == open_books_.end() ? nullptr : &found->second;
}

ABHandle StandinEngine::get_access(const ABIdent* book) {
  if (!begin_call("ABGetABAccess") || settings_.fails("ABGetABAccess")) return 0;
  const Book* found = find_book(book);
  if (found == nullptr) return 0;
  // Handles start at 1 and are never reused, so 0 only ever means failure.
  const ABHandle handle = next_handle_++;
  open_books_.emplace(handle, OpenBook{found, std::nullopt});
  return handle;
}

// Normally the end of the rows answers 0 and leaves the cursor and position alone. With
// rows_never_end it answers 1, marks the walk ended, and later next calls go through the
// past-the-end path.
ABBool StandinEngine::no_row_left(OpenBook& open, ABRowCursor& cursor) {
  if (!settings_.rows_never_end) return 0;
  // This engine answers 1 all the same, with a cursor that designates no row.
  open.position.reset();
  open.walk_ended = true;
  cursor.pRecord = nullptr;
  return 1;
}

ABBool StandinEngine::get_row_first(ABHandle handle, ABRowCursor* cursor) {
  if (!begin_call("ABGetRowFirst") || settings_.fails("ABGetRowFirst")) return 0;
  OpenBook* open = find_open_book(handle);
  if (open == nullptr || cursor == nullptr) return 0;
  cursor->pRecord = nullptr;
  // A first call restarts the walk from scratch, even after an ended walk.
  open->position.reset();
  open->walk_ended = false;
  open->calls_past_the_end = 0;
  const std::vector<ABRowRecord>& records = open->book->records;
  if (records.empty()) return no_row_left(*open, *cursor);
  open->position = 0;
  cursor->pRecord = const_cast<ABRowRecord*>(&records.front());
  return 1;
}

ABBool StandinEngine::get_row_next(ABHandle handle, ABRowCursor* cursor) {
  if (!begin_call("ABGetRowNext") || settings_.fails("ABGetRowNext")) return 0;
  OpenBook* open = find_open_book(handle);
  if (open == nullptr || cursor == nullptr) return 0;
  // After an ended walk, each call is counted but only the first is reported. Once
  // kCallsPastTheEndBeforeGivingUp is reached the answer is 0, so a caller looping on 1 eventually
  // stops.
  if (open->walk_ended) {
    ++calls_past_the_end_;
    if (open->calls_past_the_end++ == 0) report("ABGetRowNext called after the walk had ended");
    if (open->calls_past_the_end >= kCallsPastTheEndBeforeGivingUp) return 0;
    return no_row_left(*open, *cursor);
  }
  // A next call with no walk started fails.
  if (!open->position) return 0;
  const std::vector<ABRowRecord>& records = open->book->records;
  // At the last row the cursor stays where it is, unless the rows never end.
  if (*open->position + 1 >= records.size()) return no_row_left(*open, *cursor);
  ++*open->position;
  cursor->pRecord = const_cast<ABRowRecord*>(&records[*open->position]);
  return 1;
}

// Ends the walk but keeps the handle open; a null cursor is accepted.
std::uint32_t StandinEngine::get_row_close(ABHandle handle, ABRowCursor* cursor) {
  if (!begin_call("ABGetRowClose")) return 0;
  OpenBook* open = find_open_book(handle);
  if (open == nullptr) return 0;
  open->position.reset();
  open->walk_ended = false;
  open->calls_past_the_end = 0;
  if (cursor != nullptr) cursor->pRecord = nullptr;
  return 1;
}

std::uint32_t StandinEngine::free_access(ABHandle handle) {
  begin_call("ABFreeABAccess");  // honoured all the same, but counted
  // An unknown or already freed handle erases nothing and counts as a bad free.
  if (open_books_.erase(handle) == 0) {
    ++bad_frees_;
    report("ABFreeABAccess given a handle it never handed out");
    return 0;
  }
  return 1;
}

void StandinEngine::press_buttons(ABRequest& request) {
  // Presses run in settings order. A press on a button the request lacks is skipped without a log
  // line, and a dismissing button stops the rest.
  for (Button button : settings_.dialog.presses) {
    // The record is read at each press: the callback may have changed it.
    const ABButtonInfo* info = button == Button::dial ? request.pDialButton : request.pMailButton;
    if (info == nullptr) continue;
    append_line(settings_.request_log_path, std::string("press ") + button_name(button));
    const auto& chosen = settings_.dialog.chosen_positions;
    // Each callback gets the first chosen position, or 0 when none is chosen.
    const std::uint32_t value = chosen.empty() ? 0 : static_cast<std::uint32_t>(chosen.front());
    if (info->pfnCallback != nullptr) info->pfnCallback(info->pContext, value);
    if (info->bDismiss != 0) break;
  }
}

ABFullReply* StandinEngine::make_reply(const ABRequest& request) {
  const Book* book = find_book(request.pBook);
  auto reply = std::make_unique<Reply>();
  // One entry per chosen position, counted from 1. A position outside the book, or a request
  // naming no known book, gives an entry with a null row: chosen {2, 9} on the personal book gives
  // Bruno's row, then a null row.
  for (std::int32_t position : settings_.dialog.chosen_positions) {
    ABReplyEntry entry{};
    const bool in_book = book != nullptr && position >= 1 &&
                         static_cast<std::size_t>(position) <= book->records.size();
    if (in_book) {
      const ABRowRecord& record = book->records[static_cast<std::size_t>(position - 1)];
      entry.pRow = const_cast<ABRow*>(&record.row);
    }
    reply->entries.push_back(entry);
  }
  reply->reply.dwCount = static_cast<std::uint32_t>(reply->entries.size());
  reply->reply.pEntries = reply->entries.empty() ? nullptr : reply->entries.data();
  // The address handed out is inside the heap-held Reply, so it stays valid until ABFreeFullReply
  // erases it.
  ABFullReply* handed_out = &reply->reply;
  replies_.emplace(handed_out, std::move(reply));
  return handed_out;
}

std::uint32_t StandinEngine::invoke_address_book(ABRequest* request) {
  if (!begin_call("ABInvokeAddressBook") || request == nullptr) return 0;
  if (settings_.fails("ABInvokeAddressBook")) return 0;
  // The request is logged before any press, so the request line comes ahead of its press lines.
  append_line(settings_.request_log_path, describe_request(*request));
  press_buttons(*request);
  // Result and reply are written only after the callbacks have run.
  request->dwResult = settings_.dialog.result;
  request->pReply = settings_.dialog.leave_reply ? make_reply(*request) : nullptr;
  return 1;
}

std::uint32_t StandinEngine::free_full_reply(ABFullReply* reply) {
  begin_call("ABFreeFullReply");  // honoured all the same, but counted
  // A reply not in the map, or one already freed, counts as a bad free.
  if (replies_.erase(reply) == 0) {
    ++bad_frees_;
    report("ABFreeFullReply given a reply it never handed out");
    return 0;
  }
  return 1;
}

ABStandinCounts StandinEngine::counts() const {
  // A snapshot: the held-object counts are the map sizes at this moment.
  ABStandinCounts counts{};
  counts.initialisations = initialisations_;
  counts.book_lists = static_cast<std::int32_t>(book_lists_.size());
  counts.replies = static_cast<std::int32_t>(replies_.size());
  counts.open_books = static_cast<std::int32_t>(open_books_.size());
  counts.bad_frees = bad_frees_;
  counts.uninitialised_calls = uninitialised_calls_;
  counts.calls_past_the_end = calls_past_the_end_;
  return counts;
}

}  // namespace tools::addressbook_engine
