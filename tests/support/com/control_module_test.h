// What every control module built on the control template must do, as one test over a table of
// the control's own values: its registration entries (and their removal), the refused type
// library registration, its class objects and the unload test, the values the container asks
// for, its type information, a type library that states the dispatch map, its version block, and
// its calls to a site that takes itself back meanwhile.
// Each control's suite instantiates it with a row type naming its fixture and its values:
//
//   struct ContactraModule {
//     using Fixture = ContactraTest;
//     static const test_support::ControlModuleValues& values();
//   };
//   INSTANTIATE_TYPED_TEST_SUITE_P(Contactra, ControlModuleTest, ContactraModule);
//
// The fixture gives `control_` (a control made and initialised) and `sandbox_` (the registry).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "controls/template/module_definition.h"
#include "platform/com/class_factory.h"
#include "platform/com/property_page.h"
#include "platform/com/registration.h"
#include "platform/com/type_library.h"
#include "tests/support/com/leaving_site.h"
#include "tests/support/com/module_entry_points.h"
#include "tests/support/com/registry_sandbox.h"
#include "tests/support/com/template_checks.h"

namespace test_support {

// Expected values for one property page of the control. The registration test looks up
// `unregistered_prog_id` and expects no key under that name.
struct PageValues {
  platform::com::Guid class_id;
  std::string type_name;  // the class key's value
  std::string caption;
  std::string unregistered_prog_id;  // a page registers no ProgID
};

// Expected values for one control, returned by `Row::values()`. `type_library` and `resources` are
// function pointers, called only by the tests that read the type library or the version block.
// `misc_status` and `toolbox_bitmap` default to zero.
struct ControlModuleValues {
  platform::com::Guid class_id;
  std::string user_type_name;
  std::uint32_t misc_status = 0;
  std::string prog_id;
  int toolbox_bitmap = 0;
  std::vector<PageValues> pages;  // in the control's page order
  platform::com::Guid library_id;
  std::string library_help;
  platform::com::Guid dispatch_interface;
  std::string dispatch_name;
  platform::com::Guid event_interface;
  std::string original_filename;
  const platform::com::TypeLibraryDescription& (*type_library)();
  const controls::control_template::ModuleResources& (*resources)();
};

// Takes its argument by value and sorts the copy. A comparison against a literal list then does
// not depend on the order in which `sub_keys` reports the keys.
inline std::vector<std::string> sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// Inherits `Row::Fixture`, so a test reaches `control_` and `sandbox_` through `this->`.
// `values()` only forwards to the row.
template <typename Row>
class ControlModuleTest : public Row::Fixture {
 protected:
  static const ControlModuleValues& values() { return Row::values(); }
};

TYPED_TEST_SUITE_P(ControlModuleTest);

// Registers the module and checks every entry it wrote. It then unregisters the module and checks
// that each top-level key it owns is gone.
TYPED_TEST_P(ControlModuleTest, RegistrationWritesExactlyTheControlPagesAndTypeLibraryEntries) {
  namespace com = platform::com;
  namespace reg = platform::registry;
  const ControlModuleValues& values = this->values();
  ASSERT_EQ(DllRegisterServer(), com::S_OK);
  const std::string control = com::class_key(values.class_id);
  // Both lists are sorted before the comparison, so the control key must hold exactly these eight
  // subkeys, no more and no fewer.
  EXPECT_EQ(sorted(sub_keys(reg::HKEY_CLASSES_ROOT, control)),
            (std::vector<std::string>{"Control", "InprocServer32", "Insertable", "MiscStatus",
                                      "ProgID", "ToolboxBitmap32", "TypeLib", "Version"}));
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, control, ""), values.user_type_name);
  // The misc status is stored in decimal under the `MiscStatus\1` key; for example, a
  // `misc_status` of 5 must read "5".
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, control + "\\MiscStatus\\1", ""),
            std::to_string(values.misc_status));
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, control + "\\ProgID", ""), values.prog_id);
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, control + "\\TypeLib", ""),
            com::to_string(values.library_id));
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, control + "\\Version", ""), "1.0");
  const auto toolbox = read_text(reg::HKEY_CLASSES_ROOT, control + "\\ToolboxBitmap32", "");
  ASSERT_TRUE(toolbox.has_value());
  // The whole value is not compared. It only needs to contain ", " followed by the bitmap number,
  // so a `toolbox_bitmap` of 3 passes when the value contains ", 3".
  EXPECT_NE(toolbox->find(", " + std::to_string(values.toolbox_bitmap)), std::string::npos)
      << *toolbox;
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, values.prog_id + "\\CLSID", ""),
            com::to_string(values.class_id));

  // Each page class key has the page's type name as its default value. `InprocServer32` is its
  // only subkey, and no ProgID key is written for the page.
  for (const PageValues& page : values.pages) {
    const std::string key = com::class_key(page.class_id);
    EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, key, ""), page.type_name);
    EXPECT_EQ(sub_keys(reg::HKEY_CLASSES_ROOT, key), (std::vector<std::string>{"InprocServer32"}));
    EXPECT_FALSE(key_exists(reg::HKEY_CLASSES_ROOT, page.unregistered_prog_id));
  }

  // The library is registered under version 1.0. Its default value is the help string, and its
  // FLAGS value must read "2".
  const std::string library = "TypeLib\\" + com::to_string(values.library_id) + "\\1.0";
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, library, ""), values.library_help);
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, library + "\\FLAGS", ""), "2");
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT,
                      "Interface\\" + com::to_string(values.dispatch_interface), ""),
            values.dispatch_name);
  // Only the dispatch interface's name is compared. For the event interface, the test checks only
  // that its key exists.
  for (const com::Guid& interface : {values.dispatch_interface, values.event_interface}) {
    EXPECT_TRUE(key_exists(reg::HKEY_CLASSES_ROOT, "Interface\\" + com::to_string(interface)));
  }

  // The event interface key is not in the `gone` list, so its removal is not checked.
  ASSERT_EQ(DllUnregisterServer(), com::S_OK);
  std::vector<std::string> gone{control, values.prog_id,
                                "TypeLib\\" + com::to_string(values.library_id),
                                "Interface\\" + com::to_string(values.dispatch_interface)};
  for (const PageValues& page : values.pages) gone.push_back(com::class_key(page.class_id));
  for (const std::string& key : gone) {
    EXPECT_FALSE(key_exists(reg::HKEY_CLASSES_ROOT, key)) << key;
  }
}

