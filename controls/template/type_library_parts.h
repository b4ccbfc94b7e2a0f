// The parts of a control module's type library that every control describes alike: the library
// of a control module, its enumerations, its hidden dispatch interface, its event interface and
// its creatable control class.
#pragma once

#include <string>
#include <vector>

#include "platform/com/type_library.h"

namespace controls::control_template {

// A control module's library: version 1.0, US English, flagged as a control's, help context 0.
platform::com::TypeLibraryDescription control_type_library(const platform::com::Guid& id,
                                                           std::string name,
                                                           std::string help_string,
                                                           std::string help_file);

platform::com::TypeDescription enumeration_type(
    std::string name, std::vector<platform::com::EnumMemberDescription> members);

platform::com::MemberDescription property_member(platform::com::DispId id, std::string name,
                                                 std::string type);
platform::com::MemberDescription method_member(platform::com::DispId id, std::string name,
                                               std::string result,
                                               std::vector<std::string> parameters = {});

// The control's dispatch interface, hidden from object browsers.
platform::com::TypeDescription dispatch_interface(
    std::string name, const platform::com::Guid& id, std::string help,
    std::vector<platform::com::MemberDescription> members);
// The control's event interface.
platform::com::TypeDescription event_interface(
    std::string name, const platform::com::Guid& id, std::string help,
    std::vector<platform::com::MemberDescription> events);

// The control's class: creatable, a control, help context 101, with its two interfaces.
platform::com::TypeDescription control_class(std::string name, const platform::com::Guid& id,
                                             std::string help,
                                             const platform::com::Guid& dispatch_id,
                                             const platform::com::Guid& events_id);

}  // namespace controls::control_template
