// The class objects of a control module: one factory per creatable class, made once for the
// module's whole life, that registers its class as a control or as a property page.
#pragma once

#include <cstdint>
#include <string>

#include "controls/template/control_template.h"
#include "platform/com/class_factory.h"

namespace controls::control_template {

struct ControlRegistrationValues {
  int type_name_string = 1;
  int toolbox_bitmap = 0;
  bool insertable = true;
  std::uint32_t misc_status = 0;
  platform::com::Guid type_library;
  std::uint16_t major = 1;
  std::uint16_t minor = 0;
};

// A control class's registration from the values its control gives the control template: its user
// type name string, misc status, type library and version, with its toolbox picture; insertable.
ControlRegistrationValues registration_values(const ControlValues& control, int toolbox_bitmap);

class ControlClassFactory : public platform::com::ObjectFactory {
 public:
  ControlClassFactory(const platform::com::Guid& class_id, platform::com::CreationRecord creation,
                      std::string prog_id, ControlRegistrationValues values);
  ~ControlClassFactory() override;
  // Registers the control class with its ProgID, or removes both.
  bool UpdateRegistry(bool register_class) override;

 private:
  ControlRegistrationValues values_;
};

class PropertyPageClassFactory : public platform::com::ObjectFactory {
 public:
  PropertyPageClassFactory(const platform::com::Guid& class_id,
                           platform::com::CreationRecord creation, std::string prog_id,
                           int type_name_string);
  ~PropertyPageClassFactory() override;
  // Registers the page class with its type name, or removes it. The ProgID is not registered.
  bool UpdateRegistry(bool register_class) override;

 private:
  int type_name_string_;
};

}  // namespace controls::control_template
