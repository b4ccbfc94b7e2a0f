/*
 * Finds the system directory and its Help folder, checking each against the 260-character buffer,
 * and reports file attributes through stat.
 */
#include "controls/template/help_directory.h"

#include <sys/stat.h>

#include <cstdlib>

namespace controls::control_template {

namespace {

constexpr std::uint32_t FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr const char* kDefaultSystemDirectory = "/usr/share/callora";

}  // namespace

std::string help_directory(const std::optional<std::string>& system_directory,
                           const AttributeQuery& attributes) {
  if (!system_directory || system_directory->empty()) return {};
  std::string path = *system_directory;
  path += path.back() == '/' ? "Help" : "/Help";
  // The closing zero counts: a 254-character directory plus "/Help" is 259, plus 1 gives 260 and
  // fits; one character more gives none.
  if (path.size() + 1 > kHelpDirectoryCapacity) return {};
  std::uint32_t found = attributes(path);
  if (found == INVALID_FILE_ATTRIBUTES || (found & FILE_ATTRIBUTE_DIRECTORY) == 0) return {};
  return path;
}

std::optional<std::string> GetSystemDirectory() {
  const char* configured = std::getenv("CALLORA_SYSTEM_DIR");
  // An unset or empty variable falls back to the default directory.
  std::string directory = configured && *configured ? configured : kDefaultSystemDirectory;
  if (directory.size() + 1 > kHelpDirectoryCapacity) return std::nullopt;
  return directory;
}

std::uint32_t GetFileAttributes(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return INVALID_FILE_ATTRIBUTES;
  // stat follows symbolic links, so a link to a directory counts as a directory.
  return S_ISDIR(status.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

}  // namespace controls::control_template
