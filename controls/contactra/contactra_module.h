// The address book control's module object: its start refuses the load when the engine library
// cannot be loaded.
#pragma once

#include "controls/template/module_definition.h"

namespace controls::contactra {

class CContactraApp final : public control_template::ControlModule {
 public:
  // Finds the engine library, loads it and frees it again; false when it does not load.
  bool InitInstance() override;
};

// The module's one module object.
CContactraApp& contactra_module();

}  // namespace controls::contactra
