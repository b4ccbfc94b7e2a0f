/*
 * Builds a control class's registration values from its ControlValues and defines two factories
 * whose UpdateRegistry either writes or removes their class's registry entries. A control factory
 * keeps a copy of those values. On registration it turns them, with the module path and the loaded
 * type name, into one control registration. A page factory keeps only its type name string id, and
 * unregistering goes through the same call with false.
 */
#include "controls/template/class_objects.h"

#include "controls/template/module_definition.h"
#include "platform/com/registration.h"

namespace controls::control_template {

namespace com = platform::com;

// The type name string is always kUserTypeNameString and insertable is always true; only misc
// status, type library and version come from the control.
ControlRegistrationValues registration_values(const ControlValues& control, int toolbox_bitmap) {
  ControlRegistrationValues values;
  values.type_name_string = kUserTypeNameString;
  values.toolbox_bitmap = toolbox_bitmap;
  values.insertable = true;
  values.misc_status = control.misc_status;
  values.type_library = control.type_library;
  values.major = control.major;
  values.minor = control.minor;
  return values;
}

ControlClassFactory::ControlClassFactory(const com::Guid& class_id, com::CreationRecord creation,
                                         std::string prog_id, ControlRegistrationValues values)
    : ObjectFactory(class_id, std::move(creation), false, std::move(prog_id)), values_(values) {}

ControlClassFactory::~ControlClassFactory() = default;

// The type name is loaded from the string resource at each registration, not at construction;
// unregistration passes the ProgID so it goes with the class.
bool ControlClassFactory::UpdateRegistry(bool register_class) {
  if (!register_class) return com::UnregisterClass(class_id(), prog_id());
  com::ControlClassRegistration control;
  control.module_path = com::this_module().module_path();
  control.class_id = class_id();
  control.prog_id = prog_id();
  control.type_name = LoadString(values_.type_name_string);
  control.toolbox_bitmap_id = values_.toolbox_bitmap;
  control.insertable = values_.insertable;
  control.misc_status = values_.misc_status;
  control.type_library = values_.type_library;
  control.major = values_.major;
  control.minor = values_.minor;
  return com::RegisterControlClass(control);
}

PropertyPageClassFactory::PropertyPageClassFactory(const com::Guid& class_id,
                                                   com::CreationRecord creation,
                                                   std::string prog_id, int type_name_string)
    : ObjectFactory(class_id, std::move(creation), false, std::move(prog_id)),
      type_name_string_(type_name_string) {}

PropertyPageClassFactory::~PropertyPageClassFactory() = default;

bool PropertyPageClassFactory::UpdateRegistry(bool register_class) {
  // No ProgID goes to the removal, matching the registration below, which is given none.
  if (!register_class) return com::UnregisterClass(class_id(), std::nullopt);
  return com::RegisterPropertyPageClass(com::this_module().module_path(), class_id(),
                                        LoadString(type_name_string_));
}

}  // namespace controls::control_template
