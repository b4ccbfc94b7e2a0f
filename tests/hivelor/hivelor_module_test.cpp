// The registry control's module as the control template makes it: its exports, registration
// entries, type library, face, extent, verbs and About box.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "controls/registry/hivelor_ids.h"
#include "controls/registry/hivelor_resources.h"
#include "controls/template/module_definition.h"
#include "platform/com/class_factory.h"
#include "platform/com/property_page.h"
#include "platform/com/registration.h"
#include "tests/com/dialog_site.h"
#include "tests/com/module_entry_points.h"
#include "tests/com/template_checks.h"
#include "tests/hivelor/hivelor_fixture.h"

namespace controls::hivelor {
namespace {

namespace com = platform::com;
namespace reg = platform::registry;
using test_support::key_exists;
using test_support::read_text;
using test_support::sub_keys;

// Takes a copy and sorts it, so the comparison does not depend on the order sub_keys reports.
std::vector<std::string> sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(HivelorTest, RegistrationWritesTheControlPageAndTypeLibraryEntries) {
  // Registration must create exactly these eight subkeys of the control's class key, with ProgID
  // and CLSID pointing at each other.
  ASSERT_EQ(DllRegisterServer(), com::S_OK);
  const std::string control = com::class_key(CLSID_HivelorCtrl);
  EXPECT_EQ(sorted(sub_keys(reg::HKEY_CLASSES_ROOT, control)),
            (std::vector<std::string>{"Control", "InprocServer32", "Insertable", "MiscStatus",
                                      "ProgID", "ToolboxBitmap32", "TypeLib", "Version"}));
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, control, ""), "Registry Control");
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, control + "\\MiscStatus\\1", ""), "132497");
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, control + "\\ProgID", ""), "Hivelor.HivelorCtrl.1");
  // The toolbox bitmap value must name resource 202 after the module path.
  EXPECT_NE(read_text(reg::HKEY_CLASSES_ROOT, control + "\\ToolboxBitmap32", "")->find(", 202"),
            std::string::npos);
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, "Hivelor.HivelorCtrl.1\\CLSID", ""),
            com::to_string(CLSID_HivelorCtrl));
  const std::string page = com::class_key(CLSID_HivelorPropPage);
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, page, ""), "Registry Property Page");
  // The property page gets a class key, but no ProgID.
  EXPECT_FALSE(key_exists(reg::HKEY_CLASSES_ROOT, "Hivelor.HivelorPropPage.1"));
  const std::string library = "TypeLib\\" + com::to_string(LIBID_HivelorLib) + "\\1.0";
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, library, ""), "Registration Database OCX");
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, library + "\\FLAGS", ""), "2");
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, "Interface\\" + com::to_string(DIID__DHivelor), ""),
            "_DHivelor");

  ASSERT_EQ(DllUnregisterServer(), com::S_OK);
  // Unregistering removes the whole TypeLib key for the library, not just its 1.0 version, along
  // with both class keys and the ProgID.
  for (const std::string& gone : {control, page, std::string("Hivelor.HivelorCtrl.1"),
                                  "TypeLib\\" + com::to_string(LIBID_HivelorLib)}) {
    EXPECT_FALSE(key_exists(reg::HKEY_CLASSES_ROOT, gone)) << gone;
  }
}

// One setup of the system directory: its subdirectory under the sandbox, whether Help is a
// directory or a file there, and whether HELPDIR should name it.
struct HelpDirectoryCase {
  const char* what;
  const char* system_directory;  // below the sandbox
  bool help_is_directory;
  bool help_is_file;
  bool expect_help;
};

