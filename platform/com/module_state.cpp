/*
 * Keeps one ModuleState per module, made on first use, and finds the path of the module's own file
 * once, then caches it.
 */
#include "platform/com/module_state.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <algorithm>

namespace platform::com {

void ModuleState::remove_factory(ObjectFactory* factory) {
  // Removes every copy of the pointer; one that is not held changes nothing.
  factories_.erase(std::remove(factories_.begin(), factories_.end(), factory), factories_.end());
}

const std::string& ModuleState::module_path() const {
  if (module_path_.empty()) {
    // The file that holds this very function is the module's own file.
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&this_module), &info) != 0 && info.dli_fname) {
      char resolved[PATH_MAX];
      // Falls back to the unresolved name when realpath fails; if dladdr fails, the path stays
      // empty and is looked up again next call.
      module_path_ = realpath(info.dli_fname, resolved) ? resolved : info.dli_fname;
    }
  }
  return module_path_;
}

ModuleState& this_module() {
  static ModuleState state;
  return state;
}

}  // namespace platform::com
