// No exception leaves an interface call or an export: their bodies run through `guarded`.
#pragma once

#include <new>
#include <utility>

#include "platform/com/result.h"

namespace platform::com {

// Runs `body` and returns its result; running out of memory gives E_OUTOFMEMORY and any other
// exception `on_other_failure`.
template <typename Body>
HRESULT guarded(HRESULT on_other_failure, Body body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return on_other_failure;
  }
}

// The same, with E_UNEXPECTED for any other exception.
template <typename Body>
HRESULT guarded(Body body) noexcept {
  return guarded(E_UNEXPECTED, std::move(body));
}

}  // namespace platform::com
