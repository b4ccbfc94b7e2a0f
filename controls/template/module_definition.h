// What each control module gives the control template: its resources (strings, bitmaps, icons,
// dialogs, version block), its type library, and its module object with the start and end of
// the module. Each control module defines module_definition() once.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/com/bitmap.h"
#include "platform/com/dialog.h"
#include "platform/com/type_library.h"

namespace controls::control_template {

struct VersionBlock {
  std::string file_version;     // "7. 0. 0. 2"
  std::string product_version;  // "7. 0. 0. 2"
  std::uint32_t language = 0x0409;
  std::uint32_t code_page = 0x04B0;
  // The string table, in order; "OLESelfRegister" with an empty value marks a module that
  // registers itself.
  std::vector<std::pair<std::string, std::string>> strings;

  const std::string* find(const std::string& key) const;
};

struct ModuleResources {
  std::map<int, std::string> strings;
  std::map<int, platform::com::Bitmap> bitmaps;
  std::map<int, std::vector<platform::com::Bitmap>> icons;  // each icon's images, largest first
  std::map<int, platform::com::DialogTemplate> dialogs;
  VersionBlock version;
};

// The module object: the start of the module may refuse the load.
class ControlModule {
 public:
  virtual ~ControlModule() = default;
  // False refuses to load the module.
  virtual bool InitInstance() { return true; }
  // Why InitInstance refused the load, in words for the user; empty when it says nothing more.
  virtual std::string refusal() const { return {}; }
  virtual int ExitInstance() { return 0; }
};

struct ModuleDefinition {
  const platform::com::TypeLibraryDescription* type_library = nullptr;
  const ModuleResources* resources = nullptr;
  ControlModule* module = nullptr;
};

// Defined by each control module.
const ModuleDefinition& module_definition();

// Resource access of this module; each load is a fresh copy that the caller drops after use.
std::optional<platform::com::Bitmap> LoadBitmap(int id);
std::string LoadString(int id);
std::optional<platform::com::DialogTemplate> LoadDialog(int id);
// A property page's dialog: an empty one when the module has no dialog of that id.
platform::com::DialogTemplate LoadPageDialog(int id);

}  // namespace controls::control_template
