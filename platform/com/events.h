// What a control tells its container: events of its event interface, and that a bound property
// changed. The container hands its sinks to the control through IConnectionPoints.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/com/dispatch.h"

namespace platform::com {

class IPropertyNotifySink : public IUnknown {
 public:
  static constexpr Guid iid{
      0xDDD5029F, 0xA291, 0x4E70, {0xA8, 0x36, 0xB4, 0x80, 0x79, 0x29, 0x45, 0x76}};

  // The property with this DISPID changed.
  virtual HRESULT OnChanged(DispId id) noexcept = 0;
  // The property is about to change; S_FALSE refuses.
  virtual HRESULT OnRequestEdit(DispId id) noexcept = 0;

 protected:
  ~IPropertyNotifySink() = default;
};

class IEventSink : public IUnknown {
 public:
  static constexpr Guid iid{
      0x6B05DAA7, 0x6FD5, 0x4E81, {0xAF, 0x5E, 0x2E, 0xB5, 0x4C, 0xDA, 0x37, 0x2C}};

  // An event of the control's event interface, with its DISPID and name.
  virtual HRESULT OnEvent(DispId id, std::string_view name,
                          std::span<const Variant> arguments) noexcept = 0;

 protected:
  ~IEventSink() = default;
};

class IConnectionPoints : public IUnknown {
 public:
  static constexpr Guid iid{
      0x41530100, 0x6F14, 0x400F, {0x98, 0xD4, 0xEE, 0x8A, 0xDA, 0xA5, 0xCA, 0x63}};

  // `sink_interface` is IPropertyNotifySink::iid or IEventSink::iid; the sink must answer it.
  virtual HRESULT Advise(const Guid& sink_interface, IUnknown* sink,
                         std::uint32_t* cookie) noexcept = 0;
  virtual HRESULT Unadvise(std::uint32_t cookie) noexcept = 0;

 protected:
  ~IConnectionPoints() = default;
};

}  // namespace platform::com
