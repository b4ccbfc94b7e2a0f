// The framework with real module files: registration through the exports, class lookup through
// the loader, separate state of two modules in one process, the start hook and unloading. The
// whole program shares one temporary registry (loaded modules keep their own registry handles).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/com/control_object.h"
#include "platform/com/loader.h"
#include "platform/com/property_page.h"
#include "platform/com/registration.h"
#include "tests/support/com/registry_sandbox.h"
#include "tests/support/com/test_control.h"

namespace platform::com {
namespace {

namespace reg = platform::registry;
using test_support::key_exists;
using test_support::read_text;
using test_support::sub_keys;

// Builds test GUIDs: first picks the role (type library, dispatch interface, control, pages) and
// variant picks the module, 1 or 2; other values name classes that no module registers.
constexpr Guid sample_id(std::uint32_t first, std::uint8_t variant) {
  return Guid{first, 0x5A3E, 0x4B11, {0x90, 0x01, 0x7C, 0x3D, 0x00, 0x00, 0x00, variant}};
}
constexpr Guid library_of(std::uint8_t variant) {
  return sample_id(0x51000001, variant);
}
constexpr Guid dispatch_of(std::uint8_t variant) {
  return sample_id(0x51000002, variant);
}
constexpr Guid control_of(std::uint8_t variant) {
  return sample_id(0x51000004, variant);
}
constexpr Guid first_page_of(std::uint8_t variant) {
  return sample_id(0x51000005, variant);
}
constexpr Guid second_page_of(std::uint8_t variant) {
  return sample_id(0x51000006, variant);
}

// Paths of the two built sample modules, supplied as build macros.
const std::string kModule1 = SAMPLE_MODULE_1;
const std::string kModule2 = SAMPLE_MODULE_2;

class ModuleTest : public ::testing::Test {
 protected:
  // One sandbox serves the whole suite, so each test unregisters what it registers and hands the
  // next test an empty registry.
  static void SetUpTestSuite() { sandbox_ = new test_support::RegistrySandbox(); }
  static void TearDownTestSuite() {
    delete sandbox_;
    sandbox_ = nullptr;
  }
  // Clears the switches the sample modules read, so a test that stops early does not pass its
  // switch on.
  void TearDown() override {
    unsetenv("SAMPLE_CONTROL_REFUSE");
    unsetenv("SAMPLE_CONTROL_FAIL_PAGE_REGISTRATION");
    unsetenv("SAMPLE_CONTROL_OUT_OF_MEMORY");
  }

  // Loads the module, calls its register or unregister export, and unloads it as library goes out
  // of scope; a load failure is returned unchanged.
  static HRESULT update(const std::string& path, bool register_module) {
    std::unique_ptr<ModuleLibrary> library;
    std::string message;
    HRESULT status = ModuleLibrary::load(path, &library, &message);
    if (failed(status)) return status;
    return register_module ? library->RegisterServer() : library->UnregisterServer();
  }

  // Finds a method by name and invokes it without arguments; both statuses are dropped, so a
  // failure shows as an empty Variant.
  static Variant call(IDispatch* control, std::string_view name) {
    DispId id = DISPID_UNKNOWN;
    Variant result;
    control->GetIDsOfNames(name, &id);
    control->Invoke(id, InvokeKind::method, {}, &result);
    return result;
  }

