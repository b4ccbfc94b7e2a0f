/*
 * Provides the type-library objects and their registry records. A TypeLib wraps a description held
 * in a module's static data and hands out TypeInfo objects, each holding a reference back to that
 * library. RegisterTypeLib writes the version key, FLAGS, the locale 0 module path and HELPDIR,
 * plus an Interface key for each dispatch type; UnregisterTypeLib removes them again.
 * LoadRegTypeLib reads the registered path back and answers from this module's own description
 * when the path and id match. Otherwise it opens the other module's file, gets the library through
 * that module's class-object export, and wraps the library and its type information so that one
 * shared ModuleFile keeps the file open until the last wrapper is released.
 */
#include "platform/com/type_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <memory>
#include <new>

#include "platform/com/com_object.h"
#include "platform/com/exports.h"
#include "platform/com/guarded.h"
#include "platform/com/module_state.h"
#include "platform/com/registry_helpers.h"

namespace platform::com {

namespace reg = platform::registry;
namespace helpers = registry_helpers;

const TypeDescription* TypeLibraryDescription::find(const Guid& type_id) const {
  for (const TypeDescription& type : types) {
    // Enumerations carry no id of their own, so they are skipped here and can be found by name
    // only.
    if (type.kind != TypeKind::enumeration && type.id == type_id) return &type;
  }
  return nullptr;
}

const TypeDescription* TypeLibraryDescription::find(std::string_view type_name) const {
  for (const TypeDescription& type : types) {
    // Name lookup covers every kind, enumerations included; when two types share a name, the first
    // in the vector wins.
    if (type.name == type_name) return &type;
  }
  return nullptr;
}

namespace {

class TypeInfo final : public ComObject<TypeInfo, ITypeInfo>, private ModuleObjectCount {
 public:
  TypeInfo(ComPtr<ITypeLib> library, const TypeDescription& description)
      : library_(std::move(library)), description_(description) {}

  const TypeDescription& Description() noexcept override { return description_; }

 private:
  ComPtr<ITypeLib> library_;  // keeps the description's owner alive
  // Refers to an element of the library description's types vector; it stays valid only while that
  // vector is not changed.
  const TypeDescription& description_;
};

class TypeLib final : public ComObject<TypeLib, ITypeLib>, private ModuleObjectCount {
 public:
  explicit TypeLib(const TypeLibraryDescription& description) : description_(description) {}

  const TypeLibraryDescription& Description() noexcept override { return description_; }
  HRESULT GetTypeInfoOfGuid(const Guid& type_id, ITypeInfo** info) noexcept override {
    if (!info) return E_POINTER;
    *info = nullptr;
    const TypeDescription* type = description_.find(type_id);
    if (!type) return TYPE_E_ELEMENTNOTFOUND;
    // The new object holds its own reference to this library. It is handed to the caller as
    // created, with no added reference.
    TypeInfo* created = new (std::nothrow) TypeInfo(ComPtr<ITypeLib>::share(this), *type);
    if (!created) return E_OUTOFMEMORY;
    *info = created;
    return S_OK;
  }

 private:
  const TypeLibraryDescription& description_;
};

// A function-local static, so the slot is null until set_module_type_library is called.
const TypeLibraryDescription*& module_library_slot() {
  static const TypeLibraryDescription* library = nullptr;
  return library;
}

std::string version_text(std::uint16_t major, std::uint16_t minor) {
  char text[16];
  // Both numbers are written in hexadecimal, so major 1 and minor 10 give "1.a". The longest
  // result, "ffff.ffff", fits the buffer.
  std::snprintf(text, sizeof text, "%x.%x", major, minor);
  return text;
}

std::string locale_text(std::uint32_t locale) {
  char text[16];
  // Written in hexadecimal without leading zeros: locale 0x0409 gives "409".
  std::snprintf(text, sizeof text, "%x", locale);
  return text;
}

std::string interface_key(const Guid& id) {
  return "Interface\\" + to_string(id);
}

// A module file opened for its type library alone, closed when the last object that came from
// it is released. Its start hook does not run: the library is the module's static data, and
// nothing else of the module is reached through it. A container that uses the module's classes
// loads it through the class loader, which runs the hook.
class ModuleFile {
 public:
  explicit ModuleFile(void* handle) : handle_(handle) {}
  // Runs when the last shared owner lets go, which is after the last foreign library or type
  // information has been destroyed.
  ~ModuleFile() { dlclose(handle_); }
  ModuleFile(const ModuleFile&) = delete;
  ModuleFile& operator=(const ModuleFile&) = delete;

