// The stand-in address book engine: serves the books of standin_books.h, plays the dialog its
// settings script, and keeps every list, reply and open book it hands out until it is given back,
// so a test can see what a caller failed to free. It counts, and reports as it happens, every
// misuse it can see: a call of an entry point while no initialisation is in force (before the
// first ABInitialize or after the last ABDeinitialize, the frees included), a free of something
// it never handed out, and a row walk continued after it had ended. When it goes (the library is
// unloaded) it reports what was never given back. One instance serves the whole library; all
// calls come from one thread (the engine calls back into its caller while the dialog runs, so it
// takes no lock).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/contactra/engine/engine_api.h"
#include "tools/contactra-standin-engine/standin_books.h"
#include "tools/contactra-standin-engine/standin_inspect.h"
#include "tools/contactra-standin-engine/standin_settings.h"

namespace tools::addressbook_engine {

// One line describing a request as the dialog received it: tab-separated key=value pairs
// version, flags, target, caption, close, exit, book (first datum:name), reserved3, dial and mail
// (text|dismiss flag|whether a callback is set); a null text shows as "(null)".
std::string describe_request(const ABRequest& request);

// Receives one line for each misuse the engine sees.
using Reporter = std::function<void(const std::string&)>;

// How many ABGetRowNext calls past the end of a walk an engine whose rows never end answers 1 to
// before it gives up and answers 0, so that a caller that never looks at the cursor still ends.
inline constexpr std::int32_t kCallsPastTheEndBeforeGivingUp = 1000;

class StandinEngine {
 public:
  explicit StandinEngine(EnvironmentReader environment, Reporter report = {});
  ~StandinEngine();
  StandinEngine(const StandinEngine&) = delete;
  StandinEngine& operator=(const StandinEngine&) = delete;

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
    bool walk_ended = false;              // the walk went past the last row (rows never end)
    std::int32_t calls_past_the_end = 0;
  };

  // Logs the call; false (and counted) when no initialisation is in force.
  bool begin_call(const char* entry_point);
  void report(const std::string& line) const;
  // The answer of a walk that has no row left: the cursor designates none.
  ABBool no_row_left(OpenBook& open, ABRowCursor& cursor);
  void append_line(const std::string& path, const std::string& line) const;
  OpenBook* find_open_book(ABHandle handle);
  void press_buttons(ABRequest& request);
  ABFullReply* make_reply(const ABRequest& request);

  EnvironmentReader environment_;
  Reporter report_;
  Settings settings_;
  std::int32_t initialisations_ = 0;
  std::int32_t bad_frees_ = 0;
  std::int32_t uninitialised_calls_ = 0;
  std::int32_t calls_past_the_end_ = 0;
  ABHandle next_handle_ = 1;
  std::map<ABIdent**, std::unique_ptr<BookList>> book_lists_;
  std::map<ABFullReply*, std::unique_ptr<Reply>> replies_;
  std::map<ABHandle, OpenBook> open_books_;
};

}  // namespace tools::addressbook_engine
