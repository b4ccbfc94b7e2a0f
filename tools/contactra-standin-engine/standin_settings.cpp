#include "tools/contactra-standin-engine/standin_settings.h"

#include <charconv>

namespace tools::addressbook_engine {
namespace {

// Empty parts are dropped: "a,,b," gives "a" and "b", and an empty text gives no parts at all.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (!text.empty()) {
    const std::size_t end = text.find(separator);
    const std::string_view part = text.substr(0, end);
    if (!part.empty()) parts.push_back(part);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return parts;
}

template <typename Number>
std::optional<Number> parse_number(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number: "12x" and "" give none, and so does a value outside the
  // type's range, which from_chars reports as an error.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Unknown names are skipped, not rejected, so "dial,ring" presses only Dial.
std::vector<Button> parse_presses(std::string_view text) {
  std::vector<Button> presses;
  for (std::string_view name : split(text, ',')) {
    if (name == "dial") presses.push_back(Button::dial);
    if (name == "mail") presses.push_back(Button::mail);
  }
  return presses;
}

// Parts that are not 32-bit integers are skipped; zero and negative positions are kept as written.
std::vector<std::int32_t> parse_positions(std::string_view text) {
  std::vector<std::int32_t> positions;
  for (std::string_view part : split(text, ',')) {
    if (const auto position = parse_number<std::int32_t>(part)) positions.push_back(*position);
  }
  return positions;
}

// A later pair with the same key replaces the earlier value, and an unknown key is ignored. An
// empty choose value clears the default position 1. Any reply value other than "none" leaves a
// reply.
void apply_dialog_pair(std::string_view key, std::string_view value, DialogScript& script) {
  if (key == "press") script.presses = parse_presses(value);
  if (key == "choose") script.chosen_positions = parse_positions(value);
  if (key == "reply") script.leave_reply = value != "none";
  if (key == "result") {
    if (const auto result = parse_number<std::uint32_t>(value)) script.result = *result;
  }
}

}  // namespace

DialogScript parse_dialog_script(std::string_view text) {
  DialogScript script;
  for (std::string_view pair : split(text, ';')) {
    const std::size_t equals = pair.find('=');
    // Only the first '=' splits a pair, so "reply=a=b" has the value "a=b".
    if (equals == std::string_view::npos) continue;
    apply_dialog_pair(pair.substr(0, equals), pair.substr(equals + 1), script);
  }
  return script;
}

Settings read_settings(const EnvironmentReader& environment) {
  Settings settings;
  if (const char* failing = environment("ADDRESSBOOK_STANDIN_FAIL")) {
    for (std::string_view name : split(failing, ',')) {
      settings.failing_entry_points.emplace(name);
    }
  }
  if (const char* books = environment("ADDRESSBOOK_STANDIN_BOOKS")) {
    const auto count = parse_number<std::size_t>(books);
    // A count that does not parse keeps the default of 3.
    if (count) settings.listed_books = *count;
  }
  if (const char* dialog = environment("ADDRESSBOOK_STANDIN_DIALOG")) {
    settings.dialog = parse_dialog_script(dialog);
  }
  if (const char* never_end = environment("ADDRESSBOOK_STANDIN_ROWS_NEVER_END")) {
    // When the variable is set, any value other than exactly "1" turns the endless rows off.
    settings.rows_never_end = std::string_view(never_end) == "1";
  }
  if (const char* log = environment("ADDRESSBOOK_STANDIN_LOG")) settings.log_path = log;
  if (const char* log = environment("ADDRESSBOOK_STANDIN_REQUEST_LOG")) {
    settings.request_log_path = log;
  }
  return settings;
}

}  // namespace tools::addressbook_engine
