// The stand-in address book engine: serves the books of standin_books.h, plays the dialog its
// settings script, and keeps every list, reply and open book it hands out until it is given back,
// so a test can see what a caller failed to free. One instance serves the whole library; all
// calls come from one thread (the engine calls back into its caller while the dialog runs, so it
// takes no lock).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/addressbook/engine/engine_api.h"
#include "tools/addressbook-engine/standin_books.h"
#include "tools/addressbook-engine/standin_inspect.h"
#include "tools/addressbook-engine/standin_settings.h"

namespace tools::addressbook_engine {

// One line describing a request as the dialog received it: tab-separated key=value pairs
// version, flags, target, caption, close, exit, book (first datum:name), reserved3, dial and mail
// (text|dismiss flag|whether a callback is set); a null text shows as "(null)".
std::string describe_request(const ABRequest& request);

class StandinEngine {
 public:
  explicit StandinEngine(EnvironmentReader environment);

  std::uint32_t initialize(std::uint32_t reserved1, std::uint32_t version, std::uint32_t reserved2);
  std::uint32_t deinitialize();
  std::uint32_t invoke_address_book(ABRequest* request);
  std::uint32_t free_full_reply(ABFullReply* reply);
  ABHandle get_access(const ABIdent* book);
  ABBool get_row_first(ABHandle handle, ABRowCursor* cursor);
  ABBool get_row_next(ABHandle handle, ABRowCursor* cursor);
  std::uint32_t get_row_close(ABHandle handle, ABRowCursor* cursor);
  std::uint32_t free_access(ABHandle handle);
  ABIdent** get_address_books(std::int32_t* count);
  std::uint32_t free_ident_array(ABIdent** books, std::int32_t count);

  ABStandinCounts counts() const;

 private:
  struct BookList {
    std::vector<ABIdent> idents;
    std::vector<ABIdent*> pointers;
  };
  struct Reply {
    ABFullReply reply{};
    std::vector<ABReplyEntry> entries;
  };
  struct OpenBook {
    const Book* book = nullptr;
    std::optional<std::size_t> position;  // the walk's current row; none before a walk
  };

  // Logs the call; false (and counted) when the engine is not initialised.
  bool begin_call(const char* entry_point, bool needs_engine = true);
  void append_line(const std::string& path, const std::string& line) const;
  OpenBook* find_open_book(ABHandle handle);
  void press_buttons(ABRequest& request);
  ABFullReply* make_reply(const ABRequest& request);

  EnvironmentReader environment_;
  Settings settings_;
  std::int32_t initialisations_ = 0;
  std::int32_t bad_frees_ = 0;
  std::int32_t uninitialised_calls_ = 0;
  ABHandle next_handle_ = 1;
  std::map<ABIdent**, std::unique_ptr<BookList>> book_lists_;
  std::map<ABFullReply*, std::unique_ptr<Reply>> replies_;
  std::map<ABHandle, OpenBook> open_books_;
};

}  // namespace tools::addressbook_engine
