/*
 * Finds and loads in-process class modules for a client. resolve_class turns a braced id or a
 * registered name into a class id, module_path_of reads the module's path from the registry, and
 * load_module opens each module once. ModuleLibrary wraps the dlopen handle and its entry points.
 * ClassLoader owns the loaded modules and keeps one whose CanUnloadNow is not S_OK for as long as
 * the process lives.
 */
#include "platform/com/loader.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include "platform/com/registration.h"
#include "platform/com/registry_helpers.h"

namespace platform::com {

namespace reg = platform::registry;
namespace helpers = registry_helpers;

namespace {

// A null message means the caller wants only the status code.
void set_message(std::string* message, std::string text) {
  if (message) *message = std::move(text);
}

// Two spellings of one module resolve to the same text, so load_module can match them. If realpath
// fails, the path is kept as given and dlopen reports the error.
std::string absolute_path(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// dlsym gives null for an absent symbol, so each entry is null when the export is missing.
template <typename Entry>
Entry find_export(void* handle, const char* name) {
  return reinterpret_cast<Entry>(dlsym(handle, name));
}

}  // namespace

ModuleLibrary::~ModuleLibrary() {
  if (handle_) dlclose(handle_);
}

// On any early return, the local unique_ptr destroys the half-built object, which closes the
// handle. *library is only set on success.
HRESULT ModuleLibrary::load(const std::string& path, std::unique_ptr<ModuleLibrary>* library,
                            std::string* message) {
  std::unique_ptr<ModuleLibrary> loaded(new ModuleLibrary);
  loaded->path_ = absolute_path(path);
  // RTLD_NOW makes a module with an unresolved symbol fail here rather than at its first call.
  loaded->handle_ = dlopen(loaded->path_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!loaded->handle_) {
    const char* reason = dlerror();
    set_message(message, "cannot load " + path + ": " + (reason ? reason : "unknown reason"));
    return CO_E_DLLNOTFOUND;
  }
  void* handle = loaded->handle_;
  loaded->register_server_ = find_export<RegisterServerEntry>(handle, kRegisterServerExport);
  loaded->unregister_server_ = find_export<UnregisterServerEntry>(handle, kUnregisterServerExport);
  loaded->get_class_object_ = find_export<GetClassObjectEntry>(handle, kGetClassObjectExport);
  loaded->can_unload_now_ = find_export<CanUnloadNowEntry>(handle, kCanUnloadNowExport);
  // All four exports are required. The start export below is optional.
  if (!loaded->register_server_ || !loaded->unregister_server_ || !loaded->get_class_object_ ||
      !loaded->can_unload_now_) {
    set_message(message, path + " is not a control module (an entry point is missing)");
    return CO_E_ERRORINDLL;
  }
  if (auto start = find_export<ModuleStartEntry>(handle, kModuleStartExport)) {
    HRESULT status = start();
    if (failed(status)) {
      // The module's own reason, when it gives one, names what failed better than the code.
      std::string reason;
      if (auto why = find_export<ModuleStartMessageEntry>(handle, kModuleStartMessageExport)) {
        if (const char* text = why()) reason = text;
      }
      if (reason.empty()) reason = describe_result(status);
      set_message(message, path + " refused to load: " + reason);
      return status;
    }
  }
  *library = std::move(loaded);
  return S_OK;
}

ClassLoader::~ClassLoader() {
  // Objects may still be alive in the container's hands: modules stay loaded until then.
  for (auto& module : modules_) {
    // A released module is never destroyed, so its handle stays open. Modules that answer S_OK are
    // closed when the vector is destroyed.
    if (module->CanUnloadNow() != S_OK) (void)module.release();
  }
}

HRESULT ClassLoader::resolve_class(std::string_view class_or_prog_id, Guid* class_id,
                                   std::string* message) const {
  if (auto parsed = parse_guid(class_or_prog_id)) {
    *class_id = *parsed;
    return S_OK;
  }
  std::string prog_id(class_or_prog_id);
  // A braced text that failed to parse is reported as unregistered and is not looked up as a name.
  if (!prog_id.empty() && prog_id.front() != '{') {
    // For a name such as "A.B", the class id is the default value of "A.B\CLSID".
    if (auto text = helpers::query_string(reg::HKEY_CLASSES_ROOT, prog_id + "\\CLSID", "")) {
      if (auto parsed = parse_guid(*text)) {
        *class_id = *parsed;
        return S_OK;
      }
    }
  }
  std::string text = "no class is registered as " + prog_id;
  if (const std::string refusal = helpers::store_refusal(); !refusal.empty()) {
    text += "; " + refusal;
  }
  set_message(message, text);
  return CO_E_CLASSSTRING;
}

HRESULT ClassLoader::module_path_of(const Guid& class_id, std::string* path) const {
  auto text =
      helpers::query_string(reg::HKEY_CLASSES_ROOT, class_key(class_id) + "\\InprocServer32", "");
  // A missing value and an empty value both mean the class is not registered.
  if (!text || text->empty()) return REGDB_E_CLASSNOTREG;
  *path = *text;
  return S_OK;
}

HRESULT ClassLoader::load_module(const std::string& path, ModuleLibrary** library,
                                 std::string* message) {
  const std::string absolute = absolute_path(path);
  // The returned pointer stays valid while the module is kept, because the vector holds
  // unique_ptrs and growth moves only the pointers.
  for (const auto& module : modules_) {
    if (module->path() == absolute) {
      *library = module.get();
      return S_OK;
    }
  }
  std::unique_ptr<ModuleLibrary> loaded;
  HRESULT status = ModuleLibrary::load(absolute, &loaded, message);
  if (failed(status)) return status;
  *library = loaded.get();
  modules_.push_back(std::move(loaded));
  return S_OK;
}

HRESULT ClassLoader::get_class_object(const Guid& class_id, const Guid& interface_id, void** object,
                                      std::string* message) {
  std::string path;
  HRESULT status = module_path_of(class_id, &path);
  if (failed(status)) {
    set_message(message, "class " + to_string(class_id) + " is not registered");
    return status;
  }
  ModuleLibrary* library = nullptr;
  status = load_module(path, &library, message);
  if (failed(status)) return status;
  // If load_module failed, its own message is kept. A failure here replaces it.
  status = library->GetClassObject(class_id, interface_id, object);
  if (failed(status)) {
    set_message(message,
                path + " has no class " + to_string(class_id) + ": " + describe_result(status));
  }
  return status;
}

HRESULT ClassLoader::create_instance(const Guid& class_id, const Guid& interface_id, void** object,
                                     std::string* message) {
  ComPtr<IClassFactory> factory;
  HRESULT status = get_class_object(class_id, IClassFactory::iid, factory.put_void(), message);
  if (failed(status)) return status;
  // A null outer object asks for a plain instance, not an aggregated one. The factory is released
  // when it goes out of scope.
  status = factory->CreateInstance(nullptr, interface_id, object);
  if (failed(status)) {
    set_message(message, "cannot create " + to_string(class_id) + ": " + describe_result(status));
  }
  return status;
}

int ClassLoader::free_unused_libraries() {
  int unloaded = 0;
  for (auto it = modules_.begin(); it != modules_.end();) {
    if ((*it)->CanUnloadNow() == S_OK) {
      // erase returns the next element, so no module is skipped. Destroying the module closes its
      // handle.
      it = modules_.erase(it);
      ++unloaded;
    } else {
      ++it;
    }
  }
  return unloaded;
}

}  // namespace platform::com
