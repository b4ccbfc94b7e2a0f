/*
 * Splits and checks registry key paths and names, and folds names to ASCII lower case so they can
 * be compared.
 */
#include "platform/registry/key_name.h"

namespace platform::registry {

namespace {

constexpr char kSeparator = '\\';

char fold_byte(char byte) {
  // Only the bytes A to Z change; every other byte, including each byte above 127, stays as it is.
  return (byte >= 'A' && byte <= 'Z') ? char(byte - 'A' + 'a') : byte;
}

}  // namespace

LONG split_key_path(std::string_view path, KeyPath& components) {
  components.clear();
  if (path.empty()) return ERROR_SUCCESS;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = path.find(kSeparator, start);
    const std::string_view component =
        path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (component.empty()) return ERROR_BAD_PATHNAME;
    if (component.size() > MAX_KEY_NAME_BYTES) return ERROR_INVALID_PARAMETER;
    // This is checked before the push, so a path of exactly 512 components passes and a 513th
    // component fails.
    if (components.size() == MAX_KEY_DEPTH) return ERROR_INVALID_PARAMETER;
    components.push_back(component);
    if (end == std::string_view::npos) return ERROR_SUCCESS;
    start = end + 1;
  }
}

std::string_view without_closing_separators(std::string_view path) {
  while (path.size() > 1 && path.back() == kSeparator) path.remove_suffix(1);
  return path;
}

LONG check_value_name(std::string_view name) {
  return name.size() > MAX_VALUE_NAME_BYTES ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
}

std::string fold_name(std::string_view name) {
  std::string folded(name);
  for (char& byte : folded) byte = fold_byte(byte);
  return folded;
}

}  // namespace platform::registry
