// The help directory registered with a module's type library: the system directory's "Help"
// folder when it exists as a directory, else none (the empty text). Built within a fixed buffer
// of 260 characters including the closing zero: a system directory that leaves no room for the
// appended part, or that cannot be read, also gives none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace controls::control_template {

inline constexpr std::size_t kHelpDirectoryCapacity = 260;
inline constexpr std::uint32_t INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
inline constexpr std::uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;

// The attributes of a path, INVALID_FILE_ATTRIBUTES when it does not exist.
using AttributeQuery = std::function<std::uint32_t(const std::string& path)>;

// `system_directory` is nothing when it could not be read. The separator is '/'; a directory
// that already ends in one gets "Help" appended, any other "/Help".
std::string help_directory(const std::optional<std::string>& system_directory,
                           const AttributeQuery& attributes);

// The system directory of this installation: $CALLORA_SYSTEM_DIR, else /usr/share/callora.
std::optional<std::string> GetSystemDirectory();
// The attributes of a file: FILE_ATTRIBUTE_DIRECTORY for a directory, 0x80 (normal) for anything
// else that exists, INVALID_FILE_ATTRIBUTES when nothing is there.
std::uint32_t GetFileAttributes(const std::string& path);

}  // namespace controls::control_template
