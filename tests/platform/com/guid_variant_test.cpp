/*
 * Checks three value types of the framework. GUID text is written in upper case with braces and
 * parsed only in that exact form, whatever the case of its hex digits. Result codes must match the
 * platform's numeric values and print by name when known. Variant conversions between text,
 * integer and boolean cover signs, whitespace and int32 limits, and a failed conversion leaves the
 * result empty.
 */
#include <gtest/gtest.h>

#include "platform/com/guid.h"
#include "platform/com/result.h"
#include "platform/com/variant.h"

namespace platform::com {
namespace {

constexpr Guid kSample{
    0x0BBA65CE, 0x2DC3, 0x4D1F, {0xA5, 0x82, 0x07, 0x72, 0x28, 0x7D, 0xC2, 0xE3}};

TEST(Guid, WritesUpperCaseTextWithBracesAndReadsItBack) {
  EXPECT_EQ(to_string(kSample), "{0BBA65CE-2DC3-4D1F-A582-0772287DC2E3}");
  // Parsing accepts lower-case hex digits and gives back the same GUID.
  EXPECT_EQ(parse_guid("{0bba65ce-2dc3-4d1f-a582-0772287dc2e3}"), kSample);
  EXPECT_EQ(to_string(GUID_NULL), "{00000000-0000-0000-0000-000000000000}");
}

TEST(Guid, RefusesMalformedText) {
  // Rejected in turn: empty text, no braces, a last group one digit short, trailing text, an
  // underscore for a hyphen, a non-hex digit, and a dotted class name.
  for (const char* text :
       {"", "0BBA65CE-2DC3-4D1F-A582-0772287DC2E3", "{0BBA65CE-2DC3-4D1F-A582-0772287DC2E}",
        "{0BBA65CE-2DC3-4D1F-A582-0772287DC2E3}x", "{0BBA65CE_2DC3-4D1F-A582-0772287DC2E3}",
        "{0BBA65CG-2DC3-4D1F-A582-0772287DC2E3}", "Hivelor.HivelorCtrl.1"}) {
    EXPECT_FALSE(parse_guid(text).has_value()) << text;
  }
}

// describe_result names a known code and adds its hex value; an unknown code prints as hex alone.
// S_FALSE counts as success.
TEST(Result, CodesHaveThePlatformsValues) {
  EXPECT_EQ(static_cast<std::uint32_t>(SELFREG_E_TYPELIB), 0x80040200u);
  EXPECT_EQ(static_cast<std::uint32_t>(SELFREG_E_CLASS), 0x80040201u);
  EXPECT_EQ(static_cast<std::uint32_t>(CLASS_E_CLASSNOTAVAILABLE), 0x80040111u);
  EXPECT_EQ(static_cast<std::uint32_t>(REGDB_E_CLASSNOTREG), 0x80040154u);
  EXPECT_EQ(static_cast<std::uint32_t>(E_NOINTERFACE), 0x80004002u);
  EXPECT_EQ(static_cast<std::uint32_t>(E_POINTER), 0x80004003u);
  EXPECT_EQ(static_cast<std::uint32_t>(DISP_E_BADINDEX), 0x8002000Bu);
  EXPECT_TRUE(succeeded(S_FALSE));
  EXPECT_TRUE(failed(E_POINTER));
  EXPECT_EQ(describe_result(SELFREG_E_CLASS), "SELFREG_E_CLASS (0x80040201)");
  EXPECT_EQ(describe_result(result_code(0x80001234)), "0x80001234");
}

// expected is compared only when status is S_OK.
struct ConversionCase {
  Variant from;
  VariantType to;
  HRESULT status;
  Variant expected;
};

TEST(Variant, ConvertsBetweenTheAutomationTypes) {
  // true converts to the integer -1 and to the text "True"; any nonzero integer is true. Text is
  // trimmed of spaces and tabs and may carry one sign directly before the digits. 2147483647 fits,
  // while one past either int32 limit overflows. Empty text is a mismatch, but an empty Variant
  // converts to "" and 0.
  const ConversionCase cases[] = {
      {Variant(std::int32_t{42}), VariantType::text, S_OK, Variant("42")},
      {Variant(true), VariantType::text, S_OK, Variant("True")},
      {Variant(false), VariantType::text, S_OK, Variant("False")},
      {Variant(true), VariantType::integer, S_OK, Variant(std::int32_t{-1})},
      {Variant(std::int32_t{7}), VariantType::boolean, S_OK, Variant(true)},
      {Variant(std::int32_t{0}), VariantType::boolean, S_OK, Variant(false)},
      {Variant(" -17 "), VariantType::integer, S_OK, Variant(std::int32_t{-17})},
      {Variant("+5"), VariantType::integer, S_OK, Variant(std::int32_t{5})},
      {Variant("\t+5 "), VariantType::integer, S_OK, Variant(std::int32_t{5})},
      {Variant("+2147483647"), VariantType::integer, S_OK, Variant(std::int32_t{2147483647})},
      {Variant("+2147483648"), VariantType::integer, DISP_E_OVERFLOW, Variant()},
      {Variant("+-5"), VariantType::integer, DISP_E_TYPEMISMATCH, Variant()},
      {Variant("-+5"), VariantType::integer, DISP_E_TYPEMISMATCH, Variant()},
      {Variant("+ 5"), VariantType::integer, DISP_E_TYPEMISMATCH, Variant()},
      {Variant("++5"), VariantType::integer, DISP_E_TYPEMISMATCH, Variant()},
      {Variant("+"), VariantType::integer, DISP_E_TYPEMISMATCH, Variant()},
      {Variant("+3"), VariantType::boolean, S_OK, Variant(true)},
      {Variant("+0"), VariantType::boolean, S_OK, Variant(false)},
      {Variant("2147483647"), VariantType::integer, S_OK, Variant(std::int32_t{2147483647})},
      {Variant("2147483648"), VariantType::integer, DISP_E_OVERFLOW, Variant()},
      {Variant("-2147483649"), VariantType::integer, DISP_E_OVERFLOW, Variant()},
      {Variant("12abc"), VariantType::integer, DISP_E_TYPEMISMATCH, Variant()},
      {Variant(""), VariantType::integer, DISP_E_TYPEMISMATCH, Variant()},
      {Variant("TRUE"), VariantType::boolean, S_OK, Variant(true)},
      {Variant("false"), VariantType::boolean, S_OK, Variant(false)},
      {Variant("3"), VariantType::boolean, S_OK, Variant(true)},
      {Variant("maybe"), VariantType::boolean, DISP_E_TYPEMISMATCH, Variant()},
      {Variant(), VariantType::text, S_OK, Variant("")},
      {Variant(), VariantType::integer, S_OK, Variant(std::int32_t{0})},
      {Variant("x"), VariantType::empty, DISP_E_TYPEMISMATCH, Variant()},
  };
  for (const ConversionCase& c : cases) {
    Variant result;
    EXPECT_EQ(ChangeType(c.from, c.to, &result), c.status)
        << type_name(c.from.type()) << " to " << type_name(c.to);
    if (c.status == S_OK) {
      EXPECT_EQ(result, c.expected);
    } else {
      EXPECT_TRUE(result.is_empty()) << "a failed conversion leaves nothing";
    }
  }
}

// Text is stored and read back byte for byte, multi-byte UTF-8 sequences included.
TEST(Variant, KeepsUtf8TextAsItIs) {
  Variant text(std::string("Grüße \xE2\x82\xAC"));
  std::string out;
  ASSERT_EQ(to_text(text, &out), S_OK);
  EXPECT_EQ(out, "Grüße \xE2\x82\xAC");
}

}  // namespace
}  // namespace platform::com