  static test_support::RegistrySandbox* sandbox_;
};

test_support::RegistrySandbox* ModuleTest::sandbox_ = nullptr;

// Registration writes CLSID keys for the control and both pages, the control's ProgID in both
// directions, the type library under version 1.0 and the dispatch interface. The pages get a
// default name but no ProgID. Unregistration removes every one of those keys.
TEST_F(ModuleTest, RegistrationWritesAndRemovesExactlyTheModulesEntries) {
  ASSERT_EQ(update(kModule1, true), S_OK);
  const std::string control = class_key(control_of(1));
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, control + "\\InprocServer32", ""), kModule1);
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, control + "\\ProgID", ""), "Sample.SampleCtrl.1");
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, control + "\\MiscStatus\\1", ""), "132241");
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, "Sample.SampleCtrl.1\\CLSID", ""),
            to_string(control_of(1)));
  for (const Guid& page : {first_page_of(1), second_page_of(1)}) {
    EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, class_key(page) + "\\InprocServer32", ""),
              kModule1);
  }
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, class_key(second_page_of(1)), ""),
            "Sample Count Page");
  EXPECT_FALSE(key_exists(reg::HKEY_CLASSES_ROOT, "Sample.CaptionPage")) << "page ProgIDs stay out";
  const std::string library = "TypeLib\\" + to_string(library_of(1)) + "\\1.0";
  EXPECT_EQ(read_text(reg::HKEY_CLASSES_ROOT, library + "\\0\\linux", ""), kModule1);
  EXPECT_TRUE(key_exists(reg::HKEY_CLASSES_ROOT, "Interface\\" + to_string(dispatch_of(1))));

  ASSERT_EQ(update(kModule1, false), S_OK);
  for (const std::string& gone :
       {control, class_key(first_page_of(1)), class_key(second_page_of(1)),
        std::string("Sample.SampleCtrl.1"), "TypeLib\\" + to_string(library_of(1)),
        "Interface\\" + to_string(dispatch_of(1))}) {
    EXPECT_FALSE(key_exists(reg::HKEY_CLASSES_ROOT, gone)) << gone;
  }
}

// With page registration forced to fail, the module answers SELFREG_E_CLASS, yet the type library
// and the control stay registered; unregistering after the switch is cleared removes them.
TEST_F(ModuleTest, AClassThatFailsToRegisterKeepsTheTypeLibrary) {
  setenv("SAMPLE_CONTROL_FAIL_PAGE_REGISTRATION", "1", 1);
  EXPECT_EQ(update(kModule2, true), SELFREG_E_CLASS);
  EXPECT_TRUE(key_exists(reg::HKEY_CLASSES_ROOT, "TypeLib\\" + to_string(library_of(2))));
  EXPECT_TRUE(key_exists(reg::HKEY_CLASSES_ROOT, class_key(control_of(2))))
      << "the other classes are still registered";
  unsetenv("SAMPLE_CONTROL_FAIL_PAGE_REGISTRATION");
  EXPECT_EQ(update(kModule2, false), S_OK);
}

// The switch makes the type-library step fail as if out of memory, in both directions, answering
// SELFREG_E_TYPELIB each time. Registering then writes no class, and unregistering leaves the
// classes registered.
TEST_F(ModuleTest, RunningOutOfMemoryInTheTypeLibraryStepAnswersTheTypeLibraryCode) {
  std::unique_ptr<ModuleLibrary> library;
  ASSERT_EQ(ModuleLibrary::load(kModule2, &library, nullptr), S_OK);
  setenv("SAMPLE_CONTROL_OUT_OF_MEMORY", "1", 1);
  EXPECT_EQ(library->RegisterServer(), SELFREG_E_TYPELIB);
  EXPECT_FALSE(key_exists(reg::HKEY_CLASSES_ROOT, class_key(control_of(2))))
      << "no class is registered";
  EXPECT_EQ(library->UnregisterServer(), SELFREG_E_TYPELIB);
  unsetenv("SAMPLE_CONTROL_OUT_OF_MEMORY");
  EXPECT_EQ(library->RegisterServer(), S_OK);
  setenv("SAMPLE_CONTROL_OUT_OF_MEMORY", "1", 1);
  EXPECT_EQ(library->UnregisterServer(), SELFREG_E_TYPELIB);
  EXPECT_TRUE(key_exists(reg::HKEY_CLASSES_ROOT, class_key(control_of(2))))
      << "the classes stay registered";
  unsetenv("SAMPLE_CONTROL_OUT_OF_MEMORY");
  EXPECT_EQ(library->UnregisterServer(), S_OK);
}

