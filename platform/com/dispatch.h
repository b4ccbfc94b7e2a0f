// Late-bound access to an object's properties and methods: by DISPID, or by name first (names
// match ignoring case).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/com/unknown.h"
#include "platform/com/variant.h"

namespace platform::com {

using DispId = std::int32_t;

inline constexpr DispId DISPID_UNKNOWN = -1;
inline constexpr DispId DISPID_ABOUTBOX = -552;

enum class InvokeKind : std::uint32_t { method = 1, property_get = 2, property_put = 4 };

class ITypeInfo;

class IDispatch : public IUnknown {
 public:
  static constexpr Guid iid{
      0x7727F79F, 0xDB85, 0x4C0D, {0x8E, 0x3C, 0x81, 0x5F, 0x6D, 0x72, 0x91, 0x24}};

  // 1 when the object describes itself through a type library, else 0.
  virtual HRESULT GetTypeInfoCount(unsigned* count) noexcept = 0;
  // The description of the dispatch interface, from the registered type library; index 0 is the
  // only one (DISP_E_BADINDEX for any other).
  virtual HRESULT GetTypeInfo(unsigned index, std::uint32_t locale, ITypeInfo** info) noexcept = 0;
  // DISP_E_UNKNOWNNAME for a name the object does not have.
  virtual HRESULT GetIDsOfNames(std::string_view name, DispId* id) noexcept = 0;
  // The member's name as the object spells it; DISP_E_MEMBERNOTFOUND for an unknown DISPID.
  virtual HRESULT GetNameOfID(DispId id, std::string* name) noexcept = 0;
  // Gets or puts a property or calls a method. A value of another type is converted first; a
  // failed conversion gives its error and changes nothing. `result` may be null.
  virtual HRESULT Invoke(DispId id, InvokeKind kind, std::span<const Variant> arguments,
                         Variant* result) noexcept = 0;

 protected:
  ~IDispatch() = default;
};

}  // namespace platform::com
