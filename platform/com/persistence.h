// Saving and loading an object's properties by name through a property bag.
#pragma once

#include <string_view>

#include "platform/com/unknown.h"
#include "platform/com/variant.h"

namespace platform::com {

class IPropertyBag : public IUnknown {
 public:
  static constexpr Guid iid{
      0xF410EA66, 0xFFFA, 0x4A73, {0x98, 0xCB, 0xB0, 0x95, 0xDB, 0xD5, 0x01, 0xBD}};

  // E_INVALIDARG when the bag holds no property of that name (names match exactly).
  virtual HRESULT Read(std::string_view name, Variant* value) noexcept = 0;
  virtual HRESULT Write(std::string_view name, const Variant& value) noexcept = 0;

 protected:
  ~IPropertyBag() = default;
};

class IPersistPropertyBag : public IUnknown {
 public:
  static constexpr Guid iid{
      0x5E2DB54F, 0x5D39, 0x4CE4, {0xA0, 0xD7, 0x7A, 0xAE, 0xF1, 0xCC, 0xB2, 0x4D}};

  virtual HRESULT GetClassID(Guid* class_id) noexcept = 0;
  // A new object: every property takes its default.
  virtual HRESULT InitNew() noexcept = 0;
  virtual HRESULT Load(IPropertyBag* bag) noexcept = 0;
  virtual HRESULT Save(IPropertyBag* bag, bool clear_dirty) noexcept = 0;
  // S_OK when the object changed since it was initialised, loaded or saved; S_FALSE when not.
  virtual HRESULT IsDirty() noexcept = 0;

 protected:
  ~IPersistPropertyBag() = default;
};

}  // namespace platform::com
