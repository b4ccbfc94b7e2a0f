// The address book control's module object: its start refuses the load when the engine library
// cannot be loaded.
#pragma once

#include <string>

#include "controls/template/module_definition.h"

namespace controls::contactra {

class CContactraApp final : public control_template::ControlModule {
 public:
  // Finds the engine library, loads it and frees it again; false when it does not load.
  bool InitInstance() override;
  // The engine that did not load, where its name came from, and the loader's message.
  std::string refusal() const override { return refusal_; }

 private:
  std::string refusal_;
};

// The module's one module object.
CContactraApp& contactra_module();

}  // namespace controls::contactra
