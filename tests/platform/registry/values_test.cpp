// Values: types and sizes, the size protocol of the queries, names, and the old text forms.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "platform/registry/registry_api.h"
#include "tests/platform/registry/temp_registry.h"

namespace platform::registry {
namespace {

using testing::bytes_of;
using testing::OpenedKey;
using testing::TempRegistry;

// Tests the registry value API on a temporary registry, where each test works on Software\Values
// under HKEY_LOCAL_MACHINE, created in SetUp and held open in key_. Writes go through set on that
// handle. get reopens the key for reading and makes the two-call size query (null buffer first,
// then a buffer of the reported size), so each round trip shows what a separate handle sees. The
// cases cover exact type and byte round trips, the data and name limits, ERROR_MORE_DATA
// reporting, names matched without regard to case, enumeration order, deletion, and the old
// RegSetValue/RegQueryValue forms.
class ValuesTest : public TempRegistry {
 protected:
  void SetUp() override {
    TempRegistry::SetUp();
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\Values", 0, nullptr, 0, KEY_ALL_ACCESS,
                             nullptr, key_.out(), nullptr),
              ERROR_SUCCESS);
  }

  LONG set(const char* name, DWORD type, const std::vector<BYTE>& data) {
    // An empty vector may give a null data pointer with size 0, which the empty cases below show
    // the API accepts.
    return RegSetValueEx(key_.get(), name, 0, type, data.data(), DWORD(data.size()));
  }

  // Reads a value back through a fresh handle, the way another caller would.
  LONG get(const char* name, DWORD& type, std::vector<BYTE>& data) {
    OpenedKey reader;
    if (LONG r = RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Values", 0, KEY_READ, reader.out())) {
      return r;
    }
    DWORD size = 0;
    // A failure here, such as ERROR_FILE_NOT_FOUND, returns before data is touched, so callers see
    // an empty vector.
    if (LONG r = RegQueryValueEx(reader.get(), name, nullptr, &type, nullptr, &size)) return r;
    data.assign(size, 0);
    return RegQueryValueEx(reader.get(), name, nullptr, &type, data.data(), &size);
  }

  OpenedKey key_;
};

struct ValueCase {
  DWORD type;
  std::vector<BYTE> data;

  // gtest prints only type and size, not every byte, which matters for the case of
  // MAX_VALUE_DATA_BYTES bytes.
  friend void PrintTo(const ValueCase& c, std::ostream* out) {
    *out << "type " << c.type << ", " << c.data.size() << " bytes";
  }
};

class ValueRoundTripTest : public ValuesTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ValueRoundTripTest, KeepsTypeAndBytesExactly) {
  ASSERT_EQ(set("value", GetParam().type, GetParam().data), ERROR_SUCCESS);
  // The sentinel makes the type check fail if the query never wrote type.
  DWORD type = 0xDEAD;
  std::vector<BYTE> data;
  // The value is written as "value" and read as "VALUE", so lookups ignore case.
  ASSERT_EQ(get("VALUE", type, data), ERROR_SUCCESS);
  EXPECT_EQ(type, GetParam().type);
  EXPECT_EQ(data, GetParam().data);
}

std::vector<BYTE> pattern(std::size_t size) {
  std::vector<BYTE> data(size);
  // i*7 alone repeats every 256 bytes, and the i/251 term shifts later blocks: i=256 gives 1792
  // mod 256 + 1 = 1, where i=0 gives 0.
  for (std::size_t i = 0; i < size; ++i) data[i] = BYTE(i * 7 + i / 251);
  return data;
}

INSTANTIATE_TEST_SUITE_P(
    Types, ValueRoundTripTest,
    ::testing::Values(ValueCase{REG_SZ, bytes_of(std::string("Hello\0", 6))}, ValueCase{REG_SZ, {}},
                      ValueCase{REG_NONE, {}}, ValueCase{REG_DWORD, {0x78, 0x56, 0x34, 0x12}},
                      ValueCase{REG_DWORD_BIG_ENDIAN, {0x12, 0x34, 0x56, 0x78}},
                      ValueCase{REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}},
                      ValueCase{REG_MULTI_SZ, bytes_of(std::string("one\0two\0\0", 9))},
                      ValueCase{REG_EXPAND_SZ, bytes_of(std::string("%HOME%\0", 7))},
                      ValueCase{REG_BINARY, {0, 0, 0, 0}}, ValueCase{REG_LINK, {0}},
                      ValueCase{0x12345678, {0xFF}},  // any type code is kept as it is
                      ValueCase{REG_BINARY, pattern(MAX_VALUE_DATA_BYTES)}),
    [](const ::testing::TestParamInfo<ValueCase>& info) {
      // A name reads like "<index>_Type<code>_<size>Bytes", and the leading index keeps names
      // unique even if two cases share a type and size.
      return std::to_string(info.index) + "_Type" + std::to_string(info.param.type) + "_" +
             std::to_string(info.param.data.size()) + "Bytes";
    });

