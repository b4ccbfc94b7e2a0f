// IUnknown written once for the framework's objects: answering QueryInterface from the list of
// interfaces an object implements, and counting the references of an object that lives on the
// heap and goes away with its last reference.
#pragma once

#include <cstdint>

#include "platform/com/unknown.h"

namespace platform::com {

// Answers QueryInterface for an object through its interface pointers: `first` also stands for
// IUnknown, each pointer answers its interface's id. On a match *object holds that pointer with
// one reference added through `first`; otherwise it is null and the result is E_NOINTERFACE.
template <typename First, typename... Rest>
HRESULT query_interface_among(const Guid& interface_id, void** object, First* first,
                              Rest*... rest) noexcept {
  if (!object) return E_POINTER;
  *object = nullptr;
  const auto answer = [&](const Guid& answered_id, void* pointer) {
    if (!*object && interface_id == answered_id) *object = pointer;
  };
  answer(IUnknown::iid, first);
  answer(First::iid, first);
  (answer(Rest::iid, rest), ...);
  if (!*object) return E_NOINTERFACE;
  first->AddRef();
  return S_OK;
}

// The base of a heap object `Self` that implements `First` and `Rest`: it starts with one
// reference (the creator's), answers QueryInterface for IUnknown and those interfaces, and
// deletes the object when the last reference is released. A `Self` whose destructor is not
// public names this base a friend.
template <typename Self, typename First, typename... Rest>
class ComObject : public First, public Rest... {
 public:
  HRESULT QueryInterface(const Guid& interface_id, void** object) noexcept override {
    return query_interface_among(interface_id, object, static_cast<First*>(this),
                                 static_cast<Rest*>(this)...);
  }
  std::uint32_t AddRef() noexcept override { return ++references_; }
  std::uint32_t Release() noexcept override {
    const std::uint32_t left = --references_;
    if (left == 0) delete static_cast<Self*>(this);
    return left;
  }

 protected:
  ComObject() = default;
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;
  ~ComObject() = default;

 private:
  std::uint32_t references_ = 1;
};

}  // namespace platform::com