// With the type library's key removed by hand, unregistration fails at the type-library step and
// leaves the class and ProgID keys. Registering again restores a state that unregisters fully.
TEST_F(ModuleTest, UnregisteringWithoutARegisteredTypeLibraryLeavesTheClasses) {
  ASSERT_EQ(update(kModule2, true), S_OK);
  ASSERT_EQ(
      reg::RegDeleteTree(reg::HKEY_CLASSES_ROOT, ("TypeLib\\" + to_string(library_of(2))).c_str()),
      reg::ERROR_SUCCESS);
  EXPECT_EQ(update(kModule2, false), SELFREG_E_TYPELIB);
  EXPECT_TRUE(key_exists(reg::HKEY_CLASSES_ROOT, class_key(control_of(2))));
  EXPECT_TRUE(key_exists(reg::HKEY_CLASSES_ROOT, "Sample.SampleCtrl.2"));
  ASSERT_EQ(update(kModule2, true), S_OK);
  EXPECT_EQ(update(kModule2, false), S_OK);
}

// resolve_class takes a ProgID or braced CLSID text; an unknown name gives CO_E_CLASSSTRING and a
// message. create_instance answers REGDB_E_CLASSNOTREG for an unregistered class, and
// CO_E_DLLNOTFOUND with the path in the message when the registered file cannot be loaded.
TEST_F(ModuleTest, TheLoaderFindsClassesByProgIdOrClassIdAndSaysWhyNot) {
  ASSERT_EQ(update(kModule1, true), S_OK);
  ClassLoader loader;
  Guid id;
  ASSERT_EQ(loader.resolve_class("Sample.SampleCtrl.1", &id), S_OK);
  EXPECT_EQ(id, control_of(1));
  ASSERT_EQ(loader.resolve_class(to_string(control_of(1)), &id), S_OK);
  std::string message;
  EXPECT_EQ(loader.resolve_class("No.Such.Control", &id, &message), CO_E_CLASSSTRING);
  EXPECT_EQ(message, "no class is registered as No.Such.Control");

  ComPtr<IDispatch> control;
  ASSERT_EQ(loader.create_instance(control_of(1), IDispatch::iid, control.put_void(), &message),
            S_OK)
      << message;
  EXPECT_EQ(loader.create_instance(control_of(3), IDispatch::iid, control.put_void(), &message),
            REGDB_E_CLASSNOTREG);

  // A registration that points at a missing file.
  ASSERT_EQ(reg::RegSetValue(reg::HKEY_CLASSES_ROOT,
                             (class_key(control_of(9)) + "\\InprocServer32").c_str(), reg::REG_SZ,
                             "/nonexistent/Missing.so", 0),
            reg::ERROR_SUCCESS);
  EXPECT_EQ(loader.create_instance(control_of(9), IDispatch::iid, control.put_void(), &message),
            CO_E_DLLNOTFOUND);
  EXPECT_NE(message.find("cannot load /nonexistent/Missing.so"), std::string::npos) << message;
  EXPECT_EQ(update(kModule1, false), S_OK);
}