TEST_F(HivelorTest, RegistrationNamesTheSystemHelpDirectoryOnlyWhenItIsOne) {
  // The trailing-separator case builds "system//Help", which lexically_normal collapses to the
  // same path as the first case.
  const HelpDirectoryCase cases[] = {
      {"a Help directory", "system", true, false, true},
      {"a directory path ending in its separator", "system/", true, false, true},
      {"a file named Help", "plain", false, true, false},
      {"nothing named Help", "bare", false, false, false},
  };
  const std::string library = "TypeLib\\" + com::to_string(LIBID_HivelorLib) + "\\1.0\\HELPDIR";
  for (const HelpDirectoryCase& c : cases) {
    // Each case uses its own subdirectory, so a Help left by one case cannot affect another.
    const std::string system = sandbox_.directory() + "/" + c.system_directory;
    std::filesystem::create_directories(system);
    if (c.help_is_directory) std::filesystem::create_directories(system + "/Help");
    if (c.help_is_file) std::ofstream(system + "/Help") << "not a directory";
    // The variable is set only around the one registration, and each registration overwrites the
    // HELPDIR value the previous case wrote.
    setenv("CALLORA_SYSTEM_DIR", system.c_str(), 1);
    EXPECT_EQ(DllRegisterServer(), com::S_OK) << c.what;
    unsetenv("CALLORA_SYSTEM_DIR");
    const std::string expected =
        c.expect_help ? std::filesystem::path(system + "/Help").lexically_normal().string() : "";
    // HELPDIR holds the normalised Help path only when Help is a directory; otherwise it is empty.
    EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, library, ""), expected) << c.what;
  }
  EXPECT_EQ(DllUnregisterServer(), com::S_OK);
}

TEST_F(HivelorTest, ARefusedTypeLibraryRegistrationRegistersNoClass) {
  // Registering the type library fails while access is refused, and the call returns
  // SELFREG_E_TYPELIB before any class key is written. Access is restored before the checks so
  // that the reads are not refused as well.
  sandbox_.refuse_access();
  EXPECT_EQ(DllRegisterServer(), com::SELFREG_E_TYPELIB);
  sandbox_.restore_access();
  EXPECT_FALSE(key_exists(reg::HKEY_CLASSES_ROOT, com::class_key(CLSID_HivelorCtrl)));
  EXPECT_FALSE(key_exists(reg::HKEY_CLASSES_ROOT, "Hivelor.HivelorCtrl.1"));
}

TEST_F(HivelorTest, UnregisteringWithoutTypeLibraryKeepsTheClasses) {
  ASSERT_EQ(DllRegisterServer(), com::S_OK);
  const std::string library = "TypeLib\\" + com::to_string(LIBID_HivelorLib);
  // With the TypeLib tree already gone, unregistering reports SELFREG_E_TYPELIB and leaves the
  // class keys in place.
  ASSERT_EQ(reg::RegDeleteTree(reg::HKEY_CLASSES_ROOT, library.c_str()), reg::ERROR_SUCCESS);
  EXPECT_EQ(DllUnregisterServer(), com::SELFREG_E_TYPELIB);
  EXPECT_TRUE(key_exists(reg::HKEY_CLASSES_ROOT, com::class_key(CLSID_HivelorCtrl)));
}

TEST_F(HivelorTest, ClassObjectsAndTheUnloadTest) {
  com::ComPtr<com::IClassFactory> factory;
  ASSERT_EQ(DllGetClassObject(CLSID_HivelorCtrl, com::IClassFactory::iid, factory.put_void()),
            com::S_OK);
  com::ComPtr<com::IDispatch> created;
  ASSERT_EQ(factory->CreateInstance(nullptr, com::IDispatch::iid, created.put_void()), com::S_OK);
  com::ComPtr<com::IPropertyPage> page;
  ASSERT_EQ(DllGetClassObject(CLSID_HivelorPropPage, com::IClassFactory::iid, factory.put_void()),
            com::S_OK);
  ASSERT_EQ(factory->CreateInstance(nullptr, com::IPropertyPage::iid, page.put_void()), com::S_OK);
  com::ComPtr<com::IUnknown> none;
  // The dispatch interface's id is not a creatable class, so no factory is given for it.
  EXPECT_EQ(DllGetClassObject(DIID__DHivelor, com::IClassFactory::iid, none.put_void()),
            com::CLASS_E_CLASSNOTAVAILABLE);
  // The module cannot unload while any factory, control, page or the fixture's control_ is still
  // held. Only after all four are released does DllCanUnloadNow return S_OK.
  EXPECT_EQ(DllCanUnloadNow(), com::S_FALSE);
  factory.reset();
  created.reset();
  page.reset();
  control_.reset();
  EXPECT_EQ(DllCanUnloadNow(), com::S_OK);
}

