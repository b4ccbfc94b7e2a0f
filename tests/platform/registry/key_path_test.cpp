/*
 * Drives split_key_path through a table of paths, each with the result it must give and, on
 * success, its number of components, then checks fold_name and check_value_name. The table fixes
 * the limits: a component may hold 255 bytes but not 256, and a path 512 levels but not 513. The
 * empty path splits into nothing, dots are plain names, and a leading, trailing or doubled
 * separator is refused with ERROR_BAD_PATHNAME.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/registry/key_name.h"
#include "tests/support/test_names.h"

namespace platform::registry {
namespace {

struct PathCase {
  std::string path;
  LONG result;
  std::size_t components;

  friend void PrintTo(const PathCase& c, std::ostream* out) {
    *out << test_support::test_name_of(c.path);
  }
};

class KeyPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(KeyPathTest, SplitsOrRefuses) {
  KeyPath components;
  EXPECT_EQ(split_key_path(GetParam().path, components), GetParam().result);
  // The count is compared only when the split succeeds, since a refused path has no components to
  // count.
  if (GetParam().result == ERROR_SUCCESS) {
    EXPECT_EQ(components.size(), GetParam().components);
  }
}

std::string levels(std::size_t count) {
  std::string path = "k";
  for (std::size_t i = 1; i < count; ++i) path += "\\k";
  return path;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, KeyPathTest,
    ::testing::Values(
        PathCase{"", ERROR_SUCCESS, 0}, PathCase{"a", ERROR_SUCCESS, 1},
        PathCase{"a\\b\\c", ERROR_SUCCESS, 3}, PathCase{".\\..", ERROR_SUCCESS, 2},
        PathCase{"a b\\'c\"; --", ERROR_SUCCESS, 2}, PathCase{"\\a", ERROR_BAD_PATHNAME, 0},
        PathCase{"a\\", ERROR_BAD_PATHNAME, 0}, PathCase{"a\\\\b", ERROR_BAD_PATHNAME, 0},
        PathCase{"\\", ERROR_BAD_PATHNAME, 0}, PathCase{std::string(255, 'x'), ERROR_SUCCESS, 1},
        PathCase{std::string(256, 'x'), ERROR_INVALID_PARAMETER, 0},
        PathCase{levels(512), ERROR_SUCCESS, 512},
        PathCase{levels(513), ERROR_INVALID_PARAMETER, 0}),
    [](const ::testing::TestParamInfo<PathCase>& info) {
      return std::to_string(info.index) + "_" + test_support::test_name_of(info.param.path);
    });

TEST(KeyNameTest, FoldsOnlyAsciiLetters) {
  EXPECT_EQ(fold_name("Software\\MIXED case 42"), "software\\mixed case 42");
  // Bytes outside the ASCII letters pass through fold_name unchanged.
  EXPECT_EQ(fold_name("\xC3\x84rger"), "\xC3\x84rger");
}

TEST(KeyNameTest, ValueNameLimit) {
  EXPECT_EQ(check_value_name(std::string(MAX_VALUE_NAME_BYTES, 'v')), ERROR_SUCCESS);
  EXPECT_EQ(check_value_name(std::string(MAX_VALUE_NAME_BYTES + 1, 'v')), ERROR_INVALID_PARAMETER);
}

}  // namespace
}  // namespace platform::registry
