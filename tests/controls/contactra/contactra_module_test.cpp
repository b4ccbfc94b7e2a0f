// The address book control's module as the control template makes it: the checks every control
// module passes (tests/support/com/control_module_test.h) over this control's values, then its own
// face, type library and resources.
#include "controls/contactra/contactra_dispids.h"
#include "controls/contactra/contactra_ids.h"
#include "controls/contactra/contactra_resources.h"
#include "tests/controls/contactra/contactra_fixture.h"
#include "tests/support/com/control_module_test.h"
#include "tests/support/com/dialog_site.h"

namespace controls::contactra {
namespace {

// Supplies the typed suite ControlModuleTest with this control's values through Fixture and
// values(); the instantiation further down runs the suite for it.
struct ContactraModule {
  using Fixture = ContactraTest;
  // Built once, on the first call, as a function-local static, so every test of the suite gets the
  // same object by reference. The two pages, Options and Settings, carry the same captions as
  // string resources 100 and 102, which the resources test below checks.
  static const test_support::ControlModuleValues& values() {
    static const test_support::ControlModuleValues module{
        CLSID_ContactraCtrl,
        "Orvanta Address Book",
        0x20491u,  // invisible at run time
        kContactraProgId,
        kToolboxBitmap,
        {{CLSID_ContactraPropPage, "Orvanta Address Book Property Page", "Options",
          kContactraPageProgId},
         {CLSID_OvSettPpg, "Orvanta Address Book Settings Property Page", "Settings",
          kSettingsPageProgId}},
        LIBID_ContactraLib,
        "Orvanta AddressBook",
        DIID__DContactra,
        "_DContactra",
        DIID__DContactraEvents,
        "Contactra.OCX",
        &contactra_type_library,
        &contactra_resources};
    return module;
  }
};

}  // namespace
}  // namespace controls::contactra

namespace test_support {
// Runs every test of ControlModuleTest once with ContactraModule, with the prefix Contactra in the
// test names.
INSTANTIATE_TYPED_TEST_SUITE_P(Contactra, ControlModuleTest, controls::contactra::ContactraModule);
}  // namespace test_support

namespace controls::contactra {
namespace {

namespace com = platform::com;

// The reported size, 41 by 40, matches bitmap 1 in the resources test below. SetExtent is refused
// even for that same size, so no request from the container can resize the face.
TEST_F(ContactraTest, TheFaceHasAFixedSizeThatTheContainerCannotChange) {
  com::Size extent;
  control_->GetExtent(&extent);
  EXPECT_EQ(extent, (com::Size{41, 40}));
  EXPECT_EQ(control_->SetExtent(com::Size{41, 40}), com::E_FAIL) << "even the current extent";
}

TEST_F(ContactraTest, TheTypeLibraryListsAddressCountAfterCurrentAddressIndexAndTheEvents) {
  const com::TypeLibraryDescription& library = contactra_type_library();
  EXPECT_EQ(library.name, "ContactraLib");
  EXPECT_EQ(library.help_file, "OvContactra.Hlp>commands");
  std::vector<std::string> type_names;
  for (const com::TypeDescription& type : library.types) type_names.push_back(type.name);
  EXPECT_EQ(type_names, (std::vector<std::string>{"enumFieldData", "enumReturnType",
                                                  "enumListState", "enumTarget", "_DContactra",
                                                  "_DContactraEvents", "OvAddressBook"}));

  const com::TypeDescription* dispatch = library.find(DIID__DContactra);
  ASSERT_NE(dispatch, nullptr);
  // Index 21 of the type library's dispatch members must be AddressCount, and the message records
  // that CurrentAddressIndex comes just before it.
  EXPECT_EQ(dispatch->members[21].name, "AddressCount") << "right after CurrentAddressIndex";
  // The dispatch map numbers its entries 1, 2, 3 ... in order, the About box aside.
  const auto& members = std::as_const(*control_).dispatch_map().members();
  ASSERT_EQ(members.size(), 32u);
  // The loop stops one short of the end, so the last entry, the About box, is exempt. With 32
  // entries this checks entries 0 to 30 against ids 1 to 31.
  for (std::size_t i = 0; i + 1 < members.size(); ++i) {
    EXPECT_EQ(members[i].id, static_cast<com::DispId>(i + 1)) << members[i].name;
  }

  const com::TypeDescription* events = library.find(DIID__DContactraEvents);
  ASSERT_NE(events, nullptr);
  // There are exactly two events, Dial with id 1 and then Mail with id 2.
  ASSERT_EQ(events->members.size(), 2u);
  EXPECT_EQ(events->members[0].name, "Dial");
  EXPECT_EQ(events->members[0].id, 1);
  EXPECT_EQ(events->members[1].name, "Mail");
  EXPECT_EQ(events->members[1].id, 2);

  const com::TypeDescription* fields = library.find("enumFieldData");
  // There are 63 field enumerators, so index 62 is the last one.
  ASSERT_EQ(fields->enum_members.size(), 63u);
  EXPECT_EQ(fields->enum_members[62].name, "enum_Provider_UID");
  // Enumerator 3 of enumTarget has the help text "To". This is also item 3 of the Options page's
  // target list and the control's default target.
  EXPECT_EQ(library.find("enumTarget")->enum_members[3].help, "To");
  const com::TypeDescription* coclass = library.find(CLSID_ContactraCtrl);
  ASSERT_NE(coclass, nullptr);
  EXPECT_EQ(coclass->name, "OvAddressBook");
  EXPECT_EQ(coclass->help_context, 101u);
}

// The site must be attached before AboutBox so the dialog has somewhere to show. It is detached
// again before the checks, which read only what the site recorded.
TEST_F(ContactraTest, TheAboutBoxNamesTheComponent) {
  test_support::DialogSite site;
  control_->SetClientSite(&site);
  EXPECT_EQ(call("AboutBox"), com::Variant());
  control_->SetClientSite(nullptr);
  EXPECT_EQ(site.shown, "About OvContactra Control");
  // There are four texts: index 1 carries the component name and version, and index 3 the button.
  ASSERT_EQ(site.texts.size(), 4u);
  EXPECT_EQ(site.texts[1], "Orvanta Address Book Component, Version 7.0");
  EXPECT_EQ(site.texts[3], "OK");
}

// No fixture and no control are used here; the resources are read straight from
// contactra_resources().
TEST(ContactraResources, VersionNamesStringsAndPictures) {
  const auto& resources = contactra_resources();
  const auto& version = resources.version;
  ASSERT_NE(version.find("InternalName"), nullptr);
  EXPECT_EQ(*version.find("InternalName"), "Contactra");
  ASSERT_NE(version.find("FileDescription"), nullptr);
  EXPECT_EQ(*version.find("FileDescription"), "Orvanta Address Book OCX");
  // Strings 100 and 102 hold the same texts as the page captions in the module values above.
  EXPECT_EQ(resources.strings.at(100), "Options");
  EXPECT_EQ(resources.strings.at(102), "Settings");
  EXPECT_EQ(resources.bitmaps.at(1).width, 41);
  EXPECT_EQ(resources.bitmaps.at(1).height, 40);
  EXPECT_EQ(resources.bitmaps.at(kToolboxBitmap).width, 16);
  ASSERT_EQ(resources.icons.at(kIcon).size(), 2u);
  EXPECT_EQ(resources.icons.at(kIcon)[0].width, 32);
}

}  // namespace
}  // namespace controls::contactra
