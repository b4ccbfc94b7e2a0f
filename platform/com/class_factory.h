// Class factories: one object per creatable class of a module, alive as long as the module is
// loaded, that makes new instances of its class and writes or removes the class's registration.
#pragma once

#include <functional>
#include <string>

#include "platform/com/module_state.h"
#include "platform/com/unknown.h"

namespace platform::com {

class IClassFactory : public IUnknown {
 public:
  static constexpr Guid iid{
      0x0C621D5F, 0x72EF, 0x4171, {0xA5, 0x31, 0x1E, 0x47, 0xEB, 0x63, 0xBC, 0xF7}};

  // A new instance asked for `interface_id`; aggregation (a non-null outer) is refused.
  virtual HRESULT CreateInstance(IUnknown* outer, const Guid& interface_id,
                                 void** object) noexcept = 0;
  // Keeps the module loaded while locked.
  virtual HRESULT LockServer(bool lock) noexcept = 0;

 protected:
  ~IClassFactory() = default;
};

// The creation record of a class: makes one new instance holding one reference, or null.
using CreationRecord = std::function<IUnknown*()>;

// Joins this module's list of factories when made and leaves it when destroyed. References held
// on a factory count as locks of the module.
class ObjectFactory : public IClassFactory {
 public:
  ObjectFactory(const Guid& class_id, CreationRecord creation, bool multiple_instances,
                std::string prog_id);
  virtual ~ObjectFactory();
  ObjectFactory(const ObjectFactory&) = delete;
  ObjectFactory& operator=(const ObjectFactory&) = delete;

  const Guid& class_id() const { return class_id_; }
  const std::string& prog_id() const { return prog_id_; }
  bool multiple_instances() const { return multiple_instances_; }

  // Writes (true) or removes (false) the class's registration; true on success.
  virtual bool UpdateRegistry(bool register_class) = 0;

  HRESULT QueryInterface(const Guid& interface_id, void** object) noexcept override;
  std::uint32_t AddRef() noexcept override;
  std::uint32_t Release() noexcept override;
  HRESULT CreateInstance(IUnknown* outer, const Guid& interface_id,
                         void** object) noexcept override;
  HRESULT LockServer(bool lock) noexcept override;

 private:
  Guid class_id_;
  CreationRecord creation_;
  bool multiple_instances_;
  std::string prog_id_;
};

// Runs UpdateRegistry of every factory of this module; true only when each succeeded.
bool UpdateRegistryAll(bool register_classes);

// The class-object lookup behind the module's export: CLASS_E_CLASSNOTAVAILABLE when no factory
// of this module has the class id.
HRESULT GetModuleClassObject(const Guid& class_id, const Guid& interface_id, void** object);

// The unload test behind the module's export: S_OK when no object and no lock is outstanding.
HRESULT ModuleCanUnloadNow();

}  // namespace platform::com
