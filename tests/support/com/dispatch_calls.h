// A container's use of a control's dispatch interface by member name, for tests: put or get a
// property, call a method.
#pragma once

#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/com/dispatch.h"

namespace test_support {

// The failure of the name lookup, else the put's result.
inline platform::com::HRESULT put_property(platform::com::IDispatch& object, std::string_view name,
                                           platform::com::Variant value) {
  platform::com::DispId id = platform::com::DISPID_UNKNOWN;
  platform::com::HRESULT status = object.GetIDsOfNames(name, &id);
  if (platform::com::failed(status)) return status;
  return object.Invoke(id, platform::com::InvokeKind::property_put, std::span(&value, 1), nullptr);
}

// The property's value; an empty value when the name is unknown.
inline platform::com::Variant get_property(platform::com::IDispatch& object,
                                           std::string_view name) {
  platform::com::DispId id = platform::com::DISPID_UNKNOWN;
  platform::com::Variant value;
  object.GetIDsOfNames(name, &id);
  object.Invoke(id, platform::com::InvokeKind::property_get, {}, &value);
  return value;
}

// The method's result; an empty value when the name is unknown.
inline platform::com::Variant call_method(platform::com::IDispatch& object, std::string_view name,
                                          std::vector<platform::com::Variant> arguments = {}) {
  platform::com::DispId id = platform::com::DISPID_UNKNOWN;
  platform::com::Variant value;
  object.GetIDsOfNames(name, &id);
  object.Invoke(id, platform::com::InvokeKind::method, arguments, &value);
  return value;
}

}  // namespace test_support
