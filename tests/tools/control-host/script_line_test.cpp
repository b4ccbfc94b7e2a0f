/*
 * Checks the script reader and the text printer. split_script_line turns one line into words:
 * quoted texts have their escapes resolved, and broken quotes are reported through ok and error.
 * read_script_line pulls lines from a stream under a byte bound. printable_text escapes control
 * bytes and rejected byte sequences, and cuts long output with "...".
 */
#include <gtest/gtest.h>

#include <sstream>

#include "tools/control-host/printable_text.h"
#include "tools/control-host/script_line.h"

namespace tools::control_host {
namespace {

// Collects only each word's text so a whole split compares in one expectation; the quoted flags
// are checked on their own.
std::vector<std::string> texts(const ScriptLine& line) {
  std::vector<std::string> words;
  for (const ScriptWord& word : line.words) words.push_back(word.text);
  return words;
}

TEST(ScriptLine, SplitsOnBlanksAndReadsQuotedTextsWithEscapes) {
  // The C++ literal puts an escaped backslash inside the quotes, so the word keeps one backslash
  // and its inner blank, while runs of blanks outside quotes only separate words.
  ScriptLine line = split_script_line("  set r  SubKey \"Software\\\\My Key\" ");
  ASSERT_TRUE(line.ok) << line.error;
  EXPECT_EQ(texts(line), (std::vector<std::string>{"set", "r", "SubKey", "Software\\My Key"}));
  EXPECT_FALSE(line.words[2].quoted);
  EXPECT_TRUE(line.words[3].quoted);

  // Tries each escape the splitter knows; \x41 takes exactly two hex digits and gives 'A', as the
  // expected text shows.
  line = split_script_line("set r String \"a\\\"b\\n\\t\\x41\\r\" \"\"");
  ASSERT_TRUE(line.ok) << line.error;
  EXPECT_EQ(line.words[3].text, "a\"b\n\tA\r");
  EXPECT_EQ(line.words[4].text, "");
  EXPECT_TRUE(line.words[4].quoted) << "an empty quoted text is still a word";
  // A line of blanks gives no words, unlike the empty quoted text above, which gives one.
  EXPECT_TRUE(split_script_line("   ").words.empty());
}

TEST(ScriptLine, ReportsBrokenQuotes) {
  // Each failure is matched on its exact message, so rewording an error in the splitter breaks
  // these expectations.
  EXPECT_EQ(split_script_line("set r String \"open").error, "missing closing quote");
  EXPECT_EQ(split_script_line("set r String \"a\\q\"").error, "unknown escape \\q");
  EXPECT_EQ(split_script_line("set r String \"\\x4\"").error, "\\x needs two hex digits");
  EXPECT_EQ(split_script_line("set r String \"a\"b").error, "text right after a closing quote");
}

TEST(ScriptLine, ALineLongerThanTheBoundIsReadToItsEndAndDropped) {
  // A line of exactly kMaximumScriptLineBytes is accepted; the second line, one "b" longer, is
  // not.
  const std::string longest(kMaximumScriptLineBytes, 'a');
  std::istringstream script(longest + "\n" + longest + "b\n" + "next\r\n" + "last");
  std::string line;
  EXPECT_EQ(read_script_line(script, &line), ScriptLineRead::line);
  EXPECT_EQ(line, longest);
  // A too_long read still consumes the rest of that line, so the next read starts cleanly at
  // "next".
  EXPECT_EQ(read_script_line(script, &line), ScriptLineRead::too_long);
  EXPECT_EQ(line.size(), kMaximumScriptLineBytes) << "no more than the bound is held";
  EXPECT_EQ(read_script_line(script, &line), ScriptLineRead::line);
  EXPECT_EQ(line, "next\r") << "the carriage return is a blank to the splitter";
  EXPECT_EQ(read_script_line(script, &line), ScriptLineRead::line);
  EXPECT_EQ(line, "last") << "the last line needs no newline";
  EXPECT_EQ(read_script_line(script, &line), ScriptLineRead::end);
  // Reaching the end reports end without leaving the stream bad.
  EXPECT_FALSE(script.bad());

  std::istringstream blank_lines("\n\n");
  // An empty line is a line, not the end: two newlines give two empty lines and only then end.
  EXPECT_EQ(read_script_line(blank_lines, &line), ScriptLineRead::line);
  EXPECT_EQ(line, "");
  EXPECT_EQ(read_script_line(blank_lines, &line), ScriptLineRead::line);
  EXPECT_EQ(read_script_line(blank_lines, &line), ScriptLineRead::end);
}

TEST(PrintableText, EscapesControlsAndInvalidUtf8AndCutsLongText) {
  struct Case {
    std::string text;
    std::string shown;
  } cases[] = {
      {"plain words, \"quotes\" and \\x41", "plain words, \"quotes\" and \\x41"},
      {"\x1b]0;title\x07\x1b[2J", "\\x1B]0;title\\x07\\x1B[2J"},
      {"tab\tnew\nline\r\x7f", "tab\\x09new\\x0Aline\\x0D\\x7F"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2"},
      {"\xc2\x9b"
       "31m",
       "\\xC2\\x9B"
       "31m"},  // the one-byte CSI, as UTF-8
      {"\xff\xfe\xc3", "\\xFF\\xFE\\xC3"},
      {"\xc0\xaf \xed\xa0\x80", "\\xC0\\xAF \\xED\\xA0\\x80"},  // overlong; a surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(printable_text(c.text), c.shown);

  // 200 characters is the most shown whole; at 201 the text is cut to 200 plus "...".
  EXPECT_EQ(printable_text(std::string(200, 'x')), std::string(200, 'x'));
  EXPECT_EQ(printable_text(std::string(201, 'x')), std::string(200, 'x') + "...");
  // The bound counts shown characters: each escape takes four, so fifty escapes fill 200 and the
  // rest of the three million bytes is dropped whole rather than part of an escape being kept.
  EXPECT_EQ(printable_text(std::string(3000000, '\x1b')), [] {
    std::string shown;
    for (int i = 0; i < 50; ++i) shown += "\\x1B";
    return shown + "...";
  }()) << "never more than the bound, and no escape cut in two";
  // 199 plain bytes plus a two-byte character would make 201, so the whole character is dropped
  // rather than split.
  EXPECT_EQ(printable_text(std::string(199, 'x') + "\xc3\xa9"), std::string(199, 'x') + "...")
      << "no character cut in two";
}

}  // namespace
}  // namespace tools::control_host
