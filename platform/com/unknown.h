// The root of every interface: ask for another interface by id, and count references. An object
// goes away when its last reference is released. No call throws.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/com/guid.h"
#include "platform/com/result.h"

namespace platform::com {

class IUnknown {
 public:
  static constexpr Guid iid{
      0x9A86AC88, 0x1463, 0x4AB8, {0xB6, 0xC5, 0x32, 0xAE, 0x5D, 0x12, 0x91, 0x05}};

  // On success *object holds one added reference; on E_NOINTERFACE it is null.
  virtual HRESULT QueryInterface(const Guid& interface_id, void** object) noexcept = 0;
  virtual std::uint32_t AddRef() noexcept = 0;
  virtual std::uint32_t Release() noexcept = 0;

 protected:
  ~IUnknown() = default;
};

// Holds one reference to an interface and releases it when it goes.
template <typename Interface>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  // Takes an added reference over (as an out parameter hands it back).
  static ComPtr attach(Interface* raw) {
    ComPtr holder;
    holder.raw_ = raw;
    return holder;
  }
  // Adds a reference of its own.
  static ComPtr share(Interface* raw) {
    if (raw) raw->AddRef();
    return attach(raw);
  }
  ComPtr(const ComPtr& other) : raw_(other.raw_) {
    if (raw_) raw_->AddRef();
  }
  ComPtr(ComPtr&& other) noexcept : raw_(std::exchange(other.raw_, nullptr)) {}
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(raw_, other.raw_);
    return *this;
  }
  ~ComPtr() { reset(); }

  void reset() {
    if (raw_) std::exchange(raw_, nullptr)->Release();
  }
  // Gives the reference up to the caller.
  Interface* detach() { return std::exchange(raw_, nullptr); }

  Interface* get() const { return raw_; }
  Interface* operator->() const { return raw_; }
  Interface& operator*() const { return *raw_; }
  explicit operator bool() const { return raw_ != nullptr; }

  // For out parameters: releases what is held and gives the slot.
  Interface** put() {
    reset();
    return &raw_;
  }
  void** put_void() { return reinterpret_cast<void**>(put()); }

  // The same object through another interface, or null.
  template <typename Other>
  ComPtr<Other> query() const {
    ComPtr<Other> other;
    if (raw_) raw_->QueryInterface(Other::iid, other.put_void());
    return other;
  }

 private:
  Interface* raw_ = nullptr;
};

}  // namespace platform::com
