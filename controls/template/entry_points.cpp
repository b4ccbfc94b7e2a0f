// The module's entry points, under the names and with the call shapes that platform/com/exports.h
// gives every module. The framework's module state is this module's own (each module links its
// own copy with hidden symbols), so every entry works on it without switching; no exception
// leaves an entry.
#include "platform/com/exports.h"

#include <string>

#include "controls/template/help_directory.h"
#include "controls/template/module_definition.h"
#include "controls/template/registration_result.h"
#include "platform/com/class_factory.h"
#include "platform/com/guarded.h"
#include "platform/com/type_library.h"

namespace com = platform::com;
namespace control_template = controls::control_template;

namespace {

// Runs the module object's end when the module is unloaded; made once its start succeeded, so
// it goes before the module object itself.
class ModuleEnd {
 public:
  explicit ModuleEnd(control_template::ControlModule* module) : module_(module) {}
  ~ModuleEnd() {
    try {
      if (module_) module_->ExitInstance();
    } catch (...) {
    }
  }
  ModuleEnd(const ModuleEnd&) = delete;
  ModuleEnd& operator=(const ModuleEnd&) = delete;

 private:
  control_template::ControlModule* module_;
};

const com::TypeLibraryDescription& own_type_library() {
  return *control_template::module_definition().type_library;
}

}  // namespace

// Registration answers S_OK, SELFREG_E_TYPELIB or SELFREG_E_CLASS only: a step that runs out
// of memory has failed like any other.
extern "C" __attribute__((visibility("default"))) com::HRESULT DllRegisterServer() noexcept {
  return control_template::run_registration(
      [] {
        std::string help = control_template::help_directory(control_template::GetSystemDirectory(),
                                                            control_template::GetFileAttributes);
        return com::RegisterTypeLib(own_type_library(), com::this_module().module_path(), help);
      },
      [] { return com::UpdateRegistryAll(true); });
}

extern "C" __attribute__((visibility("default"))) com::HRESULT DllUnregisterServer() noexcept {
  return control_template::run_registration(
      [] { return com::UnregisterTypeLib(own_type_library()); },
      [] { return com::UpdateRegistryAll(false); });
}

extern "C" __attribute__((visibility("default"))) com::HRESULT DllGetClassObject(
    const com::Guid& class_id, const com::Guid& interface_id, void** object) noexcept {
  return com::guarded(com::E_UNEXPECTED, [&] {
    // The module's type library is handed out under its own id, for LoadRegTypeLib.
    if (class_id == own_type_library().id && interface_id == com::ITypeLib::iid) {
      return com::CreateTypeLib(own_type_library(), reinterpret_cast<com::ITypeLib**>(object));
    }
    return com::GetModuleClassObject(class_id, interface_id, object);
  });
}

extern "C" __attribute__((visibility("default"))) com::HRESULT DllCanUnloadNow() noexcept {
  return com::guarded(com::S_FALSE, [] { return com::ModuleCanUnloadNow(); });
}

extern "C" __attribute__((visibility("default"))) com::HRESULT DllModuleStart() noexcept {
  return com::guarded(com::E_FAIL, [] {
    com::set_module_type_library(&own_type_library());
    control_template::ControlModule* module = control_template::module_definition().module;
    if (module && !module->InitInstance()) return com::E_FAIL;
    static ModuleEnd end(module);
    return com::S_OK;
  });
}

extern "C" __attribute__((visibility("default"))) const char* DllModuleStartMessage() noexcept {
  static std::string message;
  try {
    control_template::ControlModule* module = control_template::module_definition().module;
    message = module ? module->refusal() : std::string();
  } catch (...) {
    message.clear();
  }
  return message.c_str();
}
