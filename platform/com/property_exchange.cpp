/*
 * Implements ExchangeVersion and the PX_ helpers over one generic routine. Each typed PX_ overload
 * passes `exchange` its variant type and an unpack function. By the exchange's direction,
 * `exchange` writes the member to the bag, reads and converts the stored value into it, or applies
 * the fallback. A load goes through read_converted, which treats a failed Read and a failed
 * ChangeType alike, so a missing property and one of the wrong kind both fall back.
 * ExchangeVersion is built on PX_Long under the reserved version name, carrying the version as a
 * signed 32-bit integer.
 */
#include "platform/com/property_exchange.h"

#include <optional>

namespace platform::com {

namespace {

// Reads one property converted to `type`; nothing when missing or not convertible.
std::optional<Variant> read_converted(PropExchange& px, std::string_view name, VariantType type) {
  Variant stored;
  if (failed(px.bag()->Read(name, &stored))) return std::nullopt;
  Variant converted;
  if (failed(ChangeType(stored, type, &converted))) return std::nullopt;
  return converted;
}

template <typename T>
bool exchange(PropExchange& px, std::string_view name, T& value, const std::optional<T>& fallback,
              VariantType type, T (*unpack)(const Variant&)) {
  switch (px.direction()) {
    case PropExchange::Direction::save: {
      HRESULT status = px.bag()->Write(name, Variant(value));
      // The status is noted without stopping. The exchange keeps only the first failure, so later
      // PX_ calls of the same save still write.
      px.note_failure(status);
      return succeeded(status);
    }
    case PropExchange::Direction::load: {
      if (auto stored = read_converted(px, name, type)) {
        value = unpack(*stored);
        return true;
      }
      // Without a fallback the member keeps the value it had before the load. The result is false
      // either way, so the caller can tell that nothing was transferred.
      if (fallback) value = *fallback;
      return false;
    }
    case PropExchange::Direction::reset:
      if (fallback) value = *fallback;
      // A reset reports success even without a fallback, when the member stays as it was.
      return true;
  }
  // Reached only for a Direction outside the three listed.
  return false;
}

bool unpack_bool(const Variant& v) {
  return v.boolean();
}
std::int32_t unpack_long(const Variant& v) {
  return v.integer();
}
std::string unpack_string(const Variant& v) {
  return v.text();
}

}  // namespace

bool ExchangeVersion(PropExchange& px, std::uint32_t& loaded_version, std::uint32_t version,
                     bool convert) {
  // Seeded with the current version, so a load that finds nothing stored reports `version`.
  std::int32_t stored = static_cast<std::int32_t>(version);
  switch (px.direction()) {
    case PropExchange::Direction::save: {
      if (convert) loaded_version = version;
      // The bits go through unchanged: version 2.1 is 0x00020001 and is written as 131073; the
      // cast back on load restores the same 32 bits.
      std::int32_t written = static_cast<std::int32_t>(loaded_version);
      return PX_Long(px, kVersionPropertyName, written);
    }
    case PropExchange::Direction::load: {
      // A stored value that cannot be converted to an integer also yields `version` here, with
      // `found` false.
      bool found = PX_Long(px, kVersionPropertyName, stored, static_cast<std::int32_t>(version));
      loaded_version = static_cast<std::uint32_t>(stored);
      return found;
    }
    case PropExchange::Direction::reset:
      loaded_version = version;
      return true;
  }
  return false;
}

bool PX_Bool(PropExchange& px, std::string_view name, bool& value, bool default_value) {
  return exchange<bool>(px, name, value, default_value, VariantType::boolean, unpack_bool);
}
bool PX_Bool(PropExchange& px, std::string_view name, bool& value) {
  return exchange<bool>(px, name, value, std::nullopt, VariantType::boolean, unpack_bool);
}
bool PX_Long(PropExchange& px, std::string_view name, std::int32_t& value,
             std::int32_t default_value) {
  return exchange<std::int32_t>(px, name, value, default_value, VariantType::integer, unpack_long);
}
bool PX_Long(PropExchange& px, std::string_view name, std::int32_t& value) {
  return exchange<std::int32_t>(px, name, value, std::nullopt, VariantType::integer, unpack_long);
}
bool PX_String(PropExchange& px, std::string_view name, std::string& value,
               std::string_view default_value) {
  // The default is copied into a std::string so that the optional<std::string> fallback can hold
  // it.
  return exchange<std::string>(px, name, value, std::string(default_value), VariantType::text,
                               unpack_string);
}
bool PX_String(PropExchange& px, std::string_view name, std::string& value) {
  return exchange<std::string>(px, name, value, std::nullopt, VariantType::text, unpack_string);
}

}  // namespace platform::com
