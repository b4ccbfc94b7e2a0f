// The container's side of class lookup: a class id or ProgID leads through our registry to the
// module registered under InprocServer32, which is loaded (once), started, and asked for the
// class's factory. Unloading asks each module whether it can go first.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/class_factory.h"
#include "platform/com/exports.h"

namespace platform::com {

// One loaded module file and its exports.
class ModuleLibrary {
 public:
  ~ModuleLibrary();
  ModuleLibrary(const ModuleLibrary&) = delete;
  ModuleLibrary& operator=(const ModuleLibrary&) = delete;

  // Loads the file and runs its start hook. On failure: CO_E_DLLNOTFOUND when the file does not
  // load, CO_E_ERRORINDLL when an export is missing, the hook's code when it refuses.
  static HRESULT load(const std::string& path, std::unique_ptr<ModuleLibrary>* library,
                      std::string* message);

  const std::string& path() const { return path_; }
  HRESULT RegisterServer() const { return register_server_(); }
  HRESULT UnregisterServer() const { return unregister_server_(); }
  HRESULT GetClassObject(const Guid& class_id, const Guid& interface_id, void** object) const {
    return get_class_object_(class_id, interface_id, object);
  }
  HRESULT CanUnloadNow() const { return can_unload_now_(); }

 private:
  ModuleLibrary() = default;

  std::string path_;
  void* handle_ = nullptr;
  RegisterServerEntry register_server_ = nullptr;
  UnregisterServerEntry unregister_server_ = nullptr;
  GetClassObjectEntry get_class_object_ = nullptr;
  CanUnloadNowEntry can_unload_now_ = nullptr;
};

class ClassLoader {
 public:
  ClassLoader() = default;
  ~ClassLoader();
  ClassLoader(const ClassLoader&) = delete;
  ClassLoader& operator=(const ClassLoader&) = delete;

  // A class id in text form, or a ProgID registered with its CLSID key. CO_E_CLASSSTRING when
  // the text is neither.
  HRESULT resolve_class(std::string_view class_or_prog_id, Guid* class_id,
                        std::string* message = nullptr) const;
  // The module path registered for the class; REGDB_E_CLASSNOTREG when there is none.
  HRESULT module_path_of(const Guid& class_id, std::string* path) const;

  // Loads (or reuses) the module file and gives it back.
  HRESULT load_module(const std::string& path, ModuleLibrary** library, std::string* message);
  HRESULT get_class_object(const Guid& class_id, const Guid& interface_id, void** object,
                           std::string* message = nullptr);
  HRESULT create_instance(const Guid& class_id, const Guid& interface_id, void** object,
                          std::string* message = nullptr);

  // Unloads every module that answers that it can go; returns how many went.
  int free_unused_libraries();
  std::size_t loaded_count() const { return modules_.size(); }

 private:
  std::vector<std::unique_ptr<ModuleLibrary>> modules_;
};

}  // namespace platform::com
