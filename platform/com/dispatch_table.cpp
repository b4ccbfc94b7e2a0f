/*
 * Holds a control's members in the order added and dispatches to them: invoke finds a member by
 * DISPID, sends properties to their get or put function and methods to their call, converting
 * every incoming value to the declared type first. The factory functions fill only the fields
 * their kind uses, so a property has no call and a method has no get or put.
 */
#include "platform/com/dispatch_table.h"

#include <algorithm>

#include "platform/com/ascii_case.h"

namespace platform::com {

bool names_match(std::string_view a, std::string_view b) {
  return equals_ascii_ignoring_case(a, b);
}

// Linear search; with a repeated DISPID the member added first wins.
const DispatchMember* DispatchTable::find(DispId id) const {
  for (const DispatchMember& member : members_) {
    if (member.id == id) return &member;
  }
  return nullptr;
}

// As with DISPIDs, the first member whose name matches wins.
const DispatchMember* DispatchTable::find(std::string_view name) const {
  for (const DispatchMember& member : members_) {
    if (names_match(member.name, name)) return &member;
  }
  return nullptr;
}

namespace {

HRESULT invoke_property(const DispatchMember& member, InvokeKind kind,
                        std::span<const Variant> arguments, Variant* result) {
  if (kind == InvokeKind::property_get) {
    // A get takes no arguments; a property without a get function is treated as absent for reads.
    if (!arguments.empty()) return DISP_E_BADPARAMCOUNT;
    if (!member.get) return DISP_E_MEMBERNOTFOUND;
    Variant value = member.get();
    // The getter still runs when the caller passes no result.
    if (result) *result = std::move(value);
    return S_OK;
  }
  if (kind == InvokeKind::property_put) {
    if (arguments.size() != 1) return DISP_E_BADPARAMCOUNT;
    if (!member.put) return DISP_E_MEMBERNOTFOUND;
    Variant converted;
    // The put function only sees a value of the property's declared type; a failed conversion
    // returns before put and leaves the property as it was.
    HRESULT status = ChangeType(arguments[0], member.type, &converted);
    if (failed(status)) return status;
    member.put(converted);
    return S_OK;
  }
  // A property asked for as a method ends here.
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT invoke_method(const DispatchMember& member, std::span<const Variant> arguments,
                      Variant* result) {
  // The count must match exactly, so there are no optional parameters: two declared parameters and
  // three arguments give DISP_E_BADPARAMCOUNT.
  if (arguments.size() != member.parameters.size()) return DISP_E_BADPARAMCOUNT;
  std::vector<Variant> converted(arguments.size());
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    HRESULT status = ChangeType(arguments[i], member.parameters[i], &converted[i]);
    // Every argument converts before the call, so a failure in the second one leaves the method
    // uncalled.
    if (failed(status)) return status;
  }
  Variant value = member.call(converted);
  if (result) *result = std::move(value);
  return S_OK;
}

}  // namespace

HRESULT DispatchTable::invoke(DispId id, InvokeKind kind, std::span<const Variant> arguments,
                              Variant* result) const {
  const DispatchMember* member = find(id);
  if (!member) return DISP_E_MEMBERNOTFOUND;
  if (member->kind == MemberKind::property) {
    return invoke_property(*member, kind, arguments, result);
  }
  // A method answers only InvokeKind::method, and only when it has a call function.
  if (kind != InvokeKind::method || !member->call) return DISP_E_MEMBERNOTFOUND;
  return invoke_method(*member, arguments, result);
}

DispatchMember member_property(DispId id, std::string name, std::int32_t& member,
                               std::function<void()> on_changed) {
  // The lambdas hold a reference to the variable, which must outlive every table carrying this
  // member.
  return function_property(
      id, std::move(name), VariantType::integer, [&member] { return Variant(member); },
      [&member, on_changed](const Variant& value) {
        // The value was already converted to integer by invoke_property, so it is read directly.
        member = value.integer();
        if (on_changed) on_changed();
      });
}

DispatchMember member_property(DispId id, std::string name, bool& member,
                               std::function<void()> on_changed) {
  return function_property(
      id, std::move(name), VariantType::boolean, [&member] { return Variant(member); },
      [&member, on_changed](const Variant& value) {
        member = value.boolean();
        if (on_changed) on_changed();
      });
}

DispatchMember member_property(DispId id, std::string name, std::string& member,
                               std::function<void()> on_changed) {
  return function_property(
      id, std::move(name), VariantType::text, [&member] { return Variant(member); },
      [&member, on_changed](const Variant& value) {
        member = value.text();
        if (on_changed) on_changed();
      });
}

DispatchMember function_property(DispId id, std::string name, VariantType type,
                                 std::function<Variant()> get,
                                 std::function<void(const Variant&)> put) {
  DispatchMember member;
  member.id = id;
  member.name = std::move(name);
  member.kind = MemberKind::property;
  member.type = type;
  member.get = std::move(get);
  member.put = std::move(put);
  return member;
}

DispatchMember method(DispId id, std::string name, VariantType result,
                      std::function<Variant()> call) {
  // Wrapped into the parameterised form with an empty parameter list, so invoke accepts it only
  // with no arguments.
  return method(id, std::move(name), result, {},
                [call = std::move(call)](std::span<const Variant>) { return call(); });
}

DispatchMember method(DispId id, std::string name, VariantType result,
                      std::vector<VariantType> parameters,
                      std::function<Variant(std::span<const Variant>)> call) {
  DispatchMember member;
  member.id = id;
  member.name = std::move(name);
  member.kind = MemberKind::method;
  member.type = result;
  member.parameters = std::move(parameters);
  member.call = std::move(call);
  return member;
}

}  // namespace platform::com