 private:
  void* handle_;
};

// Another module's type information, holding that module's file open while it lives.
class ForeignTypeInfo final : public ComObject<ForeignTypeInfo, ITypeInfo>,
                              private ModuleObjectCount {
 public:
  ForeignTypeInfo(std::shared_ptr<ModuleFile> file, ComPtr<ITypeInfo> inner)
      : file_(std::move(file)), inner_(std::move(inner)) {}

  const TypeDescription& Description() noexcept override { return inner_->Description(); }

 private:
  // Declared before inner_, so members are destroyed in reverse order: inner_ is released first,
  // and only then can the file it lives in be closed.
  std::shared_ptr<ModuleFile> file_;  // released after the object that lives in it
  ComPtr<ITypeInfo> inner_;
};

// Another module's type library, holding that module's file open while it or any of its type
// information lives.
class ForeignTypeLib final : public ComObject<ForeignTypeLib, ITypeLib>, private ModuleObjectCount {
 public:
  ForeignTypeLib(std::shared_ptr<ModuleFile> file, ComPtr<ITypeLib> inner)
      : file_(std::move(file)), inner_(std::move(inner)) {}

  const TypeLibraryDescription& Description() noexcept override { return inner_->Description(); }
  HRESULT GetTypeInfoOfGuid(const Guid& type_id, ITypeInfo** info) noexcept override {
    if (!info) return E_POINTER;
    *info = nullptr;
    ComPtr<ITypeInfo> inner;
    // A failure from the other module is passed back unchanged; TYPE_E_ELEMENTNOTFOUND, for
    // example, reaches the caller as is.
    if (HRESULT status = inner_->GetTypeInfoOfGuid(type_id, inner.put()); failed(status)) {
      return status;
    }
    *info = new (std::nothrow) ForeignTypeInfo(file_, std::move(inner));
    return *info ? S_OK : E_OUTOFMEMORY;
  }

