// Property exchange by name: one routine of a control (DoPropExchange) runs for loading, saving
// and resetting alike; each PX_ call reads its property from the bag, writes it to the bag, or
// sets its default, by the exchange's direction.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/persistence.h"

namespace platform::com {

class PropExchange {
 public:
  enum class Direction { load, save, reset };

  static PropExchange loading(IPropertyBag& bag) { return PropExchange(Direction::load, &bag); }
  static PropExchange saving(IPropertyBag& bag) { return PropExchange(Direction::save, &bag); }
  static PropExchange resetting() { return PropExchange(Direction::reset, nullptr); }

  Direction direction() const { return direction_; }
  bool IsLoading() const { return direction_ == Direction::load; }
  IPropertyBag* bag() const { return bag_; }

  // The first failed write of a save (a load never fails as a whole: a missing or unreadable
  // property takes its default).
  HRESULT status() const { return status_; }
  void note_failure(HRESULT status) {
    if (succeeded(status_)) status_ = status;
  }

 private:
  PropExchange(Direction direction, IPropertyBag* bag) : direction_(direction), bag_(bag) {}

  Direction direction_;
  IPropertyBag* bag_;
  HRESULT status_ = S_OK;
};

// The name under which the format version is kept.
inline constexpr std::string_view kVersionPropertyName = "_Version";

// The persisted format's version, major in the high 16 bits, minor in the low. Loading reads the
// stored version into `loaded_version` (the current `version` when none is stored); saving
// writes `version` when `convert` is true (and then takes it as the loaded version), else the
// loaded one; a reset takes `version`.
bool ExchangeVersion(PropExchange& px, std::uint32_t& loaded_version, std::uint32_t version,
                     bool convert);

// With a default: a load of a missing or unreadable property and a reset take the default.
// Without one: both leave the member as it is. The result tells whether the property was
// transferred (false for a missing one).
bool PX_Bool(PropExchange& px, std::string_view name, bool& value, bool default_value);
bool PX_Bool(PropExchange& px, std::string_view name, bool& value);
bool PX_Long(PropExchange& px, std::string_view name, std::int32_t& value,
             std::int32_t default_value);
bool PX_Long(PropExchange& px, std::string_view name, std::int32_t& value);
bool PX_String(PropExchange& px, std::string_view name, std::string& value,
               std::string_view default_value);
bool PX_String(PropExchange& px, std::string_view name, std::string& value);

}  // namespace platform::com
