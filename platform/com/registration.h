// The registry entries that make a class creatable, below HKEY_CLASSES_ROOT, and their removal.
//
// A control class:
//   CLSID\{id}                     (default) the user type name
//   CLSID\{id}\InprocServer32      (default) the module path; ThreadingModel "Apartment"
//   CLSID\{id}\ProgID              (default) the ProgID
//   CLSID\{id}\Control             (empty)
//   CLSID\{id}\Insertable          (empty; only an insertable class)
//   CLSID\{id}\ToolboxBitmap32     (default) "module path, bitmap id"
//   CLSID\{id}\MiscStatus          (default) "0"; its sub key 1 (default) the misc status, decimal
//   CLSID\{id}\TypeLib             (default) the type-library id
//   CLSID\{id}\Version             (default) "major.minor"
//   ProgID                         (default) the user type name
//   ProgID\CLSID                   (default) the class id
//   ProgID\Insertable              (empty; only an insertable class)
// A property page class: CLSID\{id} with the page's type name and InprocServer32.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/com/guid.h"

namespace platform::com {

struct ControlClassRegistration {
  std::string module_path;
  Guid class_id;
  std::string prog_id;
  std::string type_name;
  int toolbox_bitmap_id = 0;
  bool insertable = false;
  std::uint32_t misc_status = 0;
  Guid type_library;
  std::uint16_t major = 1;
  std::uint16_t minor = 0;
};

// Each returns true when every registry write or deletion succeeded.
bool RegisterControlClass(const ControlClassRegistration& control);
bool RegisterPropertyPageClass(const std::string& module_path, const Guid& class_id,
                               const std::string& type_name);
// Removes the class id's key with all below it and, when given, the ProgID's. A key that is not
// there is no failure.
bool UnregisterClass(const Guid& class_id, const std::optional<std::string>& prog_id);

// "CLSID\{id}"
std::string class_key(const Guid& class_id);

}  // namespace platform::com
