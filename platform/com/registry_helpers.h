// The few registry operations that registration, the loader and the type libraries need, on
// whole paths below a root key, over the platform-shaped registry calls.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/registry/registry_api.h"

namespace platform::com::registry_helpers {

using platform::registry::HKEY;
using platform::registry::LONG;

// Creates the key (and its path) and sets a REG_SZ value ("" names the unnamed value).
LONG set_string(HKEY root, std::string_view path, std::string_view name, std::string_view text);
// Creates the key and its path.
LONG create_key(HKEY root, std::string_view path);
// A REG_SZ or REG_EXPAND_SZ value's text up to its first zero byte; nothing when missing.
std::optional<std::string> query_string(HKEY root, std::string_view path, std::string_view name);
// Whether the key exists.
bool key_exists(HKEY root, std::string_view path);
// Deletes the key and everything below it.
LONG delete_tree(HKEY root, std::string_view path);
// Why this process's registry refuses a store, in one line naming the directory or file and the
// rule, once a look at HKEY_CLASSES_ROOT has opened both stores; empty when none is refused.
// A control module's registry is its own copy: this answers for the caller's, which finds the
// same stores and so the same refusal.
std::string store_refusal();

}  // namespace platform::com::registry_helpers
