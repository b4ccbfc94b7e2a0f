// One table per control class holds each property once: its DISPID, name, the member behind it,
// its type as the type library declares it, its default, where it stands in the saved file and
// its change handler. The dispatch map, the type library's property entries and the property
// exchange are all made from it, so a property cannot be added to one and forgotten in another.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "controls/template/type_library_parts.h"
#include "platform/com/dispatch_table.h"
#include "platform/com/property_exchange.h"
#include "platform/com/type_library.h"

namespace controls::control_template {

// A property served by a get and a set function instead of a member.
template <typename Ctrl>
struct IntegerAccessors {
  std::int32_t (Ctrl::*get)() const;
  void (Ctrl::*set)(std::int32_t);
};

template <typename Ctrl>
using PropertyMember =
    std::variant<std::int32_t Ctrl::*, bool Ctrl::*, std::string Ctrl::*, IntegerAccessors<Ctrl>>;

// No default: a load that finds nothing and a reset leave the value as it is.
struct NoDefault {};
using PropertyDefault = std::variant<NoDefault, std::int32_t, bool, std::string_view>;

// Whether the change handler runs after the property's exchange (load, save and reset alike).
enum class AfterExchange { notify, quiet };

template <typename Ctrl>
struct PropertyRow {
  using Handler = void (*)(Ctrl&, const PropertyRow&);

