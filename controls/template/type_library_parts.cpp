/*
 * Builds type-library descriptions for a control module: the library itself, enumerations,
 * property and method members, the dispatch and event interfaces, and the control class. Both
 * interfaces come from interface_type and differ only in the hidden flag on the dispatch one.
 * control_class ties the two interfaces to the class by their ids, making them its default
 * interface and default source.
 */
#include "controls/template/type_library_parts.h"

#include <utility>

namespace controls::control_template {

namespace com = platform::com;

namespace {

// Matches the help context that the header states for the control class.
constexpr std::uint32_t kControlClassHelpContext = 101;

com::TypeDescription interface_type(std::string name, const com::Guid& id, std::string help,
                                    std::vector<com::MemberDescription> members) {
  com::TypeDescription type;
  // Both the dispatch interface and the event interface are of the dispatch kind.
  type.kind = com::TypeKind::dispatch;
  type.name = std::move(name);
  type.id = id;
  type.help = std::move(help);
  type.members = std::move(members);
  return type;
}

}  // namespace

com::TypeLibraryDescription control_type_library(const com::Guid& id, std::string name,
                                                 std::string help_string, std::string help_file) {
  com::TypeLibraryDescription library;
  library.id = id;
  library.name = std::move(name);
  library.major = 1;
  library.minor = 0;
  library.locale = 0x0409;
  // LIBFLAG_FCONTROL marks the library as describing controls.
  library.flags = com::LIBFLAG_FCONTROL;
  library.help_string = std::move(help_string);
  library.help_file = std::move(help_file);
  library.help_context = 0;
  return library;
}

com::TypeDescription enumeration_type(std::string name,
                                      std::vector<com::EnumMemberDescription> members) {
  com::TypeDescription type;
  // An enumeration gets no id and no help text, only its name and members.
  type.kind = com::TypeKind::enumeration;
  type.name = std::move(name);
  type.enum_members = std::move(members);
  return type;
}

com::MemberDescription property_member(com::DispId id, std::string name, std::string type) {
  // A property takes no parameters, so its parameter list is empty.
  return com::MemberDescription{
      id, std::move(name), com::MemberDescriptionKind::property, std::move(type), {}};
}

com::MemberDescription method_member(com::DispId id, std::string name, std::string result,
                                     std::vector<std::string> parameters) {
  return com::MemberDescription{id, std::move(name), com::MemberDescriptionKind::method,
                                std::move(result), std::move(parameters)};
}

com::TypeDescription dispatch_interface(std::string name, const com::Guid& id, std::string help,
                                        std::vector<com::MemberDescription> members) {
  com::TypeDescription dispatch =
      interface_type(std::move(name), id, std::move(help), std::move(members));
  // The hidden flag keeps the dispatch interface out of object browsers, while the class still
  // reaches it as its default.
  dispatch.flags = com::type_flag::hidden;
  return dispatch;
}

com::TypeDescription event_interface(std::string name, const com::Guid& id, std::string help,
                                     std::vector<com::MemberDescription> events) {
  // Events receive no flags, so the event interface stays visible.
  return interface_type(std::move(name), id, std::move(help), std::move(events));
}

com::TypeDescription control_class(std::string name, const com::Guid& id, std::string help,
                                   const com::Guid& dispatch_id, const com::Guid& events_id) {
  com::TypeDescription type;
  type.kind = com::TypeKind::coclass;
  type.name = std::move(name);
  type.id = id;
  type.help = std::move(help);
  type.help_context = kControlClassHelpContext;
  type.flags = com::type_flag::creatable | com::type_flag::control;
  // The dispatch interface becomes the class's default, and the event interface becomes the
  // default source that clients connect to for events.
  type.default_interface = dispatch_id;
  type.default_source = events_id;
  return type;
}

}  // namespace controls::control_template
