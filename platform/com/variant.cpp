/*
 * Converts values between the four variant kinds. Each to_* function handles every kind. Text is
 * trimmed of blanks first, and parse_integer is shared by the integer and boolean conversions.
 * ChangeType picks the conversion by the target kind and writes its result only when that
 * conversion succeeds.
 */
#include "platform/com/variant.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

#include "platform/com/ascii_case.h"

namespace platform::com {

namespace {

std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  return text;
}

HRESULT parse_integer(std::string_view text, std::int32_t* result) {
  text = trim_blanks(text);
  // A leading plus sign is taken as the platform takes it; from_chars knows only the minus. The
  // sign must stand right before a digit ("+-5" and "+ 5" are no numbers).
  if (text.size() > 1 && text.front() == '+' && std::isdigit(static_cast<unsigned char>(text[1]))) {
    text.remove_prefix(1);
  }
  if (text.empty()) return DISP_E_TYPEMISMATCH;
  // Parsing into 64 bits lets values past the 32-bit range be told apart from bad text:
  // "3000000000" gives DISP_E_OVERFLOW. from_chars itself reports out of range only past 64 bits.
  std::int64_t wide = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), wide);
  if (error == std::errc::result_out_of_range) return DISP_E_OVERFLOW;
  // The whole trimmed text must be consumed, so "12abc" is a type mismatch. So is "0x10", which
  // stops after its leading 0.
  if (error != std::errc{} || end != text.data() + text.size()) return DISP_E_TYPEMISMATCH;
  if (wide < std::numeric_limits<std::int32_t>::min() ||
      wide > std::numeric_limits<std::int32_t>::max()) {
    return DISP_E_OVERFLOW;
  }
  *result = static_cast<std::int32_t>(wide);
  return S_OK;
}

}  // namespace

HRESULT to_integer(const Variant& value, std::int32_t* result) {
  if (!result) return E_POINTER;
  switch (value.type()) {
    case VariantType::empty:
      *result = 0;
      return S_OK;
    case VariantType::integer:
      *result = value.integer();
      return S_OK;
    case VariantType::boolean:
      *result = value.boolean() ? VARIANT_TRUE : VARIANT_FALSE;
      return S_OK;
    case VariantType::text:
      return parse_integer(value.text(), result);
  }
  return DISP_E_TYPEMISMATCH;
}

HRESULT to_boolean(const Variant& value, bool* result) {
  if (!result) return E_POINTER;
  switch (value.type()) {
    case VariantType::empty:
      *result = false;
      return S_OK;
    case VariantType::integer:
      *result = value.integer() != 0;
      return S_OK;
    case VariantType::boolean:
      *result = value.boolean();
      return S_OK;
    case VariantType::text: {
      std::string_view text = trim_blanks(value.text());
      // The words are matched in any case after trimming, so " TRUE " is true. Any other text must
      // be an integer: "0" is false and "-3" is true. Every parse failure, overflow included,
      // becomes a type mismatch here.
      if (equals_ascii_ignoring_case(text, "true")) {
        *result = true;
        return S_OK;
      }
      if (equals_ascii_ignoring_case(text, "false")) {
        *result = false;
        return S_OK;
      }
      std::int32_t number = 0;
      if (parse_integer(text, &number) != S_OK) return DISP_E_TYPEMISMATCH;
      *result = number != 0;
      return S_OK;
    }
  }
  return DISP_E_TYPEMISMATCH;
}

HRESULT to_text(const Variant& value, std::string* result) {
  if (!result) return E_POINTER;
  switch (value.type()) {
    case VariantType::empty:
      result->clear();
      return S_OK;
    case VariantType::integer:
      *result = std::to_string(value.integer());
      return S_OK;
    case VariantType::boolean:
      *result = value.boolean() ? "True" : "False";
      return S_OK;
    case VariantType::text:
      *result = value.text();
      return S_OK;
  }
  return DISP_E_TYPEMISMATCH;
}

HRESULT ChangeType(const Variant& value, VariantType type, Variant* result) {
  if (!result) return E_POINTER;
  HRESULT status = DISP_E_TYPEMISMATCH;
  switch (type) {
    // An empty target has no conversion: the status stays DISP_E_TYPEMISMATCH and *result is left
    // as it was.
    case VariantType::empty:
      break;
    case VariantType::integer: {
      std::int32_t number = 0;
      status = to_integer(value, &number);
      // The result is assigned only on success, so a failed conversion leaves *result unchanged.
      if (succeeded(status)) *result = Variant(number);
      break;
    }
    case VariantType::boolean: {
      bool flag = false;
      status = to_boolean(value, &flag);
      if (succeeded(status)) *result = Variant(flag);
      break;
    }
    case VariantType::text: {
      std::string text;
      status = to_text(value, &text);
      if (succeeded(status)) *result = Variant(std::move(text));
      break;
    }
  }
  return status;
}

std::string_view type_name(VariantType type) {
  switch (type) {
    case VariantType::empty:
      return "empty";
    case VariantType::integer:
      return "integer";
    case VariantType::boolean:
      return "Boolean";
    case VariantType::text:
      return "text";
  }
  // Reached only for a value outside the four enumerators.
  return "unknown";
}

}  // namespace platform::com
