/*
 * Writes and removes the class-root registry entries for in-process controls and property pages.
 * Every key goes under HKEY_CLASSES_ROOT through the registry helpers. The registration functions
 * chain their writes with &&, so the first failing write ends the run and leaves the keys written
 * before it in place. A control gets its class key with server, ProgID, toolbox bitmap, status,
 * type library and version entries, plus a ProgID key that points back to the class. A property
 * page gets only the server entries. Unregistering deletes whole trees.
 */
#include "platform/com/registration.h"

#include <cstdio>

#include "platform/com/registry_helpers.h"

namespace platform::com {

namespace reg = platform::registry;
namespace helpers = registry_helpers;

namespace {

bool set(std::string_view path, std::string_view name, std::string_view text) {
  return helpers::set_string(reg::HKEY_CLASSES_ROOT, path, name, text) == reg::ERROR_SUCCESS;
}

bool create(std::string_view path) {
  return helpers::create_key(reg::HKEY_CLASSES_ROOT, path) == reg::ERROR_SUCCESS;
}

bool remove_tree(const std::string& path) {
  // An absent key counts as removed, so unregistering twice still succeeds.
  if (!helpers::key_exists(reg::HKEY_CLASSES_ROOT, path)) return true;
  return helpers::delete_tree(reg::HKEY_CLASSES_ROOT, path) == reg::ERROR_SUCCESS;
}

bool register_server(const std::string& key, const std::string& type_name,
                     const std::string& module_path) {
  // The empty name sets the key's default value. The server is registered with the Apartment
  // threading model.
  return set(key, "", type_name) && set(key + "\\InprocServer32", "", module_path) &&
         set(key + "\\InprocServer32", "ThreadingModel", "Apartment");
}

std::string version_text(std::uint16_t major, std::uint16_t minor) {
  char text[16];
  // Sixteen bytes suffice: the longest text is "65535.65535", 11 characters and the terminator.
  // For example, major 2 and minor 1 give "2.1".
  std::snprintf(text, sizeof text, "%u.%u", major, minor);
  return text;
}

}  // namespace

std::string class_key(const Guid& class_id) {
  return "CLSID\\" + to_string(class_id);
}

bool RegisterControlClass(const ControlClassRegistration& control) {
  const std::string key = class_key(control.class_id);
  // The bitmap entry names the module and the resource id, as "<module path>, 1" for id 1.
  bool ok = register_server(key, control.type_name, control.module_path) &&
            set(key + "\\ProgID", "", control.prog_id) && create(key + "\\Control") &&
            set(key + "\\ToolboxBitmap32", "",
                control.module_path + ", " + std::to_string(control.toolbox_bitmap_id)) &&
            set(key + "\\MiscStatus", "", "0") &&
            set(key + "\\MiscStatus\\1", "", std::to_string(control.misc_status)) &&
            set(key + "\\TypeLib", "", to_string(control.type_library)) &&
            set(key + "\\Version", "", version_text(control.major, control.minor)) &&
            set(control.prog_id, "", control.type_name) &&
            set(control.prog_id + "\\CLSID", "", to_string(control.class_id));
  if (ok && control.insertable) {
    // The Insertable keys are created only when every earlier entry was written.
    ok = create(key + "\\Insertable") && create(control.prog_id + "\\Insertable");
  }
  return ok;
}

bool RegisterPropertyPageClass(const std::string& module_path, const Guid& class_id,
                               const std::string& type_name) {
  return register_server(class_key(class_id), type_name, module_path);
}

bool UnregisterClass(const Guid& class_id, const std::optional<std::string>& prog_id) {
  bool ok = remove_tree(class_key(class_id));
  // The ProgID tree is removed even when removing the class key failed, and the result is false if
  // either removal failed. An empty ProgID is skipped.
  if (prog_id && !prog_id->empty()) ok = remove_tree(*prog_id) && ok;
  return ok;
}

}  // namespace platform::com