TEST_F(HivelorTest, TheTemplateAnswersWithTheRegistryControlsValues) {
  // The template must report this class id, name, status value and single property page.
  test_support::expect_template_values(
      *control_, {CLSID_HivelorCtrl, "Registry Control", 0x20591u, {CLSID_HivelorPropPage}});

  std::vector<com::Verb> verbs;
  control_->EnumVerbs(&verbs);
  // Exactly two verbs, in this order: Edit, then Properties.
  ASSERT_EQ(verbs.size(), 2u);
  EXPECT_EQ(verbs[0].name, "&Edit");
  EXPECT_EQ(verbs[1].name, "&Properties...");
}

TEST_F(HivelorTest, TheFaceHasAFixedSizeThatTheContainerCannotChange) {
  com::Size extent, window;
  control_->GetExtent(&extent);
  EXPECT_EQ(extent, (com::Size{29, 29}));
  control_->CreateControlWindow(&window);
  EXPECT_EQ(window, (com::Size{29, 29}));
  // SetExtent is refused for any size, even the current 29 × 29, and the extent stays unchanged.
  for (com::Size asked : {com::Size{29, 29}, com::Size{58, 58}, com::Size{1, 1}}) {
    EXPECT_EQ(control_->SetExtent(asked), com::E_FAIL);
  }
  control_->GetExtent(&extent);
  EXPECT_EQ(extent, (com::Size{29, 29}));
}

TEST_F(HivelorTest, DrawingStretchesTheFaceToTheBounds) {
  const com::Bitmap& face = hivelor_resources().bitmaps.at(1);
  ASSERT_EQ(face.width, 29);
  for (int scale : {1, 2}) {
    // The canvas is 4 pixels wider and taller than the face and is filled with a marker colour, so
    // any pixel drawn outside the bounds inset by 2 would show.
    com::Canvas canvas(29 * scale + 4, 29 * scale + 4, 0x123456);
    const com::Rect bounds{2, 2, 2 + 29 * scale, 2 + 29 * scale};
    ASSERT_EQ(control_->Draw(canvas, bounds), com::S_OK);
    EXPECT_EQ(canvas.pixel(0, 0), 0x123456u) << "nothing outside the bounds";
    for (int y = 0; y < 29; ++y) {
      for (int x = 0; x < 29; ++x) {
        // At scale 2, each face pixel is sampled at the top-left corner of its 2 × 2 block.
        ASSERT_EQ(canvas.pixel(2 + x * scale, 2 + y * scale), face.colour_at(x, y));
      }
    }
  }
  com::Canvas small(10, 10, 0);
  control_->Draw(small, com::Rect{0, 0, 10, 10});
  // Shrinking 29 pixels to 10 puts source pixel 26 at pixel 9, as 9 × 29 / 10 = 26.1 rounds down
  // to 26.
  EXPECT_EQ(small.pixel(9, 9), face.colour_at(26, 26)) << "shrunk to smaller bounds";
}

