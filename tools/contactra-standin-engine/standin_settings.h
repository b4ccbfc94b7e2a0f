// The switches of the stand-in engine, read from the environment at every ABInitialize:
//
//   ADDRESSBOOK_STANDIN_FAIL         comma-separated entry point names that fail from then on:
//                                    ABInitialize answers 0, ABGetAddrBooks null with a count
//                                    of 0, ABGetABAccess 0, ABGetRowFirst and ABGetRowNext 0,
//                                    ABInvokeAddressBook returns at once without touching the
//                                    request; the others are only logged.
//   ADDRESSBOOK_STANDIN_BOOKS        how many of its books ABGetAddrBooks lists (0 to 3; more
//                                    lists all three).
//   ADDRESSBOOK_STANDIN_DIALOG       what the user does in the dialog, as "key=value" pairs
//                                    separated by ';':
//                                      press=dial,mail,...  buttons pressed, in order; a press of
//                                                           a button whose record dismisses the
//                                                           dialog ends the presses
//                                      choose=1,3           positions (1-based) in the shown
//                                                           book of the addresses chosen; a
//                                                           position the book lacks gives an
//                                                           entry without a row; empty: none
//                                      result=N             the dwResult written (default 1)
//                                      reply=none           leave no reply (pReply null)
//                                    Default: choose=1;result=1.
//   ADDRESSBOOK_STANDIN_ROWS_NEVER_END
//                                    "1" makes a misbehaving engine: ABGetRowFirst and
//                                    ABGetRowNext answer 1 where they would answer 0 for want of
//                                    a row, leaving the cursor empty (designating no row); after
//                                    1,000 further ABGetRowNext calls on the ended walk it
//                                    answers 0 after all.
//   ADDRESSBOOK_STANDIN_LOG          a file to which every entry point call appends its name, one
//                                    line per call.
//   ADDRESSBOOK_STANDIN_REQUEST_LOG  a file to which every dialog appends one line describing the
//                                    request it was given (see describe_request) and one line
//                                    "press Dial" or "press Mail" per button it pressed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tools::addressbook_engine {

enum class Button { dial, mail };

struct DialogScript {
  std::vector<Button> presses;
  std::vector<std::int32_t> chosen_positions{1};
  std::uint32_t result = 1;
  bool leave_reply = true;
};

struct Settings {
  std::set<std::string, std::less<>> failing_entry_points;
  std::size_t listed_books = 3;
  DialogScript dialog;
  bool rows_never_end = false;
  std::string log_path;
  std::string request_log_path;

  bool fails(std::string_view entry_point) const {
    return failing_entry_points.contains(entry_point);
  }
};

// Reads an environment variable; null when it is not set.
using EnvironmentReader = std::function<const char*(const char*)>;

// The settings the environment gives; a malformed part is ignored and keeps its default.
Settings read_settings(const EnvironmentReader& environment);

// The dialog script of one ADDRESSBOOK_STANDIN_DIALOG text.
DialogScript parse_dialog_script(std::string_view text);

}  // namespace tools::addressbook_engine