// Each module counts its own live objects: module 1 reports 2 and module 2 reports 1.
// free_unused_libraries returns how many modules it unloaded, here only the one whose last object
// was released, and the other module's count is untouched.
TEST_F(ModuleTest, TwoModulesInOneProcessKeepTheirOwnState) {
  ASSERT_EQ(update(kModule1, true), S_OK);
  ASSERT_EQ(update(kModule2, true), S_OK);
  ClassLoader loader;
  ComPtr<IDispatch> first, second, third;
  ASSERT_EQ(loader.create_instance(control_of(1), IDispatch::iid, first.put_void()), S_OK);
  ASSERT_EQ(loader.create_instance(control_of(1), IDispatch::iid, second.put_void()), S_OK);
  ASSERT_EQ(loader.create_instance(control_of(2), IDispatch::iid, third.put_void()), S_OK);
  EXPECT_EQ(call(first.get(), "ModuleObjects"), Variant(std::int32_t{2}));
  EXPECT_EQ(call(third.get(), "ModuleObjects"), Variant(std::int32_t{1}));
  EXPECT_EQ(loader.loaded_count(), 2u);

  third.reset();
  EXPECT_EQ(loader.free_unused_libraries(), 1) << "only the second module is unused";
  EXPECT_EQ(loader.loaded_count(), 1u);
  EXPECT_EQ(call(first.get(), "ModuleObjects"), Variant(std::int32_t{2}));
  first.reset();
  second.reset();
  EXPECT_EQ(loader.free_unused_libraries(), 1);
  EXPECT_EQ(update(kModule1, false), S_OK);
  EXPECT_EQ(update(kModule2, false), S_OK);
}

// CanUnloadNow answers S_FALSE while a factory is held and while a lock is on. The lock outlives
// the factory that set it and is lifted through a new factory. An unknown class id gives
// CLASS_E_CLASSNOTAVAILABLE.
TEST_F(ModuleTest, ALockedFactoryKeepsItsModuleLoaded) {
  ASSERT_EQ(update(kModule1, true), S_OK);
  ClassLoader loader;
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(loader.get_class_object(control_of(1), IClassFactory::iid, factory.put_void()), S_OK);
  ModuleLibrary* library = nullptr;
  ASSERT_EQ(loader.load_module(kModule1, &library, nullptr), S_OK);
  EXPECT_EQ(library->CanUnloadNow(), S_FALSE) << "a held factory";
  factory->LockServer(true);
  factory.reset();
  EXPECT_EQ(library->CanUnloadNow(), S_FALSE) << "a lock";
  ComPtr<IClassFactory> again;
  loader.get_class_object(control_of(1), IClassFactory::iid, again.put_void());
  again->LockServer(false);
  again.reset();
  EXPECT_EQ(library->CanUnloadNow(), S_OK);
  ComPtr<IUnknown> none;
  EXPECT_EQ(library->GetClassObject(sample_id(0x77, 1), IClassFactory::iid, none.put_void()),
            CLASS_E_CLASSNOTAVAILABLE);
  // A non-null outer pointer asks for aggregation, which the factory refuses with
  // CLASS_E_NOAGGREGATION.
  IUnknown* outer = reinterpret_cast<IUnknown*>(&loader);
  loader.get_class_object(control_of(1), IClassFactory::iid, again.put_void());
  EXPECT_EQ(again->CreateInstance(outer, IDispatch::iid, none.put_void()), CLASS_E_NOAGGREGATION);
  again.reset();
  EXPECT_EQ(update(kModule1, false), S_OK);
}

