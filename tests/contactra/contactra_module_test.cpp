// The address book control's module as the control template makes it: its registration entries,
// class objects, the values the container asks for, its face, type library and resources.
#include <algorithm>
#include <set>

#include "controls/addressbook/contactra_ids.h"
#include "controls/addressbook/contactra_resources.h"
#include "controls/addressbook/contactra_tables.h"
#include "platform/com/class_factory.h"
#include "platform/com/property_page.h"
#include "platform/com/registration.h"
#include "tests/com/dialog_site.h"
#include "tests/com/module_entry_points.h"
#include "tests/com/template_checks.h"
#include "tests/contactra/contactra_fixture.h"

namespace controls::contactra {
namespace {

namespace com = platform::com;
namespace reg = platform::registry;
using test_support::key_exists;
using test_support::read_text;
using test_support::sub_keys;

// Takes its argument by value and returns the sorted copy, so the order sub_keys returns does not
// matter.
std::vector<std::string> sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(ContactraTest, RegistrationWritesExactlyTheControlPagesAndTypeLibraryEntries) {
  ASSERT_EQ(DllRegisterServer(), com::S_OK);
  const std::string control = com::class_key(CLSID_ContactraCtrl);
  // Exactly these eight subkeys must exist under the control's class key; any extra or missing key
  // fails.
  EXPECT_EQ(sorted(sub_keys(reg::HKEY_CLASSES_ROOT, control)),
            (std::vector<std::string>{"Control", "InprocServer32", "Insertable", "MiscStatus",
                                      "ProgID", "ToolboxBitmap32", "TypeLib", "Version"}));
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, control, ""), "Orvanta Address Book");
  // 132241 is 0x20491 in decimal, the same status value the template check expects below.
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, control + "\\MiscStatus\\1", ""), "132241");
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, control + "\\ProgID", ""),
            "Contactra.ContactraCtrl.1");
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, control + "\\TypeLib", ""),
            com::to_string(LIBID_ContactraLib));
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, control + "\\Version", ""), "1.0");
  // Only the ", 203" resource number at the end of the value is checked, not the module path
  // before it.
  EXPECT_NE(read_text(reg::HKEY_CLASSES_ROOT, control + "\\ToolboxBitmap32", "")->find(", 203"),
            std::string::npos);
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, "Contactra.ContactraCtrl.1\\CLSID", ""),
            com::to_string(CLSID_ContactraCtrl));

  const std::string options = com::class_key(CLSID_ContactraPropPage);
  const std::string settings = com::class_key(CLSID_OvSettPpg);
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, options, ""), "Orvanta Address Book Property Page");
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, settings, ""),
            "Orvanta Address Book Settings Property Page");
  // A page class gets only an InprocServer32 key, and neither page gets a ProgID key.
  EXPECT_EQ(sub_keys(reg::HKEY_CLASSES_ROOT, options),
            (std::vector<std::string>{"InprocServer32"}));
  EXPECT_FALSE(key_exists(reg::HKEY_CLASSES_ROOT, kContactraPageProgId));
  EXPECT_FALSE(key_exists(reg::HKEY_CLASSES_ROOT, kSettingsPageProgId));

  const std::string library = "TypeLib\\" + com::to_string(LIBID_ContactraLib) + "\\1.0";
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, library, ""), "Orvanta AddressBook");
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, library + "\\FLAGS", ""), "2");
  for (const com::Guid& interface : {DIID__DContactra, DIID__DContactraEvents}) {
    EXPECT_TRUE(key_exists(reg::HKEY_CLASSES_ROOT, "Interface\\" + com::to_string(interface)));
  }

  ASSERT_EQ(DllUnregisterServer(), com::S_OK);
  // Unregistering must remove every key registration wrote, including the ProgID, type library and
  // interface keys.
  for (const std::string& gone :
       {control, options, settings, std::string("Contactra.ContactraCtrl.1"),
        "TypeLib\\" + com::to_string(LIBID_ContactraLib),
        "Interface\\" + com::to_string(DIID__DContactra)}) {
    EXPECT_FALSE(key_exists(reg::HKEY_CLASSES_ROOT, gone)) << gone;
  }
}