  platform::com::DispId id = platform::com::DISPID_UNKNOWN;
  std::string_view name;
  PropertyMember<Ctrl> member;
  std::string_view library_type;  // "VARIANT_BOOL", "long", "BSTR" or an enumeration's name
  PropertyDefault default_value = NoDefault{};
  int saved_at = 0;  // the position in the saved file, 1 first; 0: not saved
  AfterExchange after_exchange = AfterExchange::quiet;
  Handler on_changed = nullptr;  // runs after a put through dispatch
  std::uint32_t flag_bit = 0;    // the option bit a flag property keeps, for its handler
};

// True when every DISPID appears once and the saved rows take the positions 1, 2, 3 ... each
// once: pinned by a static_assert under each control's table.
template <typename Ctrl, std::size_t N>
constexpr bool well_formed(const PropertyRow<Ctrl> (&table)[N]) {
  int saved = 0;
  for (std::size_t i = 0; i < N; ++i) {
    if (table[i].saved_at != 0) ++saved;
    for (std::size_t j = i + 1; j < N; ++j) {
      if (table[i].id == table[j].id) return false;
      if (table[i].saved_at != 0 && table[i].saved_at == table[j].saved_at) return false;
    }
  }
  for (std::size_t i = 0; i < N; ++i) {
    if (table[i].saved_at < 0 || table[i].saved_at > saved) return false;
  }
  return true;
}

// How a loaded text holding a zero byte is taken: as stored, or refused: the property then keeps
// what the stored data lacking it would have given, and the load goes on with the others (a load
// never fails as a whole for one unreadable property).
enum class ZeroByteText { accept, refuse };

template <typename Ctrl>
void run_change_handler(Ctrl& control, const PropertyRow<Ctrl>& row) {
  if (row.on_changed) row.on_changed(control, row);
}

// A row's handler that runs a member function of the control taking nothing.
template <auto method, typename Ctrl>
void notify_by(Ctrl& control, const PropertyRow<Ctrl>&) {
  (control.*method)();
}

template <typename Ctrl>
const PropertyRow<Ctrl>* find_row(std::span<const PropertyRow<Ctrl>> table,
                                  platform::com::DispId id) {
  const auto row = std::ranges::find(table, id, &PropertyRow<Ctrl>::id);
  return row == table.end() ? nullptr : &*row;
}

template <typename Ctrl>
platform::com::DispatchMember dispatch_member(Ctrl& control, const PropertyRow<Ctrl>& row) {
  namespace com = platform::com;
  std::string name(row.name);
  if (const auto* accessors = std::get_if<IntegerAccessors<Ctrl>>(&row.member)) {
    const IntegerAccessors<Ctrl> call = *accessors;
    return com::function_property(
        row.id, std::move(name), com::VariantType::integer,
        [&control, call] { return com::Variant((control.*call.get)()); },
        [&control, call](const com::Variant& value) { (control.*call.set)(value.integer()); });
  }
  return std::visit(
      [&](auto member) -> com::DispatchMember {
        if constexpr (std::is_member_object_pointer_v<decltype(member)>) {
          return com::member_property(row.id, std::move(name), control.*member,
                                      [&control, &row] { run_change_handler(control, row); });
        } else {
          return {};  // the accessors, answered above
        }
      },
      row.member);
}

// The table's properties in DISPID order, which is the dispatch map's order.
template <typename Ctrl>
void add_properties(platform::com::DispatchTable& map, Ctrl& control,
                    std::span<const PropertyRow<Ctrl>> table) {
  std::vector<const PropertyRow<Ctrl>*> rows;
  for (const PropertyRow<Ctrl>& row : table) rows.push_back(&row);
  std::ranges::sort(rows, {}, &PropertyRow<Ctrl>::id);
  for (const PropertyRow<Ctrl>* row : rows) map.add(dispatch_member(control, *row));
}

// The type library's property entries, in the table's order.
template <typename Ctrl>
std::vector<platform::com::MemberDescription> library_properties(
    std::span<const PropertyRow<Ctrl>> table) {
  std::vector<platform::com::MemberDescription> members;
  for (const PropertyRow<Ctrl>& row : table) {
    members.push_back(
        property_member(row.id, std::string(row.name), std::string(row.library_type)));
  }
  return members;
}

namespace detail {

inline void exchange_value(platform::com::PropExchange& px, std::string_view name,
                           std::int32_t& value, const PropertyDefault& default_value) {
  if (const auto* given = std::get_if<std::int32_t>(&default_value)) {
    platform::com::PX_Long(px, name, value, *given);
  } else {
    platform::com::PX_Long(px, name, value);
  }
}

inline void exchange_value(platform::com::PropExchange& px, std::string_view name, bool& value,
                           const PropertyDefault& default_value) {
  if (const auto* given = std::get_if<bool>(&default_value)) {
    platform::com::PX_Bool(px, name, value, *given);
  } else {
    platform::com::PX_Bool(px, name, value);
  }
}

inline void exchange_value(platform::com::PropExchange& px, std::string_view name,
                           std::string& value, const PropertyDefault& default_value,
                           ZeroByteText rule) {
  const auto* given = std::get_if<std::string_view>(&default_value);
  const std::string before = value;
  if (given) {
    platform::com::PX_String(px, name, value, *given);
  } else {
    platform::com::PX_String(px, name, value);
  }
  if (rule == ZeroByteText::accept || !px.IsLoading() || value.find('\0') == std::string::npos) {
    return;
  }
  value = given ? std::string(*given) : before;
}

}  // namespace detail

// Exchanges the saved properties in the order of their saved_at positions.
template <typename Ctrl>
void exchange_properties(platform::com::PropExchange& px, Ctrl& control,
                         std::span<const PropertyRow<Ctrl>> table, ZeroByteText rule) {
  for (int position = 1;; ++position) {
    const auto row = std::ranges::find(table, position, &PropertyRow<Ctrl>::saved_at);
    if (row == table.end()) return;
    std::visit(
        [&](auto member) {
          if constexpr (std::is_same_v<decltype(member), std::string Ctrl::*>) {
            detail::exchange_value(px, row->name, control.*member, row->default_value, rule);
          } else if constexpr (std::is_member_object_pointer_v<decltype(member)>) {
            detail::exchange_value(px, row->name, control.*member, row->default_value);
          }
        },
        row->member);
    if (row->after_exchange == AfterExchange::notify) run_change_handler(control, *row);
  }
}

}  // namespace controls::control_template
