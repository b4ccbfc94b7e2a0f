#include <gtest/gtest.h>

#include "tools/control-host/script_line.h"

namespace tools::control_host {
namespace {

std::vector<std::string> texts(const ScriptLine& line) {
  std::vector<std::string> words;
  for (const ScriptWord& word : line.words) words.push_back(word.text);
  return words;
}

TEST(ScriptLine, SplitsOnBlanksAndReadsQuotedTextsWithEscapes) {
  ScriptLine line = split_script_line("  set r  SubKey \"Software\\\\My Key\" ");
  ASSERT_TRUE(line.ok) << line.error;
  EXPECT_EQ(texts(line), (std::vector<std::string>{"set", "r", "SubKey", "Software\\My Key"}));
  EXPECT_FALSE(line.words[2].quoted);
  EXPECT_TRUE(line.words[3].quoted);

  line = split_script_line("set r String \"a\\\"b\\n\\t\\x41\\r\" \"\"");
  ASSERT_TRUE(line.ok) << line.error;
  EXPECT_EQ(line.words[3].text, "a\"b\n\tA\r");
  EXPECT_EQ(line.words[4].text, "");
  EXPECT_TRUE(line.words[4].quoted) << "an empty quoted text is still a word";
  EXPECT_TRUE(split_script_line("   ").words.empty());
}

TEST(ScriptLine, ReportsBrokenQuotes) {
  EXPECT_EQ(split_script_line("set r String \"open").error, "missing closing quote");
  EXPECT_EQ(split_script_line("set r String \"a\\q\"").error, "unknown escape \\q");
  EXPECT_EQ(split_script_line("set r String \"\\x4\"").error, "\\x needs two hex digits");
  EXPECT_EQ(split_script_line("set r String \"a\"b").error, "text right after a closing quote");
}

}  // namespace
}  // namespace tools::control_host
