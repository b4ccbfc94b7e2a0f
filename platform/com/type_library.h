// Type libraries: the description of a module's enumerations, dispatch interfaces and classes,
// compiled into the module as data, registered under its id and version and loaded again by
// them (LoadRegTypeLib).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/dispatch.h"

namespace platform::com {

inline constexpr std::uint32_t LIBFLAG_FRESTRICTED = 0x1;
inline constexpr std::uint32_t LIBFLAG_FCONTROL = 0x2;
inline constexpr std::uint32_t LIBFLAG_FHIDDEN = 0x4;

enum class TypeKind { enumeration, dispatch, coclass };

namespace type_flag {
inline constexpr std::uint32_t hidden = 0x1;
inline constexpr std::uint32_t creatable = 0x2;
inline constexpr std::uint32_t control = 0x4;
}  // namespace type_flag

struct EnumMemberDescription {
  std::string name;
  std::int32_t value = 0;
  std::string help;
};

enum class MemberDescriptionKind { property, method };

struct MemberDescription {
  DispId id = DISPID_UNKNOWN;
  std::string name;
  MemberDescriptionKind kind = MemberDescriptionKind::property;
  std::string type;  // "BSTR", "long", "VARIANT_BOOL", an enumeration's name, "void"
  std::vector<std::string> parameters;  // "long FieldTag"
};

struct TypeDescription {
  TypeKind kind = TypeKind::enumeration;
  std::string name;
  Guid id;  // interfaces and classes
  std::string help;
  std::uint32_t help_context = 0;
  std::uint32_t flags = 0;
  std::vector<EnumMemberDescription> enum_members;
  std::vector<MemberDescription> members;
  Guid default_interface;  // a class's
  Guid default_source;     // a class's event interface
};

struct TypeLibraryDescription {
  Guid id;
  std::string name;
  std::uint16_t major = 1;
  std::uint16_t minor = 0;
  std::uint32_t locale = 0x0409;
  std::uint32_t flags = 0;
  std::string help_string;
  std::string help_file;
  std::uint32_t help_context = 0;
  std::vector<TypeDescription> types;

  const TypeDescription* find(const Guid& type_id) const;
  const TypeDescription* find(std::string_view type_name) const;
};

class ITypeInfo : public IUnknown {
 public:
  static constexpr Guid iid{
      0x1D088C69, 0x9BF8, 0x4BE4, {0xBE, 0x1A, 0xC6, 0x60, 0x65, 0xE4, 0xEB, 0xCC}};
  virtual const TypeDescription& Description() noexcept = 0;

 protected:
  ~ITypeInfo() = default;
};

class ITypeLib : public IUnknown {
 public:
  static constexpr Guid iid{
      0xE3C694AF, 0xDBF0, 0x41F2, {0xB3, 0x59, 0x85, 0xF1, 0x4C, 0xCC, 0x8B, 0x65}};
  virtual const TypeLibraryDescription& Description() noexcept = 0;
  // TYPE_E_ELEMENTNOTFOUND when the library has no type of that id.
  virtual HRESULT GetTypeInfoOfGuid(const Guid& type_id, ITypeInfo** info) noexcept = 0;

 protected:
  ~ITypeLib() = default;
};

// A type library object over a description that outlives it (a module's static data).
HRESULT CreateTypeLib(const TypeLibraryDescription& description, ITypeLib** library);

// This module's own type library, which LoadRegTypeLib answers without loading anything when the
// registration points at this module. Set once by the module's start.
void set_module_type_library(const TypeLibraryDescription* description);
const TypeLibraryDescription* module_type_library();

// Where a type library is registered below HKEY_CLASSES_ROOT: "TypeLib\{id}\1.0".
std::string type_library_key(const Guid& id, std::uint16_t major, std::uint16_t minor);
// The platform's key below the locale key, naming the module file.
inline constexpr std::string_view kTypeLibraryPlatformKey = "linux";

// Registers the library: its version key with the library's help string (its name when it has
// none), FLAGS, the locale 0 key with the module path under the platform key, and HELPDIR (an
// empty help directory names none); every dispatch interface under Interface\{id} with the
// library id and version. False when any registry write fails.
bool RegisterTypeLib(const TypeLibraryDescription& library, const std::string& module_path,
                     const std::string& help_directory);
// Removes the library's version key (and the library key when no other version is left) and its
// interfaces' keys. False when the library is not registered or a deletion fails.
bool UnregisterTypeLib(const TypeLibraryDescription& library);

// Loads a registered library by id and version: from the module file that the registration
// names (locale `locale`, else locale 0). TYPE_E_LIBNOTREGISTERED when no such registration
// exists, TYPE_E_CANTLOADLIBRARY when the file does not load or holds no such library. Another
// module's file is opened without its start hook (only its static type library is used) and
// closed again once the library and every type information taken from it are released.
HRESULT LoadRegTypeLib(const Guid& id, std::uint16_t major, std::uint16_t minor,
                       std::uint32_t locale, ITypeLib** library);

}  // namespace platform::com