TEST_F(ValuesTest, DataAboveTheLimitIsRefused) {
  // One byte over the limit is refused, and the get that follows shows that nothing was stored.
  EXPECT_EQ(set("big", REG_BINARY, pattern(MAX_VALUE_DATA_BYTES + 1)), ERROR_INVALID_PARAMETER);
  DWORD type = 0;
  std::vector<BYTE> data;
  EXPECT_EQ(get("big", type, data), ERROR_FILE_NOT_FOUND);
  // Null data with a nonzero size is refused, unlike null data with size 0 at the next test's
  // start.
  EXPECT_EQ(RegSetValueEx(key_.get(), "null data", 0, REG_BINARY, nullptr, 4),
            ERROR_INVALID_PARAMETER);
}

TEST_F(ValuesTest, EmptyDataIsAValueAndAMissingOneIsNot) {
  ASSERT_EQ(RegSetValueEx(key_.get(), "empty", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
  // size starts at 99 so the check for 0 proves the query wrote it.
  DWORD size = 99, type = 0;
  EXPECT_EQ(RegQueryValueEx(key_.get(), "empty", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(type, REG_BINARY);
  EXPECT_EQ(RegQueryValueEx(key_.get(), "missing", nullptr, &type, nullptr, &size),
            ERROR_FILE_NOT_FOUND);
  // The unnamed value exists only once set.
  EXPECT_EQ(RegQueryValueEx(key_.get(), nullptr, nullptr, &type, nullptr, &size),
            ERROR_FILE_NOT_FOUND);
  // Both a null name and "" address the unnamed value, which no test step has set here.
  EXPECT_EQ(RegQueryValueEx(key_.get(), "", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
}

TEST_F(ValuesTest, SizeOnlyQueryThenTooSmallBufferIsLeftAlone) {
  ASSERT_EQ(set("text", REG_SZ, bytes_of(std::string("abcdef\0", 7))), ERROR_SUCCESS);
  DWORD size = 0;
  // With both type and data null, only the size is reported: 7 bytes, the terminator included.
  EXPECT_EQ(RegQueryValueEx(key_.get(), "text", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 7u);
  BYTE buffer[8];
  std::memset(buffer, 0xAA, sizeof buffer);
  // One byte short, so the call gives ERROR_MORE_DATA, reports 7 and leaves every 0xAA byte in
  // place.
  size = 6;
  DWORD type = 0;
  EXPECT_EQ(RegQueryValueEx(key_.get(), "text", nullptr, &type, buffer, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 7u);
  for (BYTE byte : buffer) EXPECT_EQ(byte, 0xAA);
  size = sizeof buffer;
  EXPECT_EQ(RegQueryValueEx(key_.get(), "text", nullptr, &type, buffer, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 7u);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_STREQ(reinterpret_cast<char*>(buffer), "abcdef");
  // Only the 7 value bytes were copied, so the eighth byte keeps its sentinel.
  EXPECT_EQ(buffer[7], 0xAA);
  // Existence and type only, and the malformed calls.
  EXPECT_EQ(RegQueryValueEx(key_.get(), "text", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
  // A data buffer without a size pointer is refused.
  EXPECT_EQ(RegQueryValueEx(key_.get(), "text", nullptr, nullptr, buffer, nullptr),
            ERROR_INVALID_PARAMETER);
  DWORD reserved = 0;
  // A non-null reserved pointer is refused even though it points at zero.
  EXPECT_EQ(RegQueryValueEx(key_.get(), "text", &reserved, nullptr, nullptr, &size),
            ERROR_INVALID_PARAMETER);
}

TEST_F(ValuesTest, ReplacingKeepsTheFirstSpellingAndChangesTypeAndData) {
  ASSERT_EQ(set("Mixed", REG_DWORD, {1, 0, 0, 0}), ERROR_SUCCESS);
  // A different case addresses the same value and replaces its type and data, while enumeration
  // still shows the name "Mixed".
  ASSERT_EQ(set("MIXED", REG_SZ, bytes_of(std::string("x\0", 2))), ERROR_SUCCESS);
  char name[16];
  DWORD count = sizeof name, type = 0, size = 0;
  ASSERT_EQ(RegEnumValue(key_.get(), 0, name, &count, nullptr, &type, nullptr, &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(name, "Mixed");
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, 2u);
  count = sizeof name;
  // Index 1 is past the end because only one value exists.
  EXPECT_EQ(RegEnumValue(key_.get(), 1, name, &count, nullptr, nullptr, nullptr, nullptr),
            ERROR_NO_MORE_ITEMS);
}

TEST_F(ValuesTest, ValueNamesAreAnyBytesUpToTheLimit) {
  // Quotes, a backslash, '?', a space, a name at the length limit and UTF-8 bytes must each be
  // kept as a distinct name.
  const std::string names[] = {
      "'; DELETE FROM key_values; --",        "back\\slash",      "?1", " ",
      std::string(MAX_VALUE_NAME_BYTES, 'n'), "\xC3\xA9t\xC3\xA9"};
  BYTE index = 0;
  for (const std::string& name : names) {
    // index++ gives the names the one-byte values 0 to 5, so two names that clash would read back
    // the wrong byte.
    ASSERT_EQ(set(name.c_str(), REG_BINARY, {index++}), ERROR_SUCCESS) << name;
  }
  index = 0;
  for (const std::string& name : names) {
    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_EQ(get(name.c_str(), type, data), ERROR_SUCCESS) << name;
    EXPECT_EQ(data, std::vector<BYTE>{index++});
  }
  const std::string too_long(MAX_VALUE_NAME_BYTES + 1, 'n');
  EXPECT_EQ(set(too_long.c_str(), REG_BINARY, {1}), ERROR_INVALID_PARAMETER);
}

TEST_F(ValuesTest, EnumerationOfValuesInCreationOrderWithTheSizeProtocol) {
  // "second" is created first, so it is enumerated at index 0.
  ASSERT_EQ(set("second", REG_BINARY, {2, 2}), ERROR_SUCCESS);
  ASSERT_EQ(set("first", REG_BINARY, {1}), ERROR_SUCCESS);
  char name[16];
  DWORD count = sizeof name;
  BYTE data[1];
  DWORD size = sizeof data;
  // A 1-byte buffer against the 2 bytes of "second" gives ERROR_MORE_DATA, with the needed size
  // put in size.
  EXPECT_EQ(RegEnumValue(key_.get(), 0, name, &count, nullptr, nullptr, data, &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, 2u);
  // A count of 3 cannot hold "first" and its terminator, so the call fails even with no data
  // buffer.
  count = 3;
  EXPECT_EQ(RegEnumValue(key_.get(), 1, name, &count, nullptr, nullptr, nullptr, nullptr),
            ERROR_MORE_DATA);
  count = sizeof name;
  size = sizeof data;
  ASSERT_EQ(RegEnumValue(key_.get(), 1, name, &count, nullptr, nullptr, data, &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(name, "first");
  // The returned count is 5, without the terminator.
  EXPECT_EQ(count, 5u);
  EXPECT_EQ(data[0], 1);
  DWORD values = 0, longest_name = 0, longest_data = 0;
  EXPECT_EQ(RegQueryInfoKey(key_.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            &values, &longest_name, &longest_data, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(values, 2u);
  // The longest name is "second" (6 characters), and the longest data is its 2 bytes.
  EXPECT_EQ(longest_name, 6u);
  EXPECT_EQ(longest_data, 2u);
}

TEST_F(ValuesTest, DeleteValue) {
  ASSERT_EQ(set("", REG_SZ, bytes_of(std::string("default\0", 8))), ERROR_SUCCESS);
  ASSERT_EQ(set("named", REG_BINARY, {1}), ERROR_SUCCESS);
  // Deletion ignores case too, so the second delete finds nothing.
  EXPECT_EQ(RegDeleteValue(key_.get(), "NAMED"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValue(key_.get(), "named"), ERROR_FILE_NOT_FOUND);
  // A null name deletes the unnamed value that was set through "".
  EXPECT_EQ(RegDeleteValue(key_.get(), nullptr), ERROR_SUCCESS);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueEx(key_.get(), "", nullptr, nullptr, nullptr, &size),
            ERROR_FILE_NOT_FOUND);
}

TEST_F(ValuesTest, OldTextFormsWorkOnTheUnnamedValueOfASubKey) {
  // The path Sub\Key is created as needed, and the final 0 does not limit the text stored, as the
  // 5-byte size read below shows.
  EXPECT_EQ(RegSetValue(key_.get(), "Sub\\Key", REG_SZ, "text", 0), ERROR_SUCCESS);
  // Only REG_SZ is taken by the old set form.
  EXPECT_EQ(RegSetValue(key_.get(), "Sub", REG_BINARY, "text", 0), ERROR_INVALID_PARAMETER);
  // The old query form counts size in a LONG, including the terminator.
  LONG size = 0;
  ASSERT_EQ(RegQueryValue(key_.get(), "Sub\\Key", nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 5);
  char text[8] = {};
  size = 4;
  EXPECT_EQ(RegQueryValue(key_.get(), "Sub\\Key", text, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 5);
  size = sizeof text;
  // A lower-case path finds the key.
  ASSERT_EQ(RegQueryValue(key_.get(), "sub\\key", text, &size), ERROR_SUCCESS);
  EXPECT_STREQ(text, "text");
  // A key whose unnamed value was never set reads as empty text; a missing key is missing.
  size = sizeof text;
  // Sub exists only as the middle level made at the first call, and it reads as a single
  // terminator byte.
  EXPECT_EQ(RegQueryValue(key_.get(), "Sub", text, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 1);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(RegQueryValue(key_.get(), "Nowhere", text, &size), ERROR_FILE_NOT_FOUND);
}

}  // namespace
}  // namespace platform::registry
