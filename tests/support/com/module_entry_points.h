// The entry points of the control module whose objects a test links in, called directly.
#pragma once

#include "platform/com/guid.h"
#include "platform/com/result.h"

extern "C" platform::com::HRESULT DllRegisterServer() noexcept;
extern "C" platform::com::HRESULT DllUnregisterServer() noexcept;
extern "C" platform::com::HRESULT DllGetClassObject(const platform::com::Guid& class_id,
                                                    const platform::com::Guid& interface_id,
                                                    void** object) noexcept;
extern "C" platform::com::HRESULT DllCanUnloadNow() noexcept;
