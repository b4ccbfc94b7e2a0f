// Automation values: empty, a 32-bit integer, a Boolean or a UTF-8 text, with the conversions
// that dispatch applies when a value meets a property or parameter of another type.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "platform/com/result.h"

namespace platform::com {

enum class VariantType { empty, integer, boolean, text };

class Variant {
 public:
  Variant() = default;
  Variant(std::int32_t value) : value_(value) {}
  Variant(bool value) : value_(value) {}
  Variant(std::string value) : value_(std::move(value)) {}
  Variant(std::string_view value) : value_(std::string(value)) {}
  Variant(const char* value) : value_(std::string(value)) {}

  VariantType type() const { return static_cast<VariantType>(value_.index()); }
  bool is_empty() const { return type() == VariantType::empty; }

  // Only for a value of that type.
  std::int32_t integer() const { return std::get<std::int32_t>(value_); }
  bool boolean() const { return std::get<bool>(value_); }
  const std::string& text() const { return std::get<std::string>(value_); }

  friend bool operator==(const Variant&, const Variant&) = default;

 private:
  std::variant<std::monostate, std::int32_t, bool, std::string> value_;
};

// The platform's Boolean as an integer: TRUE is -1.
inline constexpr std::int32_t VARIANT_TRUE = -1;
inline constexpr std::int32_t VARIANT_FALSE = 0;

// Converts a value to another type:
// - to integer: a Boolean gives -1 or 0; a text must be a decimal integer with an optional sign,
//   + or -, right before its digits (blanks around it allowed), else DISP_E_TYPEMISMATCH, or
//   DISP_E_OVERFLOW outside the 32-bit range;
// - to Boolean: an integer is TRUE when not 0; a text is "true"/"false" in any case, or an
//   integer; anything else DISP_E_TYPEMISMATCH;
// - to text: an integer in decimal, a Boolean as "True" or "False";
// - an empty value gives 0, FALSE or "".
// Converting to empty is DISP_E_TYPEMISMATCH.
HRESULT ChangeType(const Variant& value, VariantType type, Variant* result);

// Short forms of ChangeType for one target type.
HRESULT to_integer(const Variant& value, std::int32_t* result);
HRESULT to_boolean(const Variant& value, bool* result);
HRESULT to_text(const Variant& value, std::string* result);

// The name of a type for messages: "empty", "integer", "Boolean", "text".
std::string_view type_name(VariantType type);

}  // namespace platform::com