TEST_F(ContactraTest, GetTypeInfoFindsTheDispatchInterfaceOnceTheLibraryIsRegistered) {
  com::ComPtr<com::ITypeInfo> info;
  // Before registration the type library cannot be found. Afterwards the same call resolves the
  // hidden _DContactra interface.
  EXPECT_EQ(control_->GetTypeInfo(0, 0x0409, info.put()), com::TYPE_E_LIBNOTREGISTERED);
  ASSERT_EQ(DllRegisterServer(), com::S_OK);
  ASSERT_EQ(control_->GetTypeInfo(0, 0x0409, info.put()), com::S_OK);
  EXPECT_EQ(info->Description().name, "_DContactra");
  info.reset();
  ASSERT_EQ(DllUnregisterServer(), com::S_OK);
}

TEST_F(ContactraTest, ARefusedTypeLibraryRegistrationRegistersNoClass) {
  // Access is refused only while registering. The type library step fails and no class key is left
  // behind, not even the second page's.
  sandbox_.refuse_access();
  EXPECT_EQ(DllRegisterServer(), com::SELFREG_E_TYPELIB);
  sandbox_.restore_access();
  EXPECT_FALSE(key_exists(reg::HKEY_CLASSES_ROOT, com::class_key(CLSID_ContactraCtrl)));
  EXPECT_FALSE(key_exists(reg::HKEY_CLASSES_ROOT, com::class_key(CLSID_OvSettPpg)));
}

TEST_F(ContactraTest, ThreeClassObjectsMakeTheControlAndBothPages) {
  com::ComPtr<com::IClassFactory> factory;
  // Each of the three class ids gets a factory. A dispatch interface id is not a class and is
  // refused.
  ASSERT_EQ(DllGetClassObject(CLSID_ContactraCtrl, com::IClassFactory::iid, factory.put_void()),
            com::S_OK);
  com::ComPtr<com::IDispatch> created;
  ASSERT_EQ(factory->CreateInstance(nullptr, com::IDispatch::iid, created.put_void()), com::S_OK);
  std::vector<com::ComPtr<com::IPropertyPage>> pages;
  for (const com::Guid& page_class : {CLSID_ContactraPropPage, CLSID_OvSettPpg}) {
    ASSERT_EQ(DllGetClassObject(page_class, com::IClassFactory::iid, factory.put_void()),
              com::S_OK);
    pages.emplace_back();
    ASSERT_EQ(factory->CreateInstance(nullptr, com::IPropertyPage::iid, pages.back().put_void()),
              com::S_OK);
  }
  com::PageInfo options, settings;
  pages[0]->GetPageInfo(&options);
  pages[1]->GetPageInfo(&settings);
  EXPECT_EQ(options.caption, "Options");
  EXPECT_EQ(settings.caption, "Settings");
  com::ComPtr<com::IUnknown> none;
  EXPECT_EQ(DllGetClassObject(DIID__DContactra, com::IClassFactory::iid, none.put_void()),
            com::CLASS_E_CLASSNOTAVAILABLE);
  // While any factory, instance, page or the fixture's control is alive, unloading is refused.
  // Once all of them are released it is allowed.
  EXPECT_EQ(DllCanUnloadNow(), com::S_FALSE);
  factory.reset();
  created.reset();
  pages.clear();
  control_.reset();
  EXPECT_EQ(DllCanUnloadNow(), com::S_OK);
}

TEST_F(ContactraTest, TheTemplateAnswersWithTheAddressBookControlsValues) {
  // Invisible at run time; Options first.
  test_support::expect_template_values(*control_, {CLSID_ContactraCtrl,
                                                   "Orvanta Address Book",
                                                   0x20491u,
                                                   {CLSID_ContactraPropPage, CLSID_OvSettPpg}});

  com::Size extent;
  control_->GetExtent(&extent);
  EXPECT_EQ(extent, (com::Size{41, 40}));
  // The extent is fixed at 41 by 40, the size of bitmap 1, and any SetExtent is refused.
  EXPECT_EQ(control_->SetExtent(com::Size{41, 40}), com::E_FAIL) << "even the current extent";
}

