// First cut: the interface links; the store behind it follows in the next change.
#include "platform/registry/registry.h"

namespace platform::registry {

class RegistryStores {};

std::optional<Root> root_of(HKEY) {
  return std::nullopt;
}
HKEY handle_of(Root root) {
  return detail::predefined_key(static_cast<std::uintptr_t>(root));
}
StoreLocations StoreLocations::in_directory(const std::string& directory) {
  return {directory + "/machine.sqlite", directory + "/user.sqlite"};
}
StoreLocations StoreLocations::from_environment() {
  return in_directory(".");
}

Registry::Registry(StoreLocations) : stores_(std::make_unique<RegistryStores>()) {}
Registry::~Registry() = default;
LONG Registry::create_key(Root, std::string_view, DWORD*) {
  return ERROR_CALL_NOT_IMPLEMENTED;
}
LONG Registry::key_exists(Root, std::string_view) {
  return ERROR_CALL_NOT_IMPLEMENTED;
}
LONG Registry::delete_key(Root, std::string_view) {
  return ERROR_CALL_NOT_IMPLEMENTED;
}
LONG Registry::delete_tree(Root, std::string_view) {
  return ERROR_CALL_NOT_IMPLEMENTED;
}
LONG Registry::set_value(Root, std::string_view, std::string_view, DWORD, std::span<const BYTE>) {
  return ERROR_CALL_NOT_IMPLEMENTED;
}
LONG Registry::query_value(Root, std::string_view, std::string_view, Value&) {
  return ERROR_CALL_NOT_IMPLEMENTED;
}
LONG Registry::delete_value(Root, std::string_view, std::string_view) {
  return ERROR_CALL_NOT_IMPLEMENTED;
}
LONG Registry::list_sub_keys(Root, std::string_view, std::vector<std::string>&) {
  return ERROR_CALL_NOT_IMPLEMENTED;
}
LONG Registry::list_values(Root, std::string_view, std::vector<std::string>&) {
  return ERROR_CALL_NOT_IMPLEMENTED;
}
LONG Registry::set_string(Root, std::string_view, std::string_view, std::string_view) {
  return ERROR_CALL_NOT_IMPLEMENTED;
}
LONG Registry::query_string(Root, std::string_view, std::string_view, std::string&) {
  return ERROR_CALL_NOT_IMPLEMENTED;
}

}  // namespace platform::registry