TEST_F(ModuleTest, AModuleExportsItsEntryPointsAndHidesEverythingElse) {
  // RTLD_LOCAL keeps the module's symbols out of the global namespace, so dlsym sees only what the
  // module exports: the five entry points, but none of the internal functions listed below by
  // their mangled names.
  void* handle = dlopen(kModule1.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  for (const char* entry : {kRegisterServerExport, kUnregisterServerExport, kGetClassObjectExport,
                            kCanUnloadNowExport, kModuleStartExport}) {
    EXPECT_NE(dlsym(handle, entry), nullptr) << entry;
  }
  for (const char* hidden :
       {"_ZN8platform3com11this_moduleEv", "_ZN8controls16control_template17module_definitionEv",
        "_ZN8platform8registry12RegOpenKeyExEPNS0_6HKEY__EPKcjjPS2_"}) {
    EXPECT_EQ(dlsym(handle, hidden), nullptr) << hidden;
  }
  dlclose(handle);
}

TEST_F(ModuleTest, TheStartHookMayRefuseTheLoad) {
  // With this switch the start hook refuses: load answers E_FAIL, leaves library null and explains
  // in message.
  setenv("SAMPLE_CONTROL_REFUSE", "1", 1);
  std::unique_ptr<ModuleLibrary> library;
  std::string message;
  EXPECT_EQ(ModuleLibrary::load(kModule1, &library, &message), E_FAIL);
  EXPECT_EQ(library, nullptr);
  EXPECT_NE(message.find("refused to load"), std::string::npos) << message;
}

// The exit mark file appears only once library is destroyed and the module unloaded at the end of
// the inner block.
TEST_F(ModuleTest, TheModulesEndRunsWhenItIsUnloaded) {
  const std::string mark = sandbox_->directory() + "/exit-mark";
  setenv("SAMPLE_CONTROL_EXIT_MARK", mark.c_str(), 1);
  {
    std::unique_ptr<ModuleLibrary> library;
    ASSERT_EQ(ModuleLibrary::load(kModule2, &library, nullptr), S_OK);
    EXPECT_FALSE(std::filesystem::exists(mark));
  }
  unsetenv("SAMPLE_CONTROL_EXIT_MARK");
  EXPECT_TRUE(std::filesystem::exists(mark));
}

// With RTLD_NOLOAD, dlopen returns a handle only for a module already loaded and never loads one;
// dlclose gives back the reference that call added.
bool is_loaded(const std::string& path) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

// Registration leaves the module unloaded. LoadRegTypeLib opens the module file, and a type info
// taken from the library keeps it open after the library is released; the file closes when info
// goes at the end of the block. An unknown GUID answers TYPE_E_ELEMENTNOTFOUND.
TEST_F(ModuleTest, AnotherModulesTypeLibraryKeepsItsFileOpenOnlyWhileItIsUsed) {
  ASSERT_EQ(update(kModule2, true), S_OK);
  ASSERT_FALSE(is_loaded(kModule2));
  {
    ComPtr<ITypeLib> library;
    ASSERT_EQ(LoadRegTypeLib(library_of(2), 1, 0, 0x0409, library.put()), S_OK);
    EXPECT_TRUE(is_loaded(kModule2));
    EXPECT_EQ(library->Description().name, "SampleLib");
    ComPtr<ITypeInfo> info;
    ASSERT_EQ(library->GetTypeInfoOfGuid(dispatch_of(2), info.put()), S_OK);
    EXPECT_EQ(library->GetTypeInfoOfGuid(sample_id(0x77, 2), info.put()), TYPE_E_ELEMENTNOTFOUND);
    ASSERT_EQ(library->GetTypeInfoOfGuid(dispatch_of(2), info.put()), S_OK);
    library.reset();
    EXPECT_TRUE(is_loaded(kModule2)) << "its type information is still in use";
    EXPECT_EQ(info->Description().name, "_DSample");
  }
  EXPECT_FALSE(is_loaded(kModule2)) << "closed once nothing of it is used";
  EXPECT_EQ(update(kModule2, false), S_OK);
}

// Trace: with the refuse switch set, the type library still loads because it runs no start hook,
// but create_instance runs the hook and gets E_FAIL. After the control is created and released,
// free_unused_libraries unloads nothing while the type library is held. Once it is released the
// loader still holds the module, and the next call unloads it, which runs the module's end and
// writes the mark.
TEST_F(ModuleTest, TheStartHookRunsWhenAClassIsUsedBesideTheTypeLibraryAndTheEndWhenAllIsDone) {
  ASSERT_EQ(update(kModule2, true), S_OK);
  const std::string mark = sandbox_->directory() + "/exit-mark-2";
  setenv("SAMPLE_CONTROL_EXIT_MARK", mark.c_str(), 1);
  setenv("SAMPLE_CONTROL_REFUSE", "1", 1);
  ComPtr<ITypeLib> library;
  ASSERT_EQ(LoadRegTypeLib(library_of(2), 1, 0, 0x0409, library.put()), S_OK)
      << "the type library alone needs no start";
  ClassLoader loader;
  ComPtr<IDispatch> control;
  EXPECT_EQ(loader.create_instance(control_of(2), IDispatch::iid, control.put_void()), E_FAIL)
      << "a class is more than the type library: the start hook runs and refuses";
  unsetenv("SAMPLE_CONTROL_REFUSE");
  ASSERT_EQ(loader.create_instance(control_of(2), IDispatch::iid, control.put_void()), S_OK);
  control.reset();
  EXPECT_EQ(loader.free_unused_libraries(), 0) << "the type library is an object of the module";
  library.reset();
  EXPECT_TRUE(is_loaded(kModule2)) << "the loader still holds it";
  EXPECT_EQ(loader.free_unused_libraries(), 1);
  EXPECT_TRUE(std::filesystem::exists(mark)) << "the module's end ran when it was unloaded";
  EXPECT_FALSE(is_loaded(kModule2));
  unsetenv("SAMPLE_CONTROL_EXIT_MARK");
  EXPECT_EQ(update(kModule2, false), S_OK);
}

// Drives a control from a module as a container would: advised sinks hear the Ring method's Dial
// event, its type info describes _DSample, and GetPages lists the two pages in order. The second
// page, given the control, shows Count's value 3 in dialog item 20. Typing 8 and applying sets
// Count, after which Total reads 16 and the control notifies "changed 2".
TEST_F(ModuleTest, AControlFromAModuleNotifiesDescribesItselfAndOffersTwoPages) {
  ASSERT_EQ(update(kModule1, true), S_OK);
  ClassLoader loader;
  ComPtr<IDispatch> control;
  ASSERT_EQ(loader.create_instance(control_of(1), IDispatch::iid, control.put_void()), S_OK);
  test_support::RecordingSink sink;
  std::uint32_t cookie = 0, event_cookie = 0;
  auto points = control.query<IConnectionPoints>();
  points->Advise(IPropertyNotifySink::iid, static_cast<IPropertyNotifySink*>(&sink), &cookie);
  points->Advise(IEventSink::iid, static_cast<IPropertyNotifySink*>(&sink), &event_cookie);
  control.query<IPersistPropertyBag>()->InitNew();
  call(control.get(), "Ring");
  EXPECT_EQ(sink.received, (std::vector<std::string>{"event Dial"}));

  ComPtr<ITypeInfo> info;
  ASSERT_EQ(control->GetTypeInfo(0, 0x0409, info.put()), S_OK);
  EXPECT_EQ(info->Description().name, "_DSample");

  std::vector<Guid> pages;
  control.query<ISpecifyPropertyPages>()->GetPages(&pages);
  ASSERT_EQ(pages, (std::vector<Guid>{first_page_of(1), second_page_of(1)}));
  ComPtr<IPropertyPage> page;
  ASSERT_EQ(loader.create_instance(pages[1], IPropertyPage::iid, page.put_void()), S_OK);
  IDispatch* objects[] = {control.get()};
  page->SetObjects(objects);
  ASSERT_EQ(page->Activate(nullptr), S_OK);
  DialogModel* dialog = nullptr;
  page->GetDialog(&dialog);
  EXPECT_EQ(dialog->text(20), "3") << "bound as \"count\", found as Count";
  dialog->user_type(20, "8");
  ASSERT_EQ(page->Apply(nullptr), S_OK);
  Variant total;
  DispId id = 0;
  control->GetIDsOfNames("Total", &id);
  control->Invoke(id, InvokeKind::property_get, {}, &total);
  EXPECT_EQ(total, Variant(std::int32_t{16}));
  EXPECT_EQ(sink.received.back(), "changed 2");
  page.reset();
  points->Unadvise(cookie);
  points->Unadvise(event_cookie);
  control.reset();
  EXPECT_EQ(update(kModule1, false), S_OK);
}

}  // namespace
}  // namespace platform::com
