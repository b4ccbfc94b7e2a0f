// One control's dispatch map: every property and method with its DISPID, name, type and the
// functions behind it. Dispatch by DISPID or by name (ignoring case) runs through it, converting
// each value to the declared type first.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/dispatch.h"

namespace platform::com {

enum class MemberKind { property, method };

struct DispatchMember {
  DispId id = DISPID_UNKNOWN;
  std::string name;
  MemberKind kind = MemberKind::property;
  // A property's type, or a method's result type (empty: no result).
  VariantType type = VariantType::empty;
  std::vector<VariantType> parameters;  // a method's parameters, in order
  // Properties: `get` answers the value; `put` receives it converted to `type`.
  std::function<Variant()> get;
  std::function<void(const Variant&)> put;
  // Methods: receives the arguments converted to `parameters`.
  std::function<Variant(std::span<const Variant>)> call;
};

class DispatchTable {
 public:
  void add(DispatchMember member) { members_.push_back(std::move(member)); }
  const std::vector<DispatchMember>& members() const { return members_; }

  const DispatchMember* find(DispId id) const;
  // Names match ignoring ASCII case.
  const DispatchMember* find(std::string_view name) const;

  // DISP_E_MEMBERNOTFOUND for an unknown DISPID or a kind the member does not have;
  // DISP_E_BADPARAMCOUNT for a wrong number of arguments; the conversion's error when an argument
  // does not convert (nothing is stored or called then).
  HRESULT invoke(DispId id, InvokeKind kind, std::span<const Variant> arguments,
                 Variant* result) const;

 private:
  std::vector<DispatchMember> members_;
};

// A property held in a member variable: a put stores the converted value and then runs the change
// handler (also when the value is unchanged).
DispatchMember member_property(DispId id, std::string name, std::int32_t& member,
                               std::function<void()> on_changed);
DispatchMember member_property(DispId id, std::string name, bool& member,
                               std::function<void()> on_changed);
DispatchMember member_property(DispId id, std::string name, std::string& member,
                               std::function<void()> on_changed);

// A property served by a get and a set function.
DispatchMember function_property(DispId id, std::string name, VariantType type,
                                 std::function<Variant()> get,
                                 std::function<void(const Variant&)> put);

// A method without parameters.
DispatchMember method(DispId id, std::string name, VariantType result,
                      std::function<Variant()> call);
// A method with parameters.
DispatchMember method(DispId id, std::string name, VariantType result,
                      std::vector<VariantType> parameters,
                      std::function<Variant(std::span<const Variant>)> call);

bool names_match(std::string_view a, std::string_view b);

}  // namespace platform::com
