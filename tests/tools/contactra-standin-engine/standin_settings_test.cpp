/*
 * Tests read_settings and parse_dialog_script directly, with no engine. settings_of turns a map
 * into the lookup function that read_settings takes, answering null for absent names as getenv
 * does. The cases fix the defaults, how each switch is parsed, and which malformed values fall
 * back to a default. A seeded fuzz loop checks that the dialog-script parser tolerates empty and
 * unknown pairs.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "tools/contactra-standin-engine/standin_settings.h"

namespace tools::addressbook_engine {
namespace {

Settings settings_of(const std::map<std::string, std::string>& environment) {
  return read_settings([&](const char* name) -> const char* {
    const auto found = environment.find(name);
    return found == environment.end() ? nullptr : found->second.c_str();
  });
}

// Defaults: no failing entry points, three books, a dialog that presses nothing, chooses position
// 1, returns 1 and leaves a reply, rows that end, and no logs.
TEST(StandinSettings, WithoutEnvironmentEverythingWorksAndTheDialogChoosesTheFirstAddress) {
  const Settings settings = settings_of({});
  EXPECT_TRUE(settings.failing_entry_points.empty());
  EXPECT_EQ(settings.listed_books, 3u);
  EXPECT_TRUE(settings.dialog.presses.empty());
  EXPECT_EQ(settings.dialog.chosen_positions, std::vector<std::int32_t>{1});
  EXPECT_EQ(settings.dialog.result, 1u);
  EXPECT_TRUE(settings.dialog.leave_reply);
  EXPECT_FALSE(settings.rows_never_end);
  EXPECT_TRUE(settings.log_path.empty());
  EXPECT_TRUE(settings.request_log_path.empty());
}

// The empty name between the two commas is dropped, so the list holds two names, not three.
TEST(StandinSettings, FailingEntryPointsAreReadAsACommaList) {
  const Settings settings =
      settings_of({{"ADDRESSBOOK_STANDIN_FAIL", "ABGetABAccess,,ABInitialize"}});
  EXPECT_TRUE(settings.fails("ABGetABAccess"));
  EXPECT_TRUE(settings.fails("ABInitialize"));
  EXPECT_FALSE(settings.fails("ABGetRowFirst"));
  EXPECT_EQ(settings.failing_entry_points.size(), 2u);
}

// Only a whole non-negative number replaces the default of 3; a sign, a trailing letter or an
// empty text keeps it. A number above three, such as 9, is stored as given, and only the listing
// keeps to the known books.
TEST(StandinSettings, BookCountKeepsItsDefaultWhenNotANumber) {
  struct Case {
    const char* text;
    std::size_t listed;
  };
  for (const Case& c : {Case{"0", 0}, Case{"2", 2}, Case{"9", 9}, Case{"-1", 3}, Case{"two", 3},
                        Case{"", 3}, Case{"2x", 3}}) {
    EXPECT_EQ(settings_of({{"ADDRESSBOOK_STANDIN_BOOKS", c.text}}).listed_books, c.listed)
        << c.text;
  }
}

// Only the exact text 1 turns the switch on; 11 does not.
TEST(StandinSettings, RowsNeverEndOnlyWithOne) {
  for (const char* text : {"1", "0", "", "yes", "11"}) {
    EXPECT_EQ(settings_of({{"ADDRESSBOOK_STANDIN_ROWS_NEVER_END", text}}).rows_never_end,
              std::string(text) == "1")
        << text;
  }
}

TEST(StandinSettings, DialogScript) {
  const DialogScript script = parse_dialog_script("press=dial,mail,dial;choose=1,3,9;result=2");
  EXPECT_EQ(script.presses, (std::vector<Button>{Button::dial, Button::mail, Button::dial}));
  EXPECT_EQ(script.chosen_positions, (std::vector<std::int32_t>{1, 3, 9}));
  EXPECT_EQ(script.result, 2u);
  EXPECT_TRUE(script.leave_reply);
}

TEST(StandinSettings, DialogScriptEdges) {
  EXPECT_TRUE(parse_dialog_script("choose=").chosen_positions.empty());
  // reply=none alone clears leave_reply; any other value keeps the default.
  EXPECT_FALSE(parse_dialog_script("reply=none").leave_reply);
  EXPECT_TRUE(parse_dialog_script("reply=yes").leave_reply);
  // Unknown keys, malformed pairs and unknown buttons are skipped.
  const DialogScript script = parse_dialog_script("colour=red;result;press=fax,mail;result=x");
  EXPECT_EQ(script.presses, std::vector<Button>{Button::mail});
  // A result pair with no = sign or a non-numeric value leaves the default of 1, and choose keeps
  // its default because no choose pair was given.
  EXPECT_EQ(script.result, 1u);
  EXPECT_EQ(script.chosen_positions, std::vector<std::int32_t>{1});
}

// DialogScript is compared field by field here.
bool same_script(const DialogScript& a, const DialogScript& b) {
  return a.presses == b.presses && a.chosen_positions == b.chosen_positions &&
         a.result == b.result && a.leave_reply == b.leave_reply;
}

// A bounded fuzz run: texts made of the script's own words and separators in random order parse
// without fault, and empty pairs or unknown keys around them change nothing.
TEST(StandinSettings, RandomScriptsParseAndIgnoreEmptyAndUnknownPairs) {
  // The words include an empty string and a number too large for 32 bits, so the parser meets
  // empty tokens and overflow.
  const std::vector<std::string> words = {"press", "choose",      "result", "reply", "=", ";",
                                          ",",     "dial",        "mail",   "none",  "1", "-7",
                                          "42",    "99999999999", "",       "x"};
  // A fixed seed draws the same 2000 texts on every run, so any failure can be repeated.
  std::mt19937 generator(20261214);
  std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    for (int i = 0; i < 12; ++i) text += words[pick(generator)];
    const DialogScript script = parse_dialog_script(text);
    // A leading semicolon and a doubled one add empty pairs, and colour=red adds an unknown key;
    // neither may change the result of the parse.
    EXPECT_TRUE(same_script(script, parse_dialog_script(";" + text + ";;colour=red"))) << text;
  }
}

// The log paths are taken as given, and the dialog script comes from its own variable.
TEST(StandinSettings, LogPathsAndDialogFromTheEnvironment) {
  const Settings settings = settings_of({{"ADDRESSBOOK_STANDIN_LOG", "/tmp/calls"},
                                         {"ADDRESSBOOK_STANDIN_REQUEST_LOG", "/tmp/requests"},
                                         {"ADDRESSBOOK_STANDIN_DIALOG", "result=0;reply=none"}});
  EXPECT_EQ(settings.log_path, "/tmp/calls");
  EXPECT_EQ(settings.request_log_path, "/tmp/requests");
  EXPECT_EQ(settings.dialog.result, 0u);
  EXPECT_FALSE(settings.dialog.leave_reply);
}

}  // namespace
}  // namespace tools::addressbook_engine