 private:
  std::shared_ptr<ModuleFile> file_;  // released after the object that lives in it
  ComPtr<ITypeLib> inner_;
};

HRESULT load_from_module_file(const std::string& path, const Guid& id, ITypeLib** library) {
  // RTLD_NOW resolves all of the file's symbols at open time, so an unresolved one fails here.
  // RTLD_LOCAL keeps its symbols out of later symbol lookups in other modules.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return TYPE_E_CANTLOADLIBRARY;
  std::shared_ptr<ModuleFile> file;
  try {
    // The handle has no owner until make_shared succeeds, so on a throw it is closed by hand here.
    file = std::make_shared<ModuleFile>(handle);
  } catch (const std::bad_alloc&) {
    dlclose(handle);
    return E_OUTOFMEMORY;
  }
  return guarded([&] {
    auto get_class_object =
        reinterpret_cast<GetClassObjectEntry>(dlsym(handle, kGetClassObjectExport));
    ComPtr<ITypeLib> inner;
    // A file without the export and a class-object call that refuses this id both give
    // TYPE_E_CANTLOADLIBRARY. In either case the local file still owns the handle and closes it
    // when this function returns.
    if (!get_class_object || failed(get_class_object(id, ITypeLib::iid, inner.put_void()))) {
      return TYPE_E_CANTLOADLIBRARY;
    }
    *library = new (std::nothrow) ForeignTypeLib(std::move(file), std::move(inner));
    return *library ? S_OK : E_OUTOFMEMORY;
  });
}

}  // namespace

// No reference is added to the new object: the caller gets it as created. The description must
// outlive the object.
HRESULT CreateTypeLib(const TypeLibraryDescription& description, ITypeLib** library) {
  if (!library) return E_POINTER;
  *library = new (std::nothrow) TypeLib(description);
  return *library ? S_OK : E_OUTOFMEMORY;
}

void set_module_type_library(const TypeLibraryDescription* description) {
  module_library_slot() = description;
}

const TypeLibraryDescription* module_type_library() {
  return module_library_slot();
}

std::string type_library_key(const Guid& id, std::uint16_t major, std::uint16_t minor) {
  return "TypeLib\\" + to_string(id) + "\\" + version_text(major, minor);
}

bool RegisterTypeLib(const TypeLibraryDescription& library, const std::string& module_path,
                     const std::string& help_directory) {
  const std::string key = type_library_key(library.id, library.major, library.minor);
  // A library without a help string is titled by its name.
  const std::string title = library.help_string.empty() ? library.name : library.help_string;
  const std::string version = version_text(library.major, library.minor);
  // Writing stops at the first failed write, because ok && short-circuits each later call. Keys
  // already written stay in place.
  bool ok = helpers::set_string(reg::HKEY_CLASSES_ROOT, key, "", title) == reg::ERROR_SUCCESS;
  ok = ok && helpers::set_string(reg::HKEY_CLASSES_ROOT, key + "\\FLAGS", "",
                                 std::to_string(library.flags)) == reg::ERROR_SUCCESS;
  ok = ok && helpers::set_string(reg::HKEY_CLASSES_ROOT,
                                 key + "\\0\\" + std::string(kTypeLibraryPlatformKey), "",
                                 module_path) == reg::ERROR_SUCCESS;
  ok = ok && helpers::set_string(reg::HKEY_CLASSES_ROOT, key + "\\HELPDIR", "", help_directory) ==
                 reg::ERROR_SUCCESS;
  // Only dispatch types get an Interface key. The loop also stops once any write has failed.
  for (const TypeDescription& type : library.types) {
    if (!ok) break;
    if (type.kind != TypeKind::dispatch) continue;
    const std::string interface = interface_key(type.id);
    ok = helpers::set_string(reg::HKEY_CLASSES_ROOT, interface, "", type.name) ==
             reg::ERROR_SUCCESS &&
         helpers::set_string(reg::HKEY_CLASSES_ROOT, interface + "\\TypeLib", "",
                             to_string(library.id)) == reg::ERROR_SUCCESS &&
         helpers::set_string(reg::HKEY_CLASSES_ROOT, interface + "\\TypeLib", "Version", version) ==
             reg::ERROR_SUCCESS;
  }
  return ok;
}

bool UnregisterTypeLib(const TypeLibraryDescription& library) {
  const std::string key = type_library_key(library.id, library.major, library.minor);
  // A library that is not registered gives false, and no other key is touched.
  if (!helpers::key_exists(reg::HKEY_CLASSES_ROOT, key)) return false;
  bool ok = helpers::delete_tree(reg::HKEY_CLASSES_ROOT, key) == reg::ERROR_SUCCESS;
  for (const TypeDescription& type : library.types) {
    if (type.kind != TypeKind::dispatch) continue;
    const std::string interface = interface_key(type.id);
    if (!helpers::key_exists(reg::HKEY_CLASSES_ROOT, interface)) continue;
    // Here, unlike registration, a failed deletion does not stop the rest: ok comes last in the
    // expression, so each delete still runs.
    ok = helpers::delete_tree(reg::HKEY_CLASSES_ROOT, interface) == reg::ERROR_SUCCESS && ok;
  }
  // The library's own key goes when no version of it is left.
  const std::string library_key = "TypeLib\\" + to_string(library.id);
  reg::HKEY library_handle = nullptr;
  if (reg::RegOpenKeyEx(reg::HKEY_CLASSES_ROOT, library_key.c_str(), 0, reg::KEY_READ,
                        &library_handle) == reg::ERROR_SUCCESS) {
    char name[256];
    // The key counts as empty only when there is no sub key at index 0. Any other enumeration
    // error leaves the key in place. Neither this deletion nor its failure is counted in ok.
    bool empty = reg::RegEnumKey(library_handle, 0, name, sizeof name) == reg::ERROR_NO_MORE_ITEMS;
    reg::RegCloseKey(library_handle);
    if (empty) reg::RegDeleteKey(reg::HKEY_CLASSES_ROOT, library_key.c_str());
  }
  return ok;
}

HRESULT LoadRegTypeLib(const Guid& id, std::uint16_t major, std::uint16_t minor,
                       std::uint32_t locale, ITypeLib** library) {
  if (!library) return E_POINTER;
  *library = nullptr;
  const std::string key = type_library_key(id, major, minor);
  const std::string platform_key = std::string(kTypeLibraryPlatformKey);
  auto path = helpers::query_string(reg::HKEY_CLASSES_ROOT,
                                    key + "\\" + locale_text(locale) + "\\" + platform_key, "");
  if (!path) path = helpers::query_string(reg::HKEY_CLASSES_ROOT, key + "\\0\\" + platform_key, "");
  if (!path) return TYPE_E_LIBNOTREGISTERED;
  const TypeLibraryDescription* own = module_type_library();
  // The registered path is compared as an exact string with this module's path. Any other spelling
  // of the same file is opened through dlopen instead.
  if (own && own->id == id && *path == this_module().module_path()) {
    return CreateTypeLib(*own, library);
  }
  return load_from_module_file(*path, id, library);
}

}  // namespace platform::com
