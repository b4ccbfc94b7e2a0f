// The binding to the engine library: finding it through the registry, the module's refusal to
// load without it, each control's load, lookup, initialisation and release, the shared button
// records and the Dial and Mail events.
#include <memory>

#include "controls/addressbook/contactra_ids.h"
#include "controls/addressbook/contactra_module.h"
#include "platform/com/loader.h"
#include "platform/com/registration.h"
#include "tests/contactra/contactra_fixture.h"

namespace controls::contactra {
namespace {

namespace com = platform::com;
namespace reg = platform::registry;
using Lines = std::vector<std::string>;

// The events a sink heard, without the change notifications.
Lines events(const test_support::RecordingSink& sink) {
  Lines heard;
  for (const std::string& line : sink.received) {
    // rfind from position 0 is a prefix test. Lines beginning "event " are kept in order, and the
    // property change notifications are dropped.
    if (line.rfind("event ", 0) == 0) heard.push_back(line);
  }
  return heard;
}

void delete_engine_key() {
  // Removes the whole key, so the next lookup finds no "File Location" value at all and falls back
  // to the default name.
  reg::RegDeleteTree(reg::HKEY_LOCAL_MACHINE, kEngineKeyPath);
}

TEST_F(ContactraTest, TheEnginesPathIsTheRegistryValueElseTheDefaultName) {
  EXPECT_EQ(GetEngineLibraryPath(), kStandinEngine);
  set_engine_location("/opt/engines/other.so");
  EXPECT_EQ(GetEngineLibraryPath(), "/opt/engines/other.so");
  delete_engine_key();
  EXPECT_EQ(GetEngineLibraryPath(), "QUORLIN70.DLL");
}

TEST_F(ContactraTest, AValueThatIsNoStringOrTooLongForTheBufferLeavesTheDefaultName) {
  reg::HKEY key = nullptr;
  ASSERT_EQ(
      reg::RegOpenKeyEx(reg::HKEY_LOCAL_MACHINE, kEngineKeyPath, 0, reg::KEY_ALL_ACCESS, &key),
      reg::ERROR_SUCCESS);
  // The value under the expected name is a DWORD, not a string, so the lookup ignores it.
  const reg::DWORD number = 0x41414141;
  reg::RegSetValueEx(key, "File Location", 0, reg::REG_DWORD,
                     reinterpret_cast<const reg::BYTE*>(&number), sizeof number);
  EXPECT_EQ(GetEngineLibraryPath(), "QUORLIN70.DLL");
  for (std::size_t length : {259u, 260u}) {
    const std::string path(length, 'p');  // with its zero: 260 bytes fit, 261 do not
    reg::RegSetValueEx(key, "File Location", 0, reg::REG_SZ,
                       reinterpret_cast<const reg::BYTE*>(path.c_str()),
                       static_cast<reg::DWORD>(length + 1));
    // A string that is too long is not cut to fit: the whole default name comes back instead.
    EXPECT_EQ(GetEngineLibraryPath(), length == 259 ? path : "QUORLIN70.DLL") << length;
  }
  reg::RegCloseKey(key);
}

TEST_F(ContactraTest, AStringStoredWithoutItsClosingZeroIsUsedWhenItFitsTheBuffer) {
  reg::HKEY key = nullptr;
  ASSERT_EQ(
      reg::RegOpenKeyEx(reg::HKEY_LOCAL_MACHINE, kEngineKeyPath, 0, reg::KEY_ALL_ACCESS, &key),
      reg::ERROR_SUCCESS);
  // Stores exactly the characters with no closing zero, so the reader has to find room to add one
  // itself.
  const auto store_unterminated = [key](const std::string& text) {
    reg::RegSetValueEx(key, "File Location", 0, reg::REG_SZ,
                       reinterpret_cast<const reg::BYTE*>(text.data()),
                       static_cast<reg::DWORD>(text.size()));
  };
  store_unterminated(kStandinEngine);
  EXPECT_EQ(GetEngineLibraryPath(), kStandinEngine);
  auto control = create_control();
  EXPECT_TRUE(control->engine_ready()) << "the engine the registry names is the one loaded";
  control.reset();
  for (std::size_t length : {259u, 260u}) {
    const std::string path(length, 'p');  // 259 bytes leave room for the zero, 260 do not
    store_unterminated(path);
    EXPECT_EQ(GetEngineLibraryPath(), length == 259 ? path : "QUORLIN70.DLL") << length;
  }
  // The stored value is zero bytes long.
  store_unterminated("");
  EXPECT_EQ(GetEngineLibraryPath(), "QUORLIN70.DLL") << "a value without a byte names nothing";
  reg::RegCloseKey(key);
}

TEST_F(ContactraTest, AReadyControlInitialisesTheEngineAndSelectsTheFirstBook) {
  // Dropping the fixture's control and draining the log first means the next engine_calls sees
  // only what this construction called.
  control_.reset();
  engine_calls();
  control_ = create_control();
  EXPECT_TRUE(control_->engine_ready());
  // Construction makes exactly two calls, initialise and then fetch the book list, and the first
  // of the three books is selected as index 1 with data value 101.
  EXPECT_EQ(engine_calls(), (Lines{"ABInitialize", "ABGetAddrBooks"}));
  EXPECT_EQ(get("AddressBookCount"), com::Variant(std::int32_t{3}));
  EXPECT_EQ(get("CurrentAddressBookIndex"), com::Variant(std::int32_t{1}));
  EXPECT_EQ(get("AddressBookName"), com::Variant("Personal Address Book"));
  EXPECT_EQ(control_->current_book().dwData1, 101u);
  EXPECT_STREQ(control_->current_book().pszName, "Personal Address Book");
}

struct NotReadyCase {
  const char* what;
  bool engine_key;
  bool partial_engine;
  const char* failing;
  Lines calls_at_construction;
};

TEST_F(ContactraTest, AControlWithoutAReadyEngineKeepsItsPropertiesAndFailsQuietly) {
  const NotReadyCase cases[] = {
      {"no key: the default name, which nothing answers", false, false, nullptr, {}},
      {"an engine that lacks ABFreeABIdentArray", true, true, nullptr, {}},
      {"ABInitialize answers 0", true, false, "ABInitialize", {"ABInitialize"}},
  };
  for (const NotReadyCase& c : cases) {
    control_.reset();
    engine_calls();
    delete_engine_key();
    if (c.engine_key) set_engine_location(c.partial_engine ? kPartialEngine : kStandinEngine);
    // The switch is set only around create_control and unset straight after, so the next case
    // starts without it.
    if (c.failing) setenv("ADDRESSBOOK_STANDIN_FAIL", c.failing, 1);
    control_ = create_control();
    unsetenv("ADDRESSBOOK_STANDIN_FAIL");
    EXPECT_FALSE(control_->engine_ready()) << c.what;
    // With no key, or with the partial engine, no entry point runs at all. Only the forced
    // ABInitialize failure logs its one call.
    EXPECT_EQ(engine_calls(), c.calls_at_construction) << c.what;
    EXPECT_EQ(get("AddressBookCount"), com::Variant(std::int32_t{0})) << c.what;
    EXPECT_EQ(get("CurrentAddressBookIndex"), com::Variant(std::int32_t{0})) << c.what;

    // Properties stored in the control still work. Every method that needs the engine returns its
    // empty value instead of failing.
    EXPECT_EQ(put("DialogCaption", com::Variant("Still mine")), com::S_OK) << c.what;
    EXPECT_EQ(get("DialogCaption"), com::Variant("Still mine")) << c.what;
    EXPECT_EQ(call("Execute"), com::Variant(false)) << c.what;
    EXPECT_EQ(control_->request().dwResult, 0u);
    EXPECT_EQ(call("OpenDatabase"), com::Variant(false)) << c.what;
    EXPECT_EQ(call("CloseDatabase"), com::Variant()) << c.what;
    EXPECT_EQ(text_field(51), "") << c.what;
    EXPECT_EQ(long_field(55), 0) << c.what;
    EXPECT_FALSE(bool_field(3)) << c.what;
    // -4 comes back as 1, so it is clamped rather than refused. A value of 2 then reads back as 0,
    // because no book was listed.
    EXPECT_EQ(put("CurrentAddressBookIndex", com::Variant(std::int32_t{-4})), com::S_OK);
    EXPECT_EQ(get("CurrentAddressBookIndex"), com::Variant(std::int32_t{1})) << "clamped only";
    EXPECT_EQ(put("CurrentAddressBookIndex", com::Variant(std::int32_t{2})), com::S_OK);
    EXPECT_EQ(get("CurrentAddressBookIndex"), com::Variant(std::int32_t{0})) << "no book listed";
    control_.reset();
    // A control that never became ready must neither deinitialise nor free anything in the engine.
    EXPECT_EQ(engine_calls(), Lines{}) << "the destructor calls nothing: " << c.what;
  }
}

TEST_F(ContactraTest, ADestroyedReadyControlGivesBackReplyAndListInOrder) {
  EngineWatch watch;
  ASSERT_EQ(call("Execute"), com::Variant(true));
  engine_calls();
  control_.reset();
  // The order is deinitialise, then free the reply Execute left, then free the book list fetched
  // at construction. Afterwards the counts show nothing left live and no bad frees.
  EXPECT_EQ(engine_calls(), (Lines{"ABDeinitialize", "ABFreeFullReply", "ABFreeABIdentArray"}));
  const ABStandinCounts counts = watch.counts();
  EXPECT_EQ(counts.book_lists, 0);
  EXPECT_EQ(counts.replies, 0);
  EXPECT_EQ(counts.initialisations, 0);
  EXPECT_EQ(counts.bad_frees, 0);
}

TEST_F(ContactraTest, ADestroyedControlClosesTheBookItStillHasOpen) {
  EngineWatch watch;
  ASSERT_EQ(call("OpenDatabase"), com::Variant(true));
  engine_calls();
  control_.reset();
  // The open book is closed and its access freed before deinitialising. No reply is freed here
  // because Execute was never called.
  EXPECT_EQ(engine_calls(),
            (Lines{"ABGetRowClose", "ABFreeABAccess", "ABDeinitialize", "ABFreeABIdentArray"}));
  EXPECT_EQ(watch.counts().open_books, 0);
  EXPECT_EQ(watch.counts().bad_frees, 0);
}

// The dial and mail records are shared by every control and point at the newest one created. So
// A's dialog fires B's events, and A's request uses the dial text B set.
TEST_F(ContactraTest, APressInTheFirstControlsDialogFiresOnTheSecond) {
  setenv("ADDRESSBOOK_STANDIN_DIALOG", "press=dial,mail", 1);
  recreate();
  test_support::RecordingSink second_sink;
  {
    auto second = platform::com::ComPtr<CContactraCtrl>::attach(CContactraCtrl::create());
    const SharedEngineState& shared = shared_engine_state();
    // Creating B points the dial record at B and clears its text and dismiss flag until B's own
    // settings are applied.
    EXPECT_EQ(shared.g_dialButton.pContext, second.get());
    EXPECT_EQ(shared.g_dialButton.pszText, nullptr) << "cleared until B's exchange runs";
    EXPECT_EQ(shared.g_mailButton.bDismiss, 0);
    std::uint32_t cookie = 0;
    second->Advise(com::IEventSink::iid, static_cast<com::IEventSink*>(&second_sink), &cookie);
    ASSERT_EQ(second->InitNew(), com::S_OK);
    ASSERT_EQ(put_on(*second, "DismissOnDial", com::Variant(false)), com::S_OK);
    ASSERT_EQ(put_on(*second, "DialButtonText", com::Variant("B's dial")), com::S_OK);

    sink_.received.clear();
    EXPECT_EQ(call("Execute"), com::Variant(true)) << "A's dialog";
    EXPECT_EQ(events(second_sink), (Lines{"event Dial", "event Mail"}));
    EXPECT_EQ(events(sink_), Lines{}) << "A hears nothing of its own dialog";
    // A's request refers to the shared dial record, so it shows B's text.
    EXPECT_STREQ(control_->request().pDialButton->pszText, "B's dial");

    second.reset();
  }
  // Destroying B freed one load only: A's entry points still work.
  second_sink.received.clear();
  // A's engine load survives B's release: opening, counting and Execute all still work.
  EXPECT_EQ(call("OpenDatabase"), com::Variant(true));
  EXPECT_EQ(get("AddressCount"), com::Variant(std::int32_t{4}));
  EXPECT_EQ(call("Execute"), com::Variant(true));
  EXPECT_TRUE(second_sink.received.empty());
  // Once B is gone no control owns the records, so presses reach neither sink.
  EXPECT_EQ(events(sink_), Lines{}) << "no control is named by the records any more";
}

TEST_F(ContactraTest, EachPressFiresItsEventAtOnceWhileTheDialogIsOpen) {
  setenv("ADDRESSBOOK_STANDIN_DIALOG", "press=mail,dial,dial", 1);
  recreate();
  // With dismissal off for both buttons, each of the three presses fires at once and in order.
  ASSERT_EQ(put("DismissOnDial", com::Variant(false)), com::S_OK);
  ASSERT_EQ(put("DismissOnMail", com::Variant(false)), com::S_OK);
  sink_.received.clear();
  EXPECT_EQ(call("Execute"), com::Variant(true));
  EXPECT_EQ(events(sink_), (Lines{"event Mail", "event Dial", "event Dial"}));

  // With DismissOnMail on, the first press (mail) closes the dialog, so the two dial presses never
  // happen.
  ASSERT_EQ(put("DismissOnMail", com::Variant(true)), com::S_OK);
  sink_.received.clear();
  EXPECT_EQ(call("Execute"), com::Variant(true));
  EXPECT_EQ(events(sink_), (Lines{"event Mail"})) << "a dismissing press ends the dialog";
}

TEST_F(ContactraTest, DestroyingAControlReleasesItsOwnLoadWhenAnotherLoadedAnotherFile) {
  // A loads the engine that lacks an entry point; then the registry names the full engine and B
  // loads that. Releasing the shared handle when A goes would unload B's engine under it.
  set_engine_location(kPartialEngine);
  auto first = create_control();
  // The partial engine loads, but the missing entry point leaves the control not ready.
  EXPECT_FALSE(first->engine_ready());
  set_engine_location(kStandinEngine);
  auto second = create_control();
  ASSERT_TRUE(second->engine_ready());
  first.reset();
  control_.reset();
  // The fixture's control and A are both gone. Every call below needs B's library still mapped.
  EXPECT_EQ(call_on(*second, "OpenDatabase"), com::Variant(true));
  ASSERT_EQ(put_on(*second, "CurrentAddressIndex", com::Variant(std::int32_t{2})), com::S_OK);
  EXPECT_EQ(call_on(*second, "GetStringFieldData", {com::Variant(std::int32_t{51})}),
            com::Variant("Bruno Castell"));
  EXPECT_EQ(call_on(*second, "Execute"), com::Variant(true));
}

// Whether the library file is loaded in this process, without loading it.
bool library_loaded(const std::string& path) {
  // RTLD_NOLOAD returns a handle only if the file is already loaded. dlclose then drops the
  // reference this dlopen added, so the check leaves the load count as it was.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

TEST_F(ContactraTest, AControlWhoseEngineNeverBecameReadyStillReleasesItsLoad) {
  ASSERT_FALSE(library_loaded(kPartialEngine));
  set_engine_location(kPartialEngine);
  auto not_ready = create_control();
  ASSERT_FALSE(not_ready->engine_ready());
  // The control keeps its load even though it never became ready, and destroying it releases that
  // load.
  EXPECT_TRUE(library_loaded(kPartialEngine)) << "kept loaded while the control lives";
  not_ready.reset();
  EXPECT_FALSE(library_loaded(kPartialEngine));
}

// ---- The module file ---------------------------------------------------------------------------

TEST_F(ContactraTest, TheModuleObjectsStartLoadsTheEngineOnlyToProveItCan) {
  // Drains the log so the check below sees only what InitInstance called.
  engine_calls();
  EXPECT_TRUE(contactra_module().InitInstance());
  EXPECT_EQ(engine_calls(), Lines{}) << "loaded and freed, no entry point called";
  set_engine_location(sandbox_.directory() + "/missing-engine.so");
  EXPECT_FALSE(contactra_module().InitInstance()) << "no fallback to the default name";
  delete_engine_key();
  EXPECT_FALSE(contactra_module().InitInstance()) << "nothing answers the default name here";
}

TEST_F(ContactraTest, TheModuleRefusesToLoadWhenTheEngineDoesNotLoad) {
  std::unique_ptr<com::ModuleLibrary> library;
  std::string message;
  set_engine_location(sandbox_.directory() + "/missing-engine.so");
  // Loading the module runs its start, which refuses when the engine will not load. No library
  // object is handed back, and the message reports the refusal.
  EXPECT_TRUE(com::failed(com::ModuleLibrary::load(CONTACTRA_MODULE, &library, &message)));
  EXPECT_EQ(library, nullptr);
  EXPECT_NE(message.find("refused to load"), std::string::npos) << message;

  set_engine_location(kStandinEngine);
  // With the engine loadable again, the module loads, and registration writes the module's own
  // path as the control's in-process server.
  ASSERT_EQ(com::ModuleLibrary::load(CONTACTRA_MODULE, &library, &message), com::S_OK) << message;
  EXPECT_EQ(library->RegisterServer(), com::S_OK);
  EXPECT_EQ(test_support::read_text(reg::HKEY_CLASSES_ROOT,
                                    com::class_key(CLSID_ContactraCtrl) + "\\InprocServer32", ""),
            library->path());
  EXPECT_EQ(library->UnregisterServer(), com::S_OK);
}

}  // namespace
}  // namespace controls::contactra
