/*
 * Reads a script line from a stream, with a length cap, and splits it into words: runs of
 * non-blank characters, or double-quoted texts whose backslash escapes are decoded. Neither step
 * throws for bad input. The reader returns a status, and the splitter sets ok and error in its
 * result.
 */
#include "tools/control-host/script_line.h"

#include <istream>
#include <streambuf>

namespace tools::control_host {

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A carriage return counts as blank, so a line ending in CRLF leaves no stray \r on its last word.
bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// Reads a quoted word starting after its opening quote; `at` ends after the closing quote.
bool read_quoted(std::string_view line, std::size_t& at, std::string& text, std::string& error) {
  while (at < line.size()) {
    char c = line[at++];
    if (c == '"') return true;
    if (c != '\\') {
      text += c;
      continue;
    }
    // A backslash as the line's last character ends the loop and is reported as a missing closing
    // quote.
    if (at >= line.size()) break;
    char escape = line[at++];
    switch (escape) {
      case '\\':
      case '"':
        text += escape;
        break;
      case 'n':
        text += '\n';
        break;
      case 'r':
        text += '\r';
        break;
      case 't':
        text += '\t';
        break;
      case 'x': {
        // Each digit is bounds-checked on its own, so "\x4" at the line's end fails, while "\x7f"
        // gives 7*16+15 = 127.
        int high = at < line.size() ? hex_value(line[at]) : -1;
        int low = at + 1 < line.size() ? hex_value(line[at + 1]) : -1;
        if (high < 0 || low < 0) {
          error = "\\x needs two hex digits";
          return false;
        }
        text += static_cast<char>(high * 16 + low);
        at += 2;
        break;
      }
      default:
        error = std::string("unknown escape \\") + escape;
        return false;
    }
  }
  error = "missing closing quote";
  return false;
}

}  // namespace

ScriptLine split_script_line(std::string_view line) {
  ScriptLine result;
  std::size_t at = 0;
  while (true) {
    while (at < line.size() && is_blank(line[at])) ++at;
    if (at >= line.size()) break;
    ScriptWord word;
    if (line[at] == '"') {
      ++at;
      word.quoted = true;
      if (!read_quoted(line, at, word.text, result.error)) {
        result.ok = false;
        return result;
      }
      // So "a"b fails instead of becoming two words.
      if (at < line.size() && !is_blank(line[at])) {
        result.ok = false;
        result.error = "text right after a closing quote";
        return result;
      }
    } else {
      std::size_t start = at;
      while (at < line.size() && !is_blank(line[at])) ++at;
      word.text = std::string(line.substr(start, at - start));
    }
    result.words.push_back(std::move(word));
  }
  return result;
}

ScriptLineRead read_script_line(std::istream& script, std::string* line) {
  line->clear();
  std::streambuf* buffer = script.rdbuf();
  bool read_any = false;
  bool too_long = false;
  try {
    // Bytes are taken from the buffer directly, so bytes past the cap are consumed and dropped,
    // and the next read starts after this line's newline.
    for (int c = buffer->sbumpc();; c = buffer->sbumpc()) {
      if (c == std::char_traits<char>::eof()) {
        script.setstate(std::ios::eofbit);
        // A last line without a newline still comes back as a line; only a read that got no byte
        // at all is the end.
        if (!read_any) return ScriptLineRead::end;
        break;
      }
      read_any = true;
      if (c == '\n') break;
      if (line->size() < kMaximumScriptLineBytes) {
        line->push_back(static_cast<char>(c));
      } else {
        too_long = true;
      }
    }
  } catch (...) {
    // A file buffer reports a failed read (a directory given as the script) by throwing.
    script.setstate(std::ios::badbit);
    return ScriptLineRead::end;
  }
  return too_long ? ScriptLineRead::too_long : ScriptLineRead::line;
}

}  // namespace tools::control_host
