// One line of a control-host script split into words: words are separated by blanks; a word in
// double quotes may hold blanks and the escapes \\, \", \n, \r, \t and \xHH.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace tools::control_host {

struct ScriptWord {
  std::string text;
  bool quoted = false;
};

struct ScriptLine {
  bool ok = true;
  std::string error;
  std::vector<ScriptWord> words;
};

ScriptLine split_script_line(std::string_view line);

// The longest script line taken; a longer one is read to its end and dropped.
inline constexpr std::size_t kMaximumScriptLineBytes = std::size_t{1} << 20;

enum class ScriptLineRead { line, too_long, end };

// Reads the next line of `script` (without its newline) into `line`, holding at most
// kMaximumScriptLineBytes of it: too_long when the line was longer (the whole line is consumed,
// `line` holds its start), end when the script has ended. A read error sets badbit and ends.
ScriptLineRead read_script_line(std::istream& script, std::string* line);

}  // namespace tools::control_host
