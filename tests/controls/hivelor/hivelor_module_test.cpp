// The registry control's module as the control template makes it: the checks every control
// module passes (tests/support/com/control_module_test.h) over this control's values, then its help
// directory, unregistration, verbs, face, About box, type library and resources.
#include <filesystem>
#include <fstream>

#include "controls/hivelor/hivelor_ids.h"
#include "controls/hivelor/hivelor_resources.h"
#include "tests/controls/hivelor/hivelor_fixture.h"
#include "tests/support/com/control_module_test.h"
#include "tests/support/com/dialog_site.h"

namespace controls::hivelor {
namespace {

// Traits for the shared ControlModuleTest suite: the fixture it builds on and this control's
// module values.
struct HivelorModule {
  using Fixture = HivelorTest;
  // A function-local static builds the values once, so every typed test reads the same object.
  static const test_support::ControlModuleValues& values() {
    static const test_support::ControlModuleValues module{
        CLSID_HivelorCtrl,
        "Registry Control",
        0x20591u,
        "Hivelor.HivelorCtrl.1",
        kToolboxBitmap,
        {{CLSID_HivelorPropPage, "Registry Property Page", "General", "Hivelor.HivelorPropPage.1"}},
        LIBID_HivelorLib,
        "Registration Database OCX",
        DIID__DHivelor,
        "_DHivelor",
        DIID__DHivelorEvents,
        "Hivelor.OCX",
        &hivelor_type_library,
        &hivelor_resources};
    return module;
  }
};

}  // namespace
}  // namespace controls::hivelor

namespace test_support {
// Placed in test_support, where ControlModuleTest is declared, and named Hivelor for these traits.
INSTANTIATE_TYPED_TEST_SUITE_P(Hivelor, ControlModuleTest, controls::hivelor::HivelorModule);
}  // namespace test_support

namespace controls::hivelor {
namespace {

namespace com = platform::com;
namespace reg = platform::registry;
using test_support::key_exists;
using test_support::read_text;

struct HelpDirectoryCase {
  const char* what;
  const char* system_directory;  // below the sandbox
  // At most one of these two is set in each case: Help is either a directory or a plain file.
  bool help_is_directory;
  bool help_is_file;
  bool expect_help;
};

TEST_F(HivelorTest, RegistrationNamesTheSystemHelpDirectoryOnlyWhenItIsOne) {
  const HelpDirectoryCase cases[] = {
      {"a Help directory", "system", true, false, true},
      {"a directory path ending in its separator", "system/", true, false, true},
      {"a file named Help", "plain", false, true, false},
      {"nothing named Help", "bare", false, false, false},
  };
  // The HELPDIR value under version 1.0 of the type library's key, read as its default value.
  const std::string library = "TypeLib\\" + com::to_string(LIBID_HivelorLib) + "\\1.0\\HELPDIR";
  for (const HelpDirectoryCase& c : cases) {
    const std::string system = sandbox_.directory() + "/" + c.system_directory;
    std::filesystem::create_directories(system);
    if (c.help_is_directory) std::filesystem::create_directories(system + "/Help");
    if (c.help_is_file) std::ofstream(system + "/Help") << "not a directory";
    // The variable is set only for this registration and removed right after, so later
    // registrations don't see it.
    setenv("CALLORA_SYSTEM_DIR", system.c_str(), 1);
    EXPECT_EQ(DllRegisterServer(), com::S_OK) << c.what;
    unsetenv("CALLORA_SYSTEM_DIR");
    // Normalising makes the trailing-separator case match: "system/" plus "/Help" gives
    // system//Help, which becomes system/Help; when Help is missing or a file, the expected value
    // is empty.
    const std::string expected =
        c.expect_help ? std::filesystem::path(system + "/Help").lexically_normal().string() : "";
    EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, library, ""), expected) << c.what;
  }
  // The four registrations are written over one another, and one unregistration must still
  // succeed.
  EXPECT_EQ(DllUnregisterServer(), com::S_OK);
}

// Deleting the type library key makes unregistration report SELFREG_E_TYPELIB, yet the control's
// class key must still be there afterwards.
TEST_F(HivelorTest, UnregisteringWithoutTypeLibraryKeepsTheClasses) {
  ASSERT_EQ(DllRegisterServer(), com::S_OK);
  const std::string library = "TypeLib\\" + com::to_string(LIBID_HivelorLib);
  ASSERT_EQ(reg::RegDeleteTree(reg::HKEY_CLASSES_ROOT, library.c_str()), reg::ERROR_SUCCESS);
  EXPECT_EQ(DllUnregisterServer(), com::SELFREG_E_TYPELIB);
  EXPECT_TRUE(key_exists(reg::HKEY_CLASSES_ROOT, com::class_key(CLSID_HivelorCtrl)));
}