// `DllRegisterServer` runs while the sandbox refuses access and must fail with
// `SELFREG_E_TYPELIB`. After access is restored, no control, ProgID or page key may exist.
TYPED_TEST_P(ControlModuleTest, ARefusedTypeLibraryRegistrationRegistersNoClass) {
  namespace com = platform::com;
  namespace reg = platform::registry;
  const ControlModuleValues& values = this->values();
  this->sandbox_.refuse_access();
  EXPECT_EQ(DllRegisterServer(), com::SELFREG_E_TYPELIB);
  this->sandbox_.restore_access();
  EXPECT_FALSE(key_exists(reg::HKEY_CLASSES_ROOT, com::class_key(values.class_id)));
  EXPECT_FALSE(key_exists(reg::HKEY_CLASSES_ROOT, values.prog_id));
  for (const PageValues& page : values.pages) {
    EXPECT_FALSE(key_exists(reg::HKEY_CLASSES_ROOT, com::class_key(page.class_id)));
  }
}

// `factory` is reused for every page. `DllCanUnloadNow` must answer `S_FALSE` while the factory,
// the created control, the pages and the fixture's `control_` are held. It must answer `S_OK` only
// once all four have been released.
TYPED_TEST_P(ControlModuleTest, ClassObjectsMakeTheControlAndEveryPageAndTheUnloadTestWaits) {
  namespace com = platform::com;
  const ControlModuleValues& values = this->values();
  com::ComPtr<com::IClassFactory> factory;
  ASSERT_EQ(DllGetClassObject(values.class_id, com::IClassFactory::iid, factory.put_void()),
            com::S_OK);
  com::ComPtr<com::IDispatch> created;
  ASSERT_EQ(factory->CreateInstance(nullptr, com::IDispatch::iid, created.put_void()), com::S_OK);
  std::vector<com::ComPtr<com::IPropertyPage>> pages;
  for (const PageValues& page : values.pages) {
    ASSERT_EQ(DllGetClassObject(page.class_id, com::IClassFactory::iid, factory.put_void()),
              com::S_OK);
    pages.emplace_back();
    ASSERT_EQ(factory->CreateInstance(nullptr, com::IPropertyPage::iid, pages.back().put_void()),
              com::S_OK);
    com::PageInfo info;
    pages.back()->GetPageInfo(&info);
    EXPECT_EQ(info.caption, page.caption);
  }
  com::ComPtr<com::IUnknown> none;
  // The dispatch interface ID is not a class the module serves, so asking for its class object
  // must fail with `CLASS_E_CLASSNOTAVAILABLE`.
  EXPECT_EQ(DllGetClassObject(values.dispatch_interface, com::IClassFactory::iid, none.put_void()),
            com::CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(DllCanUnloadNow(), com::S_FALSE);
  factory.reset();
  created.reset();
  pages.clear();
  this->control_.reset();
  EXPECT_EQ(DllCanUnloadNow(), com::S_OK);
}

// The page class IDs are passed in the order of `values.pages`, which is the control's page order.
TYPED_TEST_P(ControlModuleTest, TheTemplateAnswersWithTheControlsValues) {
  const ControlModuleValues& values = this->values();
  std::vector<platform::com::Guid> pages;
  for (const PageValues& page : values.pages) pages.push_back(page.class_id);
  expect_template_values(*this->control_,
                         {values.class_id, values.user_type_name, values.misc_status, pages});
}

// `GetTypeInfo` fails with `TYPE_E_LIBNOTREGISTERED` until `DllRegisterServer` has run. After
// that, index 0 yields the dispatch type. Index 1 fails with `DISP_E_BADINDEX` and leaves its
// output null.
TYPED_TEST_P(ControlModuleTest, GetTypeInfoNeedsTheRegistrationAndThenFindsItsOwnLibrary) {
  namespace com = platform::com;
  com::ComPtr<com::ITypeInfo> info;
  EXPECT_EQ(this->control_->GetTypeInfo(0, 0x0409, info.put()), com::TYPE_E_LIBNOTREGISTERED);
  ASSERT_EQ(DllRegisterServer(), com::S_OK);
  ASSERT_EQ(this->control_->GetTypeInfo(0, 0x0409, info.put()), com::S_OK);
  EXPECT_EQ(info->Description().name, this->values().dispatch_name);
  com::ComPtr<com::ITypeInfo> second;
  EXPECT_EQ(this->control_->GetTypeInfo(1, 0x0409, second.put()), com::DISP_E_BADINDEX)
      << "the control describes itself with one type only";
  EXPECT_EQ(second.get(), nullptr);
  info.reset();
  ASSERT_EQ(DllUnregisterServer(), com::S_OK);
}

// The type library's dispatch members and the control's dispatch map are compared as sets of
// (DispId, name) pairs. A set collapses duplicates, so the size check catches a member declared
// twice in the library.
TYPED_TEST_P(ControlModuleTest, TheTypeLibraryDeclaresEveryDispatchMemberAtItsDispId) {
  namespace com = platform::com;
  const ControlModuleValues& values = this->values();
  const com::TypeDescription* dispatch = values.type_library().find(values.dispatch_interface);
  ASSERT_NE(dispatch, nullptr);
  EXPECT_EQ(dispatch->name, values.dispatch_name);
  EXPECT_EQ(dispatch->flags, com::type_flag::hidden);
  std::set<std::pair<com::DispId, std::string>> declared, mapped;
  for (const auto& member : dispatch->members) declared.insert({member.id, member.name});
  // `std::as_const` makes the call go to the const `dispatch_map()` of the control.
  for (const auto& member : std::as_const(*this->control_).dispatch_map().members()) {
    mapped.insert({member.id, member.name});
  }
  EXPECT_EQ(declared, mapped);
  EXPECT_EQ(dispatch->members.size(), mapped.size()) << "each member declared once";
  // The coclass must name the dispatch interface as its default interface and the event interface
  // as its default source.
  const com::TypeDescription* coclass = values.type_library().find(values.class_id);
  ASSERT_NE(coclass, nullptr);
  EXPECT_EQ(coclass->default_interface, values.dispatch_interface);
  EXPECT_EQ(coclass->default_source, values.event_interface);
}

// The file version must match "7. 0. 0. 2" exactly, spaces included. An `OLESelfRegister` entry
// must be present with an empty value. `OriginalFilename` must equal the row's value.
TYPED_TEST_P(ControlModuleTest, TheVersionBlockMarksTheModuleAsSelfRegistering) {
  const ControlModuleValues& values = this->values();
  const auto& version = values.resources().version;
  EXPECT_EQ(version.file_version, "7. 0. 0. 2");
  ASSERT_NE(version.find("OLESelfRegister"), nullptr);
  EXPECT_EQ(*version.find("OLESelfRegister"), "");
  ASSERT_NE(version.find("OriginalFilename"), nullptr);
  EXPECT_EQ(*version.find("OriginalFilename"), values.original_filename);
}

// A site that the control holds alone and that takes itself back while the control calls it:
// the call to the site runs to its end, and the site goes once the control's call returns.
TYPED_TEST_P(ControlModuleTest, ASiteThatTakesItselfBackOutlivesTheVerbAndTheAboutBox) {
  namespace com = platform::com;
  // Runs two calls, the Properties verb and the About box, through
  // `expect_call_survives_leaving_site`. Each call is expected to reach the site exactly once.
  auto& control = *this->control_;
  expect_call_survives_leaving_site("the Properties verb", control, [&] {
    EXPECT_EQ(control.DoVerb(com::OLEIVERB_PROPERTIES), com::S_OK);
  });
  expect_call_survives_leaving_site("the About box", control, [&] {
    EXPECT_EQ(control.Invoke(com::DISPID_ABOUTBOX, com::InvokeKind::method, {}, nullptr),
              com::S_OK);
  });
}

// Every test of the suite must be named here before `INSTANTIATE_TYPED_TEST_SUITE_P` can
// instantiate it for a control's row.
REGISTER_TYPED_TEST_SUITE_P(ControlModuleTest,
                            RegistrationWritesExactlyTheControlPagesAndTypeLibraryEntries,
                            ARefusedTypeLibraryRegistrationRegistersNoClass,
                            ClassObjectsMakeTheControlAndEveryPageAndTheUnloadTestWaits,
                            TheTemplateAnswersWithTheControlsValues,
                            GetTypeInfoNeedsTheRegistrationAndThenFindsItsOwnLibrary,
                            TheTypeLibraryDeclaresEveryDispatchMemberAtItsDispId,
                            TheVersionBlockMarksTheModuleAsSelfRegistering,
                            ASiteThatTakesItselfBackOutlivesTheVerbAndTheAboutBox);

}  // namespace test_support
