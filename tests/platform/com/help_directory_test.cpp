/*
 * Checks three things. help_directory joins "Help" to a system directory and returns the result
 * only when the supplied attribute query reports a directory. GetFileAttributes is tried on real
 * paths. registration_result and run_registration must report failures of the type-library and
 * class steps in a fixed order.
 */
#include <gtest/gtest.h>

#include <map>
#include <new>

#include "controls/template/help_directory.h"
#include "controls/template/registration_result.h"

namespace controls::control_template {
namespace {

// A file system of named entries: directories and plain files.
AttributeQuery entries(std::map<std::string, std::uint32_t> table) {
  // Paths not in the table answer INVALID_FILE_ATTRIBUTES, as a missing path does.
  return [table = std::move(table)](const std::string& path) {
    auto it = table.find(path);
    return it == table.end() ? INVALID_FILE_ATTRIBUTES : it->second;
  };
}

struct HelpCase {
  // nullopt means the system directory could not be read.
  std::optional<std::string> system_directory;
  std::map<std::string, std::uint32_t> entries;
  std::string expected;
};

TEST(HelpDirectory, IsTheHelpFolderOnlyWhenItIsADirectory) {
  // 0x10 is the directory bit, so 0x30 still counts and 0x80 does not. "/" and "/srv/" keep a
  // single separator before Help. Worked length: "/" plus 254 a plus "/Help" is 260 characters,
  // which with its zero does not fit, while 253 a gives 259.
  const HelpCase cases[] = {
      {"/usr/share/callora", {{"/usr/share/callora/Help", 0x10}}, "/usr/share/callora/Help"},
      {"/", {{"/Help", 0x10}}, "/Help"},
      {"/srv/", {{"/srv/Help", 0x30}}, "/srv/Help"},
      {"/usr/share/callora", {}, ""},
      {"/usr/share/callora", {{"/usr/share/callora/Help", 0x80}}, ""},
      {std::nullopt, {{"/Help", 0x10}}, ""},
      {"", {{"/Help", 0x10}}, ""},
      // 259 characters and the closing zero fill the buffer; one more does not fit.
      {"/" + std::string(254, 'a'), {{"/" + std::string(254, 'a') + "/Help", 0x10}}, ""},
      {"/" + std::string(253, 'a'),
       {{"/" + std::string(253, 'a') + "/Help", 0x10}},
       "/" + std::string(253, 'a') + "/Help"},
  };
  for (const HelpCase& c : cases) {
    EXPECT_EQ(help_directory(c.system_directory, entries(c.entries)), c.expected)
        << c.system_directory.value_or("<unreadable>");
  }
}

TEST(HelpDirectory, FileAttributesTellDirectoriesFromFilesAndMissingPaths) {
  EXPECT_EQ(GetFileAttributes("/"), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributes("/proc/self/status") & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_EQ(GetFileAttributes("/no/such/path"), INVALID_FILE_ATTRIBUTES);
}

// When both steps fail, the type-library code wins.
TEST(RegistrationResult, TypeLibraryFailureComesFirstThenClasses) {
  EXPECT_EQ(registration_result(true, true), platform::com::S_OK);
  EXPECT_EQ(registration_result(false, true), platform::com::SELFREG_E_TYPELIB);
  EXPECT_EQ(registration_result(false, false), platform::com::SELFREG_E_TYPELIB);
  EXPECT_EQ(registration_result(true, false), platform::com::SELFREG_E_CLASS);
}

// An exception of any type counts as that step's failure, and after a failed type-library step the
// class step never runs.
TEST(RegistrationResult, AStepThatThrowsFailsAsThatStepNeverWithAnotherCode) {
  int classes_runs = 0;
  auto out_of_memory = []() -> bool { throw std::bad_alloc(); };
  auto classes = [&] {
    ++classes_runs;
    return true;
  };
  EXPECT_EQ(run_registration(out_of_memory, classes), platform::com::SELFREG_E_TYPELIB);
  EXPECT_EQ(classes_runs, 0) << "no class is touched after the type library failed";
  EXPECT_EQ(run_registration([] { return true; }, out_of_memory), platform::com::SELFREG_E_CLASS);
  EXPECT_EQ(run_registration([]() -> bool { throw 1; }, classes), platform::com::SELFREG_E_TYPELIB);
  EXPECT_EQ(run_registration([] { return false; }, classes), platform::com::SELFREG_E_TYPELIB);
  EXPECT_EQ(run_registration([] { return true; }, [] { return false; }),
            platform::com::SELFREG_E_CLASS);
  EXPECT_EQ(run_registration([] { return true; }, classes), platform::com::S_OK);
  EXPECT_EQ(classes_runs, 1);
}

}  // namespace
}  // namespace controls::control_template