// Exactly two verbs, in this order, with their ampersand mnemonics.
TEST_F(HivelorTest, TheVerbsAreEditAndProperties) {
  std::vector<com::Verb> verbs;
  control_->EnumVerbs(&verbs);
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
  for (com::Size asked : {com::Size{29, 29}, com::Size{58, 58}, com::Size{1, 1}}) {
    // Every request fails, even one for the current 29 x 29, and the extent stays as it was.
    EXPECT_EQ(control_->SetExtent(asked), com::E_FAIL);
  }
  control_->GetExtent(&extent);
  EXPECT_EQ(extent, (com::Size{29, 29}));
}

TEST_F(HivelorTest, DrawingStretchesTheFaceToTheBounds) {
  const com::Bitmap& face = hivelor_resources().bitmaps.at(1);
  ASSERT_EQ(face.width, 29);
  for (int scale : {1, 2}) {
    // The canvas is filled with 0x123456 and leaves a 2-pixel margin around the bounds, so pixel
    // (0, 0) shows whether drawing spilled outside them.
    com::Canvas canvas(29 * scale + 4, 29 * scale + 4, 0x123456);
    const com::Rect bounds{2, 2, 2 + 29 * scale, 2 + 29 * scale};
    ASSERT_EQ(control_->Draw(canvas, bounds), com::S_OK);
    EXPECT_EQ(canvas.pixel(0, 0), 0x123456u) << "nothing outside the bounds";
    for (int y = 0; y < 29; ++y) {
      for (int x = 0; x < 29; ++x) {
        // Checks the top-left pixel of each scaled face pixel: at scale 2, face pixel (3, 4) is
        // checked at canvas (2 + 3 * 2, 2 + 4 * 2) = (8, 10).
        ASSERT_EQ(canvas.pixel(2 + x * scale, 2 + y * scale), face.colour_at(x, y));
      }
    }
  }
  com::Canvas small(10, 10, 0);
  control_->Draw(small, com::Rect{0, 0, 10, 10});
  // In 10 x 10 bounds the last pixel, 9, matches face pixel 26, which is 9 * 29 / 10 rounded down.
  EXPECT_EQ(small.pixel(9, 9), face.colour_at(26, 26)) << "shrunk to smaller bounds";
}

TEST_F(HivelorTest, TheAboutBoxAndThePropertiesVerbGoThroughTheSite) {
  test_support::DialogSite site;
  control_->SetClientSite(&site);
  EXPECT_EQ(call("AboutBox"), com::Variant());
  EXPECT_EQ(site.shown, "About Registry Control");
  EXPECT_EQ(site.icon_size, (com::Size{32, 32})) << "icon 1's large image goes with the dialog";
  // Verb 1 and OLEIVERB_PROPERTIES each open one property frame through the site, hence two
  // frames.
  EXPECT_EQ(control_->DoVerb(1), com::S_OK);
  EXPECT_EQ(control_->DoVerb(com::OLEIVERB_PROPERTIES), com::S_OK);
  EXPECT_EQ(site.frames, 2);
  // Verb 0, the Edit verb, makes the control UI active; 5 lies beyond both verbs and is not
  // implemented.
  EXPECT_EQ(control_->DoVerb(0), com::S_OK);
  EXPECT_TRUE(control_->ui_active());
  EXPECT_EQ(control_->DoVerb(5), com::E_NOTIMPL);
  // The site is detached before the local DialogSite goes out of scope.
  control_->SetClientSite(nullptr);
  const auto& about = hivelor_resources().dialogs.at(1);
  ASSERT_EQ(about.items.size(), 4u);
  EXPECT_EQ(about.items[1].caption, "Registry Control, Version 7.0");
  EXPECT_EQ(about.items[3].caption, "OK");
}

// Member i of the dispatch interface must match member i of the control's dispatch map in both id
// and name, so order matters as well as content.
TEST_F(HivelorTest, TheTypeLibraryStatesTheDispatchMapsDispIdsAndNames) {
  const com::TypeDescription* dispatch = hivelor_type_library().find(DIID__DHivelor);
  ASSERT_NE(dispatch, nullptr);
  // std::as_const picks the const overload of dispatch_map.
  const auto& members = std::as_const(*control_).dispatch_map().members();
  ASSERT_EQ(dispatch->members.size(), members.size());
  for (std::size_t i = 0; i < members.size(); ++i) {
    EXPECT_EQ(dispatch->members[i].id, members[i].id);
    EXPECT_EQ(dispatch->members[i].name, members[i].name);
  }
  const com::TypeDescription* coclass = hivelor_type_library().find(CLSID_HivelorCtrl);
  ASSERT_NE(coclass, nullptr);
  EXPECT_EQ(coclass->name, "Registry");
  EXPECT_EQ(hivelor_type_library().find("_DHivelorEvents")->members.size(), 0u);
}

// String 100 is the same "General" caption that values() gives the property page, and the icon
// holds two images, one of them the 32 x 32 image the About box uses.
TEST(HivelorResources, PicturesIconsAndThePageCaption) {
  EXPECT_EQ(hivelor_resources().bitmaps.at(kToolboxBitmap).width, 21);
  EXPECT_EQ(hivelor_resources().icons.at(kIcon).size(), 2u);
  EXPECT_EQ(hivelor_resources().strings.at(100), "General");
}

}  // namespace
}  // namespace controls::hivelor