TEST_F(HivelorTest, TheAboutBoxAndThePropertiesVerbGoThroughTheSite) {
  test_support::DialogSite site;
  control_->SetClientSite(&site);
  // AboutBox returns an empty Variant and shows its dialog through the client site, which records
  // the title and icon size.
  EXPECT_EQ(call("AboutBox"), com::Variant());
  EXPECT_EQ(site.shown, "About Registry Control");
  EXPECT_EQ(site.icon_size, (com::Size{32, 32})) << "icon 1's large image goes with the dialog";
  // Verb 1 and OLEIVERB_PROPERTIES both open the property frame, hence two frames. Verb 0 makes
  // the control UI-active, and an unknown verb gets E_NOTIMPL.
  EXPECT_EQ(control_->DoVerb(1), com::S_OK);
  EXPECT_EQ(control_->DoVerb(com::OLEIVERB_PROPERTIES), com::S_OK);
  EXPECT_EQ(site.frames, 2);
  EXPECT_EQ(control_->DoVerb(0), com::S_OK);
  EXPECT_TRUE(control_->ui_active());
  EXPECT_EQ(control_->DoVerb(5), com::E_NOTIMPL);
  // The site is detached before this test's local site is destroyed.
  control_->SetClientSite(nullptr);
  const auto& about = hivelor_resources().dialogs.at(1);
  ASSERT_EQ(about.items.size(), 4u);
  EXPECT_EQ(about.items[1].caption, "Registry Control, Version 7.0");
  EXPECT_EQ(about.items[3].caption, "OK");
}

TEST_F(HivelorTest, TheTypeLibraryStatesTheDispatchMapsDispIdsAndNames) {
  const com::TypeDescription* dispatch = hivelor_type_library().find(DIID__DHivelor);
  ASSERT_NE(dispatch, nullptr);
  // std::as_const picks the const overload of dispatch_map. The type library must list the same
  // ids and names in the same order.
  const auto& members = std::as_const(*control_).dispatch_map().members();
  ASSERT_EQ(dispatch->members.size(), members.size());
  for (std::size_t i = 0; i < members.size(); ++i) {
    EXPECT_EQ(dispatch->members[i].id, members[i].id);
    EXPECT_EQ(dispatch->members[i].name, members[i].name);
  }
  const com::TypeDescription* coclass = hivelor_type_library().find(CLSID_HivelorCtrl);
  ASSERT_NE(coclass, nullptr);
  EXPECT_EQ(coclass->name, "Registry");
  EXPECT_EQ(coclass->default_source, DIID__DHivelorEvents);
  EXPECT_EQ(hivelor_type_library().find("_DHivelorEvents")->members.size(), 0u);
}

TEST_F(HivelorTest, GetTypeLibNeedsTheRegistrationAndThenFindsItsOwnLibrary) {
  com::ComPtr<com::ITypeInfo> info;
  // Before registration the control cannot find its own library. After it, index 0 gives
  // _DHivelor, and index 1 fails and leaves the pointer null.
  EXPECT_EQ(control_->GetTypeInfo(0, 0x0409, info.put()), com::TYPE_E_LIBNOTREGISTERED);
  ASSERT_EQ(DllRegisterServer(), com::S_OK);
  ASSERT_EQ(control_->GetTypeInfo(0, 0x0409, info.put()), com::S_OK);
  EXPECT_EQ(info->Description().name, "_DHivelor");
  com::ComPtr<com::ITypeInfo> second;
  EXPECT_EQ(control_->GetTypeInfo(1, 0x0409, second.put()), com::DISP_E_BADINDEX)
      << "the control describes itself with one type only";
  EXPECT_EQ(second.get(), nullptr);
  // The type info is released before the library is unregistered.
  info.reset();
  ASSERT_EQ(DllUnregisterServer(), com::S_OK);
}

TEST(HivelorResources, VersionBlockMarksTheModuleAsSelfRegistering) {
  const auto& version = hivelor_resources().version;
  EXPECT_EQ(version.file_version, "7. 0. 0. 2");
  ASSERT_NE(version.find("OLESelfRegister"), nullptr);
  // The OLESelfRegister entry only has to exist, with an empty value, to mark the module as
  // self-registering.
  EXPECT_EQ(*version.find("OLESelfRegister"), "");
  EXPECT_EQ(*version.find("OriginalFilename"), "Hivelor.OCX");
  EXPECT_EQ(hivelor_resources().bitmaps.at(kToolboxBitmap).width, 21);
  EXPECT_EQ(hivelor_resources().icons.at(kIcon).size(), 2u);
  EXPECT_EQ(hivelor_resources().strings.at(100), "General");
}

}  // namespace
}  // namespace controls::hivelor
