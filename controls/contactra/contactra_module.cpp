// The address book control's module: its resources, its type library ContactraLib, its module
// object (which refuses the load when the engine library cannot be loaded) and its three class
// objects.
#include "controls/contactra/contactra_module.h"
#include "controls/contactra/contactra_ctrl.h"
#include "controls/contactra/contactra_ids.h"
#include "controls/contactra/contactra_prop_pages.h"
#include "controls/contactra/contactra_resources.h"
#include "controls/template/class_objects.h"

namespace controls::contactra {

namespace com = platform::com;
using control_template::ControlClassFactory;
using control_template::PropertyPageClassFactory;

// The base module start runs first; when it fails, the engine is never looked for.
bool CContactraApp::InitInstance() {
  if (!ControlModule::InitInstance()) return false;
  // Loaded only to prove that it can be; each control loads it again for itself.
  const EngineLibraryLocation location = FindEngineLibrary();
  // Filled by LoadEngineLibrary with the loader's message when the load fails.
  std::string error;
  EngineModule engine_library = LoadEngineLibrary(location.path, &error);
  if (!engine_library) {
    // refusal() returns this text after the false return, naming the path tried, where that path
    // came from and why it failed.
    refusal_ = "cannot load the address book engine \"" + location.path + "\" (" + location.source +
               "): " + error;
    return false;
  }
  // Cleared on success so a refusal left by an earlier failed start is not reported again.
  refusal_.clear();
  // The handle is not kept past this check.
  FreeEngineLibrary(engine_library);
  return true;
}

namespace {

// Makes each new control and hands it out as its IDispatch. Its registration values are the
// control's own plus the toolbox bitmap id.
class CContactraCtrlFactory final : public ControlClassFactory {
 public:
  CContactraCtrlFactory()
      : ControlClassFactory(
            CLSID_ContactraCtrl,
            [] { return static_cast<com::IDispatch*>(CContactraCtrl::create()); }, kContactraProgId,
            control_template::registration_values(contactra_control_values(), kToolboxBitmap)) {}
};

// The page factories register each page's class id and ProgID with its type-name string id.
class CContactraPropPageFactory final : public PropertyPageClassFactory {
 public:
  CContactraPropPageFactory()
      : PropertyPageClassFactory(
            CLSID_ContactraPropPage,
            [] { return static_cast<com::IPropertyPage*>(CContactraPropPage::create()); },
            kContactraPageProgId, kOptionsPageTypeNameString) {}
};

class OvSettPpgFactory final : public PropertyPageClassFactory {
 public:
  OvSettPpgFactory()
      : PropertyPageClassFactory(
            CLSID_OvSettPpg, [] { return static_cast<com::IPropertyPage*>(OvSettPpg::create()); },
            kSettingsPageProgId, kSettingsPageTypeNameString) {}
};

// One module object and three class factories at namespace scope; they live for as long as the
// module stays loaded.
CContactraApp the_module;
CContactraCtrlFactory control_factory;
CContactraPropPageFactory options_page_factory;
OvSettPpgFactory settings_page_factory;

}  // namespace

CContactraApp& contactra_module() {
  return the_module;
}

}  // namespace controls::contactra

namespace controls::control_template {

// Built on the first call and kept; it ties the lazily built type library, the resources and the
// module object into the one definition the template code asks for.
const ModuleDefinition& module_definition() {
  static const ModuleDefinition definition{&contactra::contactra_type_library(),
                                           &contactra::contactra_resources(),
                                           &contactra::the_module};
  return definition;
}

}  // namespace controls::control_template
