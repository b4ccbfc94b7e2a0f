// Key paths and names as the registry reads them: a path splits on '\' into components of 1 to
// 255 bytes, at most 512 of them; "." and ".." are names like any other. Names compare ignoring
// ASCII case through their folded form; every other byte compares as it is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/registry_api.h"

namespace platform::registry {

using KeyPath = std::vector<std::string_view>;

// Splits a sub key path (NULL and "" give no component). A leading, trailing or doubled '\'
// gives ERROR_BAD_PATHNAME; a component longer than 255 bytes or more than 512 levels give
// ERROR_INVALID_PARAMETER. The components view into `path`.
LONG split_key_path(std::string_view path, KeyPath& components);
// A path to open or create as the platform reads it: any number of closing '\' are dropped
// ("Software\App\" and "Software\App\\" name "Software\App"); a path of separators alone
// keeps one, which names no key.
std::string_view without_closing_separators(std::string_view path);
inline std::string_view optional_text(const char* text) {
  return text ? text : std::string_view{};
}

// ERROR_INVALID_PARAMETER for a value name longer than the limit, else ERROR_SUCCESS.
LONG check_value_name(std::string_view name);

// The form two names are compared in.
std::string fold_name(std::string_view name);

}  // namespace platform::registry
