/*
 * Implements the class factories and the module exports built on them. Each factory sits in the
 * module's factory list for as long as it lives, its references are the module's locks, and
 * CreateInstance hands back the asked interface of a new instance from the creation record.
 * GetModuleClassObject and UpdateRegistryAll walk that same list.
 */
#include "platform/com/class_factory.h"

#include <new>

#include "platform/com/com_object.h"
#include "platform/com/guarded.h"

namespace platform::com {

ObjectFactory::ObjectFactory(const Guid& class_id, CreationRecord creation, bool multiple_instances,
                             std::string prog_id)
    : class_id_(class_id),
      creation_(std::move(creation)),
      multiple_instances_(multiple_instances),
      prog_id_(std::move(prog_id)) {
  // Joining the list here is what lets GetModuleClassObject and UpdateRegistryAll find this
  // factory; the destructor takes it out again.
  this_module().add_factory(this);
}

ObjectFactory::~ObjectFactory() {
  this_module().remove_factory(this);
}

HRESULT ObjectFactory::QueryInterface(const Guid& interface_id, void** object) noexcept {
  return query_interface_among(interface_id, object, static_cast<IClassFactory*>(this));
}

// The factory lives as long as the module; a reference only keeps the module locked.
std::uint32_t ObjectFactory::AddRef() noexcept {
  this_module().lock();
  // The count returned is the module's lock count, not a count of this factory's own references.
  return static_cast<std::uint32_t>(this_module().lock_count());
}

std::uint32_t ObjectFactory::Release() noexcept {
  this_module().unlock();
  return static_cast<std::uint32_t>(this_module().lock_count());
}

HRESULT ObjectFactory::CreateInstance(IUnknown* outer, const Guid& interface_id,
                                      void** object) noexcept {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  return guarded([&] {
    // The record's reference is dropped once QueryInterface has added the caller's, so on success
    // only the caller's reference from this call remains.
    IUnknown* instance = creation_ ? creation_() : nullptr;
    if (!instance) return E_OUTOFMEMORY;
    HRESULT status = instance->QueryInterface(interface_id, object);
    instance->Release();
    return status;
  });
}

HRESULT ObjectFactory::LockServer(bool lock) noexcept {
  if (lock) {
    this_module().lock();
  } else {
    this_module().unlock();
  }
  return S_OK;
}

bool UpdateRegistryAll(bool register_classes) {
  bool all = true;
  for (ObjectFactory* factory : this_module().factories()) {
    // The update runs before the `&&`, so one failure does not skip the factories after it.
    all = factory->UpdateRegistry(register_classes) && all;
  }
  return all;
}

HRESULT GetModuleClassObject(const Guid& class_id, const Guid& interface_id, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  for (ObjectFactory* factory : this_module().factories()) {
    // The first factory with a matching class id answers, even when its QueryInterface fails.
    if (factory->class_id() == class_id) return factory->QueryInterface(interface_id, object);
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT ModuleCanUnloadNow() {
  return this_module().can_unload() ? S_OK : S_FALSE;
}

}  // namespace platform::com