TEST_F(ContactraTest, TheTypeLibraryDeclaresEveryDispatchMemberAtItsDispIdAndTheEvents) {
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
  EXPECT_EQ(dispatch->flags, com::type_flag::hidden);
  std::set<std::pair<com::DispId, std::string>> declared, mapped;
  for (const auto& member : dispatch->members) declared.insert({member.id, member.name});
  for (const auto& member : std::as_const(*control_).dispatch_map().members()) {
    mapped.insert({member.id, member.name});
  }
  // Compared as sets: each member the type library declares must appear in the control's dispatch
  // map with the same id and name, and the other way round, in any order.
  EXPECT_EQ(declared, mapped);
  EXPECT_EQ(dispatch->members[21].name, "AddressCount") << "right after CurrentAddressIndex";
  // The dispatch map numbers its entries 1, 2, 3 ... in order, the About box aside.
  const auto& members = std::as_const(*control_).dispatch_map().members();
  // The i + 1 < size bound leaves the last of the 32 entries unchecked. Entry 0 must have id 1,
  // and entry 30 must have id 31.
  ASSERT_EQ(members.size(), 32u);
  for (std::size_t i = 0; i + 1 < members.size(); ++i) {
    EXPECT_EQ(members[i].id, static_cast<com::DispId>(i + 1)) << members[i].name;
  }

  const com::TypeDescription* events = library.find(DIID__DContactraEvents);
  ASSERT_NE(events, nullptr);
  ASSERT_EQ(events->members.size(), 2u);
  EXPECT_EQ(events->members[0].name, "Dial");
  EXPECT_EQ(events->members[0].id, 1);
  EXPECT_EQ(events->members[1].name, "Mail");
  EXPECT_EQ(events->members[1].id, 2);

  const com::TypeDescription* fields = library.find("enumFieldData");
  // 63 members, so index 62 is the last one.
  ASSERT_EQ(fields->enum_members.size(), 63u);
  EXPECT_EQ(fields->enum_members[62].name, "enum_Provider_UID");
  EXPECT_EQ(library.find("enumTarget")->enum_members[3].help, "To");
  // The coclass ties the control's class id to its default dispatch interface and its default
  // event source.
  const com::TypeDescription* coclass = library.find(CLSID_ContactraCtrl);
  ASSERT_NE(coclass, nullptr);
  EXPECT_EQ(coclass->name, "OvAddressBook");
  EXPECT_EQ(coclass->help_context, 101u);
  EXPECT_EQ(coclass->default_interface, DIID__DContactra);
  EXPECT_EQ(coclass->default_source, DIID__DContactraEvents);
}

TEST_F(ContactraTest, TheAboutBoxNamesTheComponent) {
  test_support::DialogSite site;
  // The About box is shown through the client site. The site is attached only for the call, then
  // detached before its record is checked.
  control_->SetClientSite(&site);
  EXPECT_EQ(call("AboutBox"), com::Variant());
  control_->SetClientSite(nullptr);
  EXPECT_EQ(site.shown, "About OvContactra Control");
  // The dialog's four texts: index 1 is the component line, and index 3 is the button.
  ASSERT_EQ(site.texts.size(), 4u);
  EXPECT_EQ(site.texts[1], "Orvanta Address Book Component, Version 7.0");
  EXPECT_EQ(site.texts[3], "OK");
}

TEST(ContactraResources, VersionBlockStringsAndPictures) {
  const auto& resources = contactra_resources();
  const auto& version = resources.version;
  EXPECT_EQ(version.file_version, "7. 0. 0. 2");
  ASSERT_NE(version.find("OLESelfRegister"), nullptr);
  // The entry's presence is what is checked; its value is empty.
  EXPECT_EQ(*version.find("OLESelfRegister"), "");
  EXPECT_EQ(*version.find("OriginalFilename"), "Contactra.OCX");
  EXPECT_EQ(*version.find("InternalName"), "Contactra");
  EXPECT_EQ(*version.find("FileDescription"), "Orvanta Address Book OCX");
  EXPECT_EQ(resources.strings.at(100), "Options");
  EXPECT_EQ(resources.strings.at(102), "Settings");
  // Bitmap 1 matches the 41 by 40 extent the control reports, while the toolbox bitmap is 16 wide.
  EXPECT_EQ(resources.bitmaps.at(1).width, 41);
  EXPECT_EQ(resources.bitmaps.at(1).height, 40);
  EXPECT_EQ(resources.bitmaps.at(kToolboxBitmap).width, 16);
  // The icon holds two images, and the first is 32 wide.
  ASSERT_EQ(resources.icons.at(kIcon).size(), 2u);
  EXPECT_EQ(resources.icons.at(kIcon)[0].width, 32);
}

}  // namespace
}  // namespace controls::contactra
