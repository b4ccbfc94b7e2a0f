// One line of a control-host script split into words: words are separated by blanks; a word in
// double quotes may hold blanks and the escapes \\, \", \n, \r, \t and \xHH.
#pragma once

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

}  // namespace tools::control_host
