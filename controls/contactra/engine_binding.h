// The binding to the outside address book engine library: where the library is found (one
// registry value, else its default name through the system's library search), loading it,
// looking its entry points up by name and freeing it. Each control holds its own load and its
// own button records; nothing of the binding is shared between the controls of a process.
#pragma once

#include <string>

#include "controls/contactra/engine/engine_api.h"

namespace controls::contactra {

namespace engine = ::contactra::engine;

// A loaded library; null when none.
using EngineModule = void*;

// The engine library's path: the string value "File Location" of the engine's key under
// HKEY_LOCAL_MACHINE, read into a buffer of 260 bytes preset to the default name. A value that
// is missing, is not a string, or does not fit the buffer with its closing zero leaves the
// default name.
std::string GetEngineLibraryPath();

// The engine library's path with where it came from, in words for a message: the registry value
// that named it, or why the default name was used (no key, no value, a value that is no text or
// too long).
struct EngineLibraryLocation {
  std::string path;
  std::string source;
};
EngineLibraryLocation FindEngineLibrary();

// Loads the library at `path` (a bare name goes through the system's library search); null
// when it does not load, with the loader's own message in `error` when one is given.
EngineModule LoadEngineLibrary(const std::string& path, std::string* error = nullptr);
// Looks an entry point up by name; null when the library lacks it.
void* GetEngineProcAddress(EngineModule module, const char* name);
// Releases one load; null is ignored.
void FreeEngineLibrary(EngineModule module);

}  // namespace controls::contactra
