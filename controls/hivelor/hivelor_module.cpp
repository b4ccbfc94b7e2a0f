// The registry control's module: its resources, its type library HivelorLib, its module object
// and its two class objects.
#include "controls/hivelor/hivelor_ctrl.h"
#include "controls/hivelor/hivelor_ids.h"
#include "controls/hivelor/hivelor_prop_page.h"
#include "controls/hivelor/hivelor_resources.h"
#include "controls/template/class_objects.h"
#include "controls/template/module_definition.h"

namespace controls::hivelor {

namespace com = platform::com;
using control_template::ControlClassFactory;
using control_template::PropertyPageClassFactory;

namespace {

class CHivelorApp final : public control_template::ControlModule {
  // The module checks nothing at load: the framework's start and end are all it runs.
};

class CHivelorCtrlFactory final : public ControlClassFactory {
 public:
  CHivelorCtrlFactory()
      : ControlClassFactory(
            CLSID_HivelorCtrl, [] { return static_cast<com::IDispatch*>(CHivelorCtrl::create()); },
            kHivelorProgId,
            control_template::registration_values(hivelor_control_values(), kToolboxBitmap)) {}
};

class CHivelorPropPageFactory final : public PropertyPageClassFactory {
 public:
  CHivelorPropPageFactory()
      : PropertyPageClassFactory(
            CLSID_HivelorPropPage,
            [] { return static_cast<com::IPropertyPage*>(CHivelorPropPage::create()); },
            kHivelorPageProgId, 2) {}
};

CHivelorApp the_module;
CHivelorCtrlFactory control_factory;
CHivelorPropPageFactory page_factory;

}  // namespace

}  // namespace controls::hivelor

namespace controls::control_template {

const ModuleDefinition& module_definition() {
  static const ModuleDefinition definition{&hivelor::hivelor_type_library(),
                                           &hivelor::hivelor_resources(), &hivelor::the_module};
  return definition;
}

}  // namespace controls::control_template
