/*
 * Checks the keys and values that RegisterControlClass, RegisterPropertyPageClass and
 * RegisterTypeLib write under HKEY_CLASSES_ROOT, and that the matching unregister calls remove
 * their own keys and leave others in place. Each test gets a new fixture, and so a new sandbox_,
 * from the test framework. The helpers control() and library() build one control entry and one
 * type library that share kLibrary, so the class's TypeLib value and the library's keys name the
 * same id. Later tests cover LoadRegTypeLib's dependence on a registration, and the false results
 * once the sandbox refuses access.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/com/registration.h"
#include "platform/com/type_library.h"
#include "tests/support/com/registry_sandbox.h"

namespace platform::com {
namespace {

namespace reg = platform::registry;
using test_support::key_exists;
using test_support::read_text;
using test_support::sub_keys;

// The four ids differ only in their first field, so to_string gives each one its own key name.
constexpr Guid kClass{0xC1A55000, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr Guid kPage{0xC1A55001, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr Guid kLibrary{0xC1A55002, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr Guid kDispatch{0xC1A55003, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}};

// Takes its argument by value and returns it sorted, so the comparison does not depend on the
// order in which sub_keys lists the keys.
std::vector<std::string> sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// Only insertable varies between callers, so the first two tests differ in that flag alone.
ControlClassRegistration control(bool insertable) {
  ControlClassRegistration entry;
  entry.module_path = "/opt/controls/Test.so";
  entry.class_id = kClass;
  entry.prog_id = "Test.TestCtrl.1";
  entry.type_name = "Test Control";
  entry.toolbox_bitmap_id = 202;
  entry.insertable = insertable;
  // This value reads back as the decimal text "132497" under MiscStatus\1, while MiscStatus itself
  // reads "0".
  entry.misc_status = 0x20591;
  entry.type_library = kLibrary;
  return entry;
}

TypeLibraryDescription library() {
  TypeLibraryDescription description;
  description.id = kLibrary;
  description.name = "TestLib";
  description.help_string = "Test library";
  // Written to the FLAGS key as the decimal text "2".
  description.flags = LIBFLAG_FCONTROL;
  TypeDescription dispatch;
  dispatch.kind = TypeKind::dispatch;
  dispatch.name = "_DTest";
  dispatch.id = kDispatch;
  description.types = {dispatch};
  return description;
}

class RegistrationTest : public ::testing::Test {
 protected:
  test_support::RegistrySandbox sandbox_;
  // Every class key in these tests is reached by appending "\\Sub" to this path.
  const std::string class_path_ = "CLSID\\" + to_string(kClass);
};

TEST_F(RegistrationTest, AControlClassGetsExactlyTheConventionalEntries) {
  ASSERT_TRUE(RegisterControlClass(control(true)));
  EXPECT_EQ(sorted(sub_keys(reg::HKEY_CLASSES_ROOT, class_path_)),
            (std::vector<std::string>{"Control", "InprocServer32", "Insertable", "MiscStatus",
                                      "ProgID", "ToolboxBitmap32", "TypeLib", "Version"}));
  // A missing value becomes "<missing>", so a failed lookup shows up in the mismatch message. The
  // default empty name reads the key's default value.
  auto text = [&](const std::string& sub, const std::string& name = "") {
    return read_text(reg::HKEY_CLASSES_ROOT, class_path_ + sub, name).value_or("<missing>");
  };
  EXPECT_EQ(text(""), "Test Control");
  EXPECT_EQ(text("\\InprocServer32"), "/opt/controls/Test.so");
  EXPECT_EQ(text("\\InprocServer32", "ThreadingModel"), "Apartment");
  EXPECT_EQ(text("\\ProgID"), "Test.TestCtrl.1");
  // The module path, a comma and a space, then toolbox_bitmap_id, here 202.
  EXPECT_EQ(text("\\ToolboxBitmap32"), "/opt/controls/Test.so, 202");
  EXPECT_EQ(text("\\MiscStatus"), "0");
  EXPECT_EQ(text("\\MiscStatus\\1"), "132497");
  EXPECT_EQ(text("\\TypeLib"), to_string(kLibrary));
  // The entry sets no version, so "1.0" comes from RegisterControlClass itself.
  EXPECT_EQ(text("\\Version"), "1.0");
  // The ProgID key points back to the class id and repeats the type name.
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, "Test.TestCtrl.1\\CLSID", ""), to_string(kClass));
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, "Test.TestCtrl.1", ""), "Test Control");
  EXPECT_TRUE(key_exists(reg::HKEY_CLASSES_ROOT, "Test.TestCtrl.1\\Insertable"));
}

TEST_F(RegistrationTest, ANonInsertableControlHasNoInsertableKeys) {
  ASSERT_TRUE(RegisterControlClass(control(false)));
  EXPECT_FALSE(key_exists(reg::HKEY_CLASSES_ROOT, class_path_ + "\\Insertable"));
  EXPECT_FALSE(key_exists(reg::HKEY_CLASSES_ROOT, "Test.TestCtrl.1\\Insertable"));
}

TEST_F(RegistrationTest, UnregisteringRemovesTheClassAndProgIdAndNothingElse) {
  ASSERT_TRUE(RegisterControlClass(control(true)));
  // The page class and the Unrelated key are bystanders that must survive the unregistration
  // below.
  ASSERT_TRUE(RegisterPropertyPageClass("/opt/controls/Test.so", kPage, "Test Page"));
  ASSERT_EQ(reg::RegSetValue(reg::HKEY_CLASSES_ROOT, "Unrelated", reg::REG_SZ, "stays", 0),
            reg::ERROR_SUCCESS);
  EXPECT_TRUE(UnregisterClass(kClass, std::string("Test.TestCtrl.1")));
  EXPECT_FALSE(key_exists(reg::HKEY_CLASSES_ROOT, class_path_));
  EXPECT_FALSE(key_exists(reg::HKEY_CLASSES_ROOT, "Test.TestCtrl.1"));
  EXPECT_TRUE(key_exists(reg::HKEY_CLASSES_ROOT, "CLSID\\" + to_string(kPage)));
  EXPECT_TRUE(key_exists(reg::HKEY_CLASSES_ROOT, "Unrelated"));
  // A second removal, this time with no ProgID, still returns true.
  EXPECT_TRUE(UnregisterClass(kClass, std::nullopt)) << "removing what is not there is no fault";
}

TEST_F(RegistrationTest, APropertyPageRegistersItsTypeNameAndServerOnly) {
  ASSERT_TRUE(RegisterPropertyPageClass("/opt/controls/Test.so", kPage, "Test Page"));
  const std::string page = "CLSID\\" + to_string(kPage);
  // A page gets only InprocServer32: no ProgID, Control or TypeLib keys.
  EXPECT_EQ(sub_keys(reg::HKEY_CLASSES_ROOT, page), (std::vector<std::string>{"InprocServer32"}));
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, page, ""), "Test Page");
  EXPECT_TRUE(UnregisterClass(kPage, std::nullopt));
  EXPECT_FALSE(key_exists(reg::HKEY_CLASSES_ROOT, page));
}

TEST_F(RegistrationTest, TypeLibraryRegistrationWritesVersionFlagsPathHelpAndInterfaces) {
  ASSERT_TRUE(RegisterTypeLib(library(), "/opt/controls/Test.so", "/usr/share/callora/Help"));
  const std::string key = "TypeLib\\" + to_string(kLibrary) + "\\1.0";
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, key, ""), "Test library");
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, key + "\\FLAGS", ""), "2");
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, key + "\\0\\linux", ""), "/opt/controls/Test.so");
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, key + "\\HELPDIR", ""), "/usr/share/callora/Help");
  const std::string interface = "Interface\\" + to_string(kDispatch);
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, interface, ""), "_DTest");
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, interface + "\\TypeLib", ""), to_string(kLibrary));
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, interface + "\\TypeLib", "Version"), "1.0");

  EXPECT_TRUE(UnregisterTypeLib(library()));
  EXPECT_FALSE(key_exists(reg::HKEY_CLASSES_ROOT, "TypeLib\\" + to_string(kLibrary)));
  EXPECT_FALSE(key_exists(reg::HKEY_CLASSES_ROOT, interface));
  // Unlike UnregisterClass, a second UnregisterTypeLib returns false.
  EXPECT_FALSE(UnregisterTypeLib(library())) << "a library that is not registered";
}

TEST_F(RegistrationTest, LoadRegTypeLibNeedsARegistration) {
  ITypeLib* loaded = nullptr;
  // With no registration the call fails and leaves the out pointer at nullptr.
  EXPECT_EQ(LoadRegTypeLib(kLibrary, 1, 0, 0x0409, &loaded), TYPE_E_LIBNOTREGISTERED);
  EXPECT_EQ(loaded, nullptr);
  ASSERT_TRUE(RegisterTypeLib(library(), "/nonexistent/Test.so", ""));
  // Once registered, a module path that does not exist gives a different error; a version that was
  // never registered still gives LIBNOTREGISTERED.
  EXPECT_EQ(LoadRegTypeLib(kLibrary, 1, 0, 0x0409, &loaded), TYPE_E_CANTLOADLIBRARY);
  EXPECT_EQ(LoadRegTypeLib(kLibrary, 2, 0, 0x0409, &loaded), TYPE_E_LIBNOTREGISTERED)
      << "another version is another library";
}

TEST_F(RegistrationTest, WritesRefusedByTheRegistryReportFailure) {
  ASSERT_TRUE(RegisterPropertyPageClass("/x.so", kPage, "Page"));
  // The page was registered before access was refused, so the UnregisterTypeLib below meets a
  // library that was never registered.
  sandbox_.refuse_access();
  EXPECT_FALSE(RegisterControlClass(control(true)));
  EXPECT_FALSE(RegisterTypeLib(library(), "/x.so", ""));
  EXPECT_FALSE(UnregisterTypeLib(library()));
}

}  // namespace
}  // namespace platform::com
