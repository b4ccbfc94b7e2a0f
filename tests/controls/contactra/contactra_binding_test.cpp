// The binding to the engine library: finding it through the registry, the module's refusal to
// load without it, each control's load, lookup, initialisation and release, each control's own
// button records and the Dial and Mail events, also when a handler releases the control.
#include <memory>

#include "controls/contactra/contactra_ids.h"
#include "controls/contactra/contactra_module.h"
#include "platform/com/loader.h"
#include "platform/com/registration.h"
#include "tests/controls/contactra/contactra_fixture.h"

namespace controls::contactra {
namespace {

namespace com = platform::com;
namespace reg = platform::registry;
using Lines = std::vector<std::string>;

// The events a sink heard, without the change notifications.
Lines events(const test_support::RecordingSink& sink) {
  // Keeps only lines beginning with "event ", dropping the property change lines.
  Lines heard;
  for (const std::string& line : sink.received) {
    if (line.rfind("event ", 0) == 0) heard.push_back(line);
  }
  return heard;
}

void delete_engine_key() {
  // Removing the key makes the control fall back to the default library name.
  reg::RegDeleteTree(reg::HKEY_LOCAL_MACHINE, kEngineKeyPath);
}

TEST_F(ContactraTest, TheEnginesPathIsTheRegistryValueElseTheDefaultName) {
  EXPECT_EQ(GetEngineLibraryPath(), kStandinEngine);
  set_engine_location("/opt/engines/other.so");
  EXPECT_EQ(GetEngineLibraryPath(), "/opt/engines/other.so");
  delete_engine_key();
  // With no key the default name is used.
  EXPECT_EQ(GetEngineLibraryPath(), "QUORLIN70.DLL");
}

TEST_F(ContactraTest, AValueThatIsNoStringOrTooLongForTheBufferLeavesTheDefaultName) {
  reg::HKEY key = nullptr;
  ASSERT_EQ(
      reg::RegOpenKeyEx(reg::HKEY_LOCAL_MACHINE, kEngineKeyPath, 0, reg::KEY_ALL_ACCESS, &key),
      reg::ERROR_SUCCESS);
  const reg::DWORD number = 0x41414141;
  // A number stored under the value's name is not used as a path.
  reg::RegSetValueEx(key, "File Location", 0, reg::REG_DWORD,
                     reinterpret_cast<const reg::BYTE*>(&number), sizeof number);
  EXPECT_EQ(GetEngineLibraryPath(), "QUORLIN70.DLL");
  for (std::size_t length : {259u, 260u}) {
    const std::string path(length, 'p');  // with its zero: 260 bytes fit, 261 do not
    reg::RegSetValueEx(key, "File Location", 0, reg::REG_SZ,
                       reinterpret_cast<const reg::BYTE*>(path.c_str()),
                       static_cast<reg::DWORD>(length + 1));
    // 259 characters and their terminating zero fill the 260-byte buffer exactly; one more
    // character makes the value too long and the default name is used.
    EXPECT_EQ(GetEngineLibraryPath(), length == 259 ? path : "QUORLIN70.DLL") << length;
  }
  reg::RegCloseKey(key);
}

// What a refusal says of where the engine's name came from, for each way the value can be.
TEST_F(ContactraTest, TheLocationSaysWhereTheEnginesNameCameFrom) {
  // The full name of the registry value that the location messages quote.
  const std::string value =
      "\"File Location\" in HKEY_LOCAL_MACHINE\\" + std::string(kEngineKeyPath);
  const std::string by_default = "the default name, found through the library search path, as ";
  reg::HKEY key = nullptr;
  ASSERT_EQ(
      reg::RegOpenKeyEx(reg::HKEY_LOCAL_MACHINE, kEngineKeyPath, 0, reg::KEY_ALL_ACCESS, &key),
      reg::ERROR_SUCCESS);
  const std::string too_long(260, 'p');
  const reg::DWORD number = 7;
  struct Case {
    reg::DWORD type;
    std::string bytes;  // stored as they are, no closing zero added
    std::string source;
  };
  // Each case stores raw bytes under the value name and checks which source FindEngineLibrary
  // reports; a REG_SZ of 260 characters is too long whether or not its zero is stored, and zero
  // bytes count as empty.
  for (const Case& c : {
           Case{reg::REG_SZ, std::string(kStandinEngine) + '\0', "named by " + value},
           Case{reg::REG_NONE, std::string(kStandinEngine) + '\0',
                by_default + value + " is of type none (REG_NONE), not text (REG_SZ)"},
           Case{reg::REG_DWORD, std::string(reinterpret_cast<const char*>(&number), sizeof number),
                by_default + value + " is of type number (REG_DWORD), not text (REG_SZ)"},
           Case{reg::REG_SZ, too_long + '\0', by_default + value + " is longer than 259 bytes"},
           Case{reg::REG_SZ, too_long, by_default + value + " is longer than 259 bytes"},
           Case{reg::REG_SZ, "", by_default + value + " is empty"},
       }) {
    reg::RegSetValueEx(key, "File Location", 0, c.type,
                       reinterpret_cast<const reg::BYTE*>(c.bytes.data()),
                       static_cast<reg::DWORD>(c.bytes.size()));
    const EngineLibraryLocation location = FindEngineLibrary();
    EXPECT_EQ(location.source, c.source) << c.bytes.size() << " bytes of type " << c.type;
    // Only a value that names the engine yields its path; every other case falls back to the
    // default name.
    EXPECT_EQ(location.path, c.source.rfind("named", 0) == 0 ? kStandinEngine : "QUORLIN70.DLL");
  }
  reg::RegDeleteValue(key, "File Location");
  EXPECT_EQ(FindEngineLibrary().source, by_default + "there is no " + value);
  reg::RegCloseKey(key);
  delete_engine_key();
  // Deleting the value and deleting the whole key give the same message.
  EXPECT_EQ(FindEngineLibrary().source, by_default + "there is no " + value);
}

TEST_F(ContactraTest, AStringStoredWithoutItsClosingZeroIsUsedWhenItFitsTheBuffer) {
  reg::HKEY key = nullptr;
  ASSERT_EQ(
      reg::RegOpenKeyEx(reg::HKEY_LOCAL_MACHINE, kEngineKeyPath, 0, reg::KEY_ALL_ACCESS, &key),
      reg::ERROR_SUCCESS);
  // The stored size leaves out the terminating zero, so the reader must add one itself.
  const auto store_unterminated = [key](const std::string& text) {
    reg::RegSetValueEx(key, "File Location", 0, reg::REG_SZ,
                       reinterpret_cast<const reg::BYTE*>(text.data()),
                       static_cast<reg::DWORD>(text.size()));
  };
  store_unterminated(kStandinEngine);
  EXPECT_EQ(GetEngineLibraryPath(), kStandinEngine);
  auto control = create_control();
  // The path read from the unterminated value is the library that gets loaded.
  EXPECT_TRUE(control->engine_ready()) << "the engine the registry names is the one loaded";
  control.reset();
  for (std::size_t length : {259u, 260u}) {
    // Without a stored zero, a 259-byte value still leaves a byte for one in the 260-byte buffer,
    // but a 260-byte value does not.
    const std::string path(length, 'p');  // 259 bytes leave room for the zero, 260 do not
    store_unterminated(path);
    EXPECT_EQ(GetEngineLibraryPath(), length == 259 ? path : "QUORLIN70.DLL") << length;
  }
  store_unterminated("");
  EXPECT_EQ(GetEngineLibraryPath(), "QUORLIN70.DLL") << "a value without a byte names nothing";
  reg::RegCloseKey(key);
}

// A ready control initialises the engine and fetches the book list at construction, with the first
// book current.
TEST_F(ContactraTest, AReadyControlInitialisesTheEngineAndSelectsTheFirstBook) {
  control_.reset();
  engine_calls();
  control_ = create_control();
  EXPECT_TRUE(control_->engine_ready());
  EXPECT_EQ(engine_calls(), (Lines{"ABInitialize", "ABGetAddrBooks"}));
  EXPECT_EQ(get("AddressBookCount"), com::Variant(std::int32_t{3}));
  EXPECT_EQ(get("CurrentAddressBookIndex"), com::Variant(std::int32_t{1}));
  EXPECT_EQ(get("AddressBookName"), com::Variant("Personal Address Book"));
  // 101 is the first listed book's data, the same value the dialog request shows.
  EXPECT_EQ(control_->current_book().dwData1, 101u);
  EXPECT_STREQ(control_->current_book().pszName, "Personal Address Book");
}

// A way for the engine not to become ready, with the calls construction is expected to make.
struct NotReadyCase {
  const char* what;
  bool engine_key;
  bool partial_engine;
  const char* failing;
  Lines calls_at_construction;
};

// In each case the control keeps its own properties and clamps its indices, while every
// engine-backed method returns false or empty and the destructor calls nothing.
TEST_F(ContactraTest, AControlWithoutAReadyEngineKeepsItsPropertiesAndFailsQuietly) {
  const NotReadyCase cases[] = {
      {"no key: the default name, which nothing answers", false, false, nullptr, {}},
      {"an engine that lacks ABFreeABIdentArray", true, true, nullptr, {}},
      {"ABInitialize answers 0", true, false, "ABInitialize", {"ABInitialize"}},
  };
  for (const NotReadyCase& c : cases) {
    control_.reset();
    engine_calls();
    // Each case starts without a key, so the earlier case's location cannot carry over.
    delete_engine_key();
    if (c.engine_key) set_engine_location(c.partial_engine ? kPartialEngine : kStandinEngine);
    if (c.failing) setenv("ADDRESSBOOK_STANDIN_FAIL", c.failing, 1);
    control_ = create_control();
    // The switch only matters while the engine initialises, so it is cleared straight after
    // construction.
    unsetenv("ADDRESSBOOK_STANDIN_FAIL");
    EXPECT_FALSE(control_->engine_ready()) << c.what;
    EXPECT_EQ(engine_calls(), c.calls_at_construction) << c.what;
    EXPECT_EQ(get("AddressBookCount"), com::Variant(std::int32_t{0})) << c.what;
    EXPECT_EQ(get("CurrentAddressBookIndex"), com::Variant(std::int32_t{0})) << c.what;

    EXPECT_EQ(put("DialogCaption", com::Variant("Still mine")), com::S_OK) << c.what;
    EXPECT_EQ(get("DialogCaption"), com::Variant("Still mine")) << c.what;
    EXPECT_EQ(call("Execute"), com::Variant(false)) << c.what;
    EXPECT_EQ(control_->request().dwResult, 0u);
    EXPECT_EQ(call("OpenDatabase"), com::Variant(false)) << c.what;
    EXPECT_EQ(call("CloseDatabase"), com::Variant()) << c.what;
    EXPECT_EQ(text_field(51), "") << c.what;
    EXPECT_EQ(long_field(55), 0) << c.what;
    EXPECT_FALSE(bool_field(3)) << c.what;
    EXPECT_EQ(put("CurrentAddressBookIndex", com::Variant(std::int32_t{-4})), com::S_OK);
    // -4 is raised to 1 with nothing behind it, and 2 is above a count of 0 and becomes 0.
    EXPECT_EQ(get("CurrentAddressBookIndex"), com::Variant(std::int32_t{1})) << "clamped only";
    EXPECT_EQ(put("CurrentAddressBookIndex", com::Variant(std::int32_t{2})), com::S_OK);
    EXPECT_EQ(get("CurrentAddressBookIndex"), com::Variant(std::int32_t{0})) << "no book listed";
    control_.reset();
    EXPECT_EQ(engine_calls(), Lines{}) << "the destructor calls nothing: " << c.what;
  }
}

struct TeardownCase {
  const char* what;
  const char* method;  // what the control did last
  Lines calls;         // what its destructor then calls
};

// Whatever the last method left open, destruction gives back the reply or the open book and then
// the book list, and only after that deinitialises the engine.
TEST_F(ContactraTest, ADestroyedControlGivesEverythingBackBeforeItDeinitialisesTheEngine) {
  const TeardownCase cases[] = {
      {"a reply and the book list",
       "Execute",
       {"ABFreeFullReply", "ABFreeABIdentArray", "ABDeinitialize"}},
      {"an open book and the book list",
       "OpenDatabase",
       {"ABGetRowClose", "ABFreeABAccess", "ABFreeABIdentArray", "ABDeinitialize"}},
      {"the book list alone", "CloseDatabase", {"ABFreeABIdentArray", "ABDeinitialize"}},
  };
  for (const TeardownCase& c : cases) {
    control_ = create_control();
    call(c.method);
    engine_calls();
    control_.reset();
    EXPECT_EQ(engine_calls(), c.calls) << c.what;
    const ABStandinCounts counts = engine_watch_.counts();
    EXPECT_EQ(counts.uninitialised_calls, engine_watch_.at_start().uninitialised_calls)
        << "nothing is called once the engine is deinitialised: " << c.what;
    // The engine is left holding no book list, reply or open book.
    EXPECT_EQ(counts.book_lists + counts.replies + counts.open_books, 0) << c.what;
  }
}

// A control with a sink of its own.
struct Hosted {
  // Declared before the control, so it is destroyed after it.
  test_support::RecordingSink sink;  // outlives the control
  platform::com::ComPtr<CContactraCtrl> control;
};

// The Dial button caption and dismiss flag of the request the last dialog received.
std::string last_dial_button(const std::string& request_log) {
  // The dial field is the text after the six characters of "\tdial=" up to the next tab; with no
  // request line the result is empty.
  std::ifstream log(request_log);
  std::string line, dial;
  while (std::getline(log, line)) {
    if (line.rfind("version=", 0) == 0) dial = line.substr(line.find("\tdial=") + 6);
  }
  return dial.substr(0, dial.find('\t'));
}

struct PressStep {
  // Which control is released or runs a dialog.
  bool release;  // else a dialog of the control, with Dial and Mail pressed
  int control;
};

struct PressCase {
  const char* what;
  int controls;
  std::vector<PressStep> steps;
};

// Whichever controls have been released, a dialog's presses fire events only on the control that
// ran it, and its request carries that control's own dial caption and dismiss flag.
TEST_F(ContactraTest, APressFiresOnTheControlWhoseDialogItIsWhateverOtherControlsDo) {
  const std::string request_log = sandbox_.directory() + "/requests.log";
  setenv("ADDRESSBOOK_STANDIN_REQUEST_LOG", request_log.c_str(), 1);
  setenv("ADDRESSBOOK_STANDIN_DIALOG", "press=dial,mail", 1);
  // Drops the fixture's control so that only the hosted controls exist.
  control_.reset();
  const PressCase cases[] = {
      {"two controls, the first released first",
       2,
       {{false, 0}, {false, 1}, {true, 0}, {false, 1}}},
      {"two controls, the second released first",
       2,
       {{false, 1}, {false, 0}, {true, 1}, {false, 0}}},
      {"three controls, released from the middle",
       3,
       {{false, 0},
        {false, 1},
        {false, 2},
        {true, 1},
        {false, 0},
        {false, 2},
        {true, 0},
        {false, 2}}},
      {"three controls, the last made released first",
       3,
       {{true, 2}, {false, 0}, {false, 1}, {true, 0}, {false, 1}}},
  };
  for (const PressCase& c : cases) {
    std::vector<std::unique_ptr<Hosted>> hosted;
    for (int i = 0; i < c.controls; ++i) {
      hosted.push_back(std::make_unique<Hosted>());
      Hosted& h = *hosted.back();
      h.control = create_control(&h.sink);
      // Only the first control's Dial button leaves its dialog open for the Mail press.
      ASSERT_EQ(put_on(*h.control, "DismissOnDial", com::Variant(i != 0)), com::S_OK);
      ASSERT_EQ(put_on(*h.control, "DialButtonText", com::Variant("Dial " + std::to_string(i))),
                com::S_OK);
    }
    for (const PressStep& step : c.steps) {
      const std::string at = std::string(c.what) + ", control " + std::to_string(step.control);
      if (step.release) {
        hosted[step.control]->control.reset();
        continue;
      }
      // All sinks are cleared so that any event reaching a control other than the one running the
      // dialog shows up.
      for (auto& h : hosted) h->sink.received.clear();
      EXPECT_EQ(call_on(*hosted[step.control]->control, "Execute"), com::Variant(true)) << at;
      for (int i = 0; i < c.controls; ++i) {
        const Lines expected = i != step.control ? Lines{}
                               : i == 0          ? Lines{"event Dial", "event Mail"}
                                                 : Lines{"event Dial"};
        EXPECT_EQ(events(hosted[i]->sink), expected) << at << ", heard by " << i;
      }
      EXPECT_EQ(last_dial_button(request_log), "Dial " + std::to_string(step.control) +
                                                   (step.control == 0 ? "|0" : "|1") + "|callback")
          << at;
    }
  }
}

// A handler drops the container's last reference during the dialog; the dialog runs on, Execute
// returns true, and the teardown happens only after Execute has fetched the book list again.
TEST_F(ContactraTest, AHandlerThatReleasesTheControlDuringTheDialogLeavesItAliveUntilExecuteEnds) {
  setenv("ADDRESSBOOK_STANDIN_DIALOG", "press=dial,mail;choose=2", 1);
  for (const char* releasing_event : {"Dial", "Mail"}) {
    for (bool through_dispatch : {true, false}) {
      const std::string what =
          std::string(releasing_event) + (through_dispatch ? " through dispatch" : " directly");
      control_ = create_control();
      ASSERT_EQ(put("DismissOnDial", com::Variant(false)), com::S_OK);
      Lines heard;
      EventHandler handler([&](std::string_view event) {
        heard.emplace_back(event);
        if (event == releasing_event) control_.reset();  // the container's last reference
      });
      listen(*control_, handler);
      // A raw pointer is kept because control_ is reset while Execute is still running.
      CContactraCtrl* control = control_.get();
      engine_calls();
      const bool executed =
          through_dispatch ? call_on(*control, "Execute").boolean() : control->Execute();
      EXPECT_TRUE(executed) << what;
      EXPECT_FALSE(control_);
      EXPECT_EQ(heard, (Lines{"Dial", "Mail"})) << "the dialog went on: " << what;
      // The teardown ran after the dialog and the rest of Execute, the reply given back with it.
      EXPECT_EQ(engine_calls(),
                (Lines{"ABInvokeAddressBook", "ABFreeABIdentArray", "ABGetAddrBooks",
                       "ABFreeFullReply", "ABFreeABIdentArray", "ABDeinitialize"}))
          << what;
    }
  }
}

TEST_F(ContactraTest, EachPressFiresItsEventAtOnceWhileTheDialogIsOpen) {
  // Events fire in press order, once per press, including two Dial presses in a row.
  setenv("ADDRESSBOOK_STANDIN_DIALOG", "press=mail,dial,dial", 1);
  recreate();
  ASSERT_EQ(put("DismissOnDial", com::Variant(false)), com::S_OK);
  ASSERT_EQ(put("DismissOnMail", com::Variant(false)), com::S_OK);
  sink_.received.clear();
  EXPECT_EQ(call("Execute"), com::Variant(true));
  EXPECT_EQ(events(sink_), (Lines{"event Mail", "event Dial", "event Dial"}));

  ASSERT_EQ(put("DismissOnMail", com::Variant(true)), com::S_OK);
  sink_.received.clear();
  EXPECT_EQ(call("Execute"), com::Variant(true));
  EXPECT_EQ(events(sink_), (Lines{"event Mail"})) << "a dismissing press ends the dialog";
}

TEST_F(ContactraTest, DestroyingAControlReleasesItsOwnLoadWhenAnotherLoadedAnotherFile) {
  // A loads the engine that lacks an entry point; then the registry names the full engine and B
  // loads that. Releasing the shared handle when A goes would unload B's engine under it.
  set_engine_location(kPartialEngine);
  // This control's engine is not ready, but the library stays loaded for as long as the control
  // lives.
  auto first = create_control();
  EXPECT_FALSE(first->engine_ready());
  set_engine_location(kStandinEngine);
  auto second = create_control();
  ASSERT_TRUE(second->engine_ready());
  first.reset();
  control_.reset();
  // After both other controls are gone, the second control's engine still opens and reads a book
  // and runs a dialog.
  EXPECT_EQ(call_on(*second, "OpenDatabase"), com::Variant(true));
  ASSERT_EQ(put_on(*second, "CurrentAddressIndex", com::Variant(std::int32_t{2})), com::S_OK);
  EXPECT_EQ(call_on(*second, "GetStringFieldData", {com::Variant(std::int32_t{51})}),
            com::Variant("Bruno Castell"));
  EXPECT_EQ(call_on(*second, "Execute"), com::Variant(true));
}

// Whether the library file is loaded in this process, without loading it.
bool library_loaded(const std::string& path) {
  // RTLD_NOLOAD returns a handle only if the file is already loaded, and that handle adds a
  // reference, so it is closed at once.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

TEST_F(ContactraTest, AControlWhoseEngineNeverBecameReadyStillReleasesItsLoad) {
  ASSERT_FALSE(library_loaded(kPartialEngine));
  set_engine_location(kPartialEngine);
  auto not_ready = create_control();
  ASSERT_FALSE(not_ready->engine_ready());
  EXPECT_TRUE(library_loaded(kPartialEngine)) << "kept loaded while the control lives";
  not_ready.reset();
  // Destroying the control unloads the library, although its engine never became ready.
  EXPECT_FALSE(library_loaded(kPartialEngine));
}

// ---- The module file ---------------------------------------------------------------------------

TEST_F(ContactraTest, TheModuleObjectsStartLoadsTheEngineOnlyToProveItCan) {
  engine_calls();
  // InitInstance loads the engine library and frees it again without calling any entry point.
  EXPECT_TRUE(contactra_module().InitInstance());
  EXPECT_EQ(engine_calls(), Lines{}) << "loaded and freed, no entry point called";
  set_engine_location(sandbox_.directory() + "/missing-engine.so");
  // A registry path to a missing file fails without falling back to the default name.
  EXPECT_FALSE(contactra_module().InitInstance()) << "no fallback to the default name";
  delete_engine_key();
  EXPECT_FALSE(contactra_module().InitInstance()) << "nothing answers the default name here";
}

TEST_F(ContactraTest, TheModuleRefusesToLoadWhenTheEngineDoesNotLoad) {
  std::unique_ptr<com::ModuleLibrary> library;
  std::string message;
  set_engine_location(sandbox_.directory() + "/missing-engine.so");
  // A module whose engine cannot be loaded fails to load, and its message explains why.
  EXPECT_TRUE(com::failed(com::ModuleLibrary::load(CONTACTRA_MODULE, &library, &message)));
  EXPECT_EQ(library, nullptr);
  EXPECT_NE(message.find("refused to load"), std::string::npos) << message;

  set_engine_location(kStandinEngine);
  ASSERT_EQ(com::ModuleLibrary::load(CONTACTRA_MODULE, &library, &message), com::S_OK) << message;
  EXPECT_EQ(library->RegisterServer(), com::S_OK);
  // Registration records the loaded module's own path as the class's in-process server.
  EXPECT_EQ(test_support::read_text(reg::HKEY_CLASSES_ROOT,
                                    com::class_key(CLSID_ContactraCtrl) + "\\InprocServer32", ""),
            library->path());
  EXPECT_EQ(library->UnregisterServer(), com::S_OK);
}

}  // namespace
}  // namespace controls::contactra
