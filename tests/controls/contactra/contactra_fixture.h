// An address book control in a fresh registry whose "File Location" names the stand-in engine,
// with a sink that records what the control tells its container and the engine's call log. After
// every test, once its controls are gone, the stand-in must hold nothing it handed out and must
// have seen no misuse during the test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "controls/contactra/contactra_ctrl.h"
#include "tests/support/com/dispatch_calls.h"
#include "tests/support/com/registry_sandbox.h"
#include "tests/support/com/test_control.h"
#include "tests/controls/contactra/engine_location.h"
#include "tests/controls/contactra/engine_watch.h"

namespace controls::contactra {

inline const std::string kStandinEngine = STANDIN_ENGINE;
inline const std::string kPartialEngine = STANDIN_PARTIAL_ENGINE;
using test_support::kEngineKeyPath;
using test_support::set_engine_location;

// Every switch of the stand-in engine, cleared around each test.
inline constexpr const char* kEngineSwitches[] = {
    "ADDRESSBOOK_STANDIN_FAIL",   "ADDRESSBOOK_STANDIN_BOOKS",
    "ADDRESSBOOK_STANDIN_DIALOG", "ADDRESSBOOK_STANDIN_ROWS_NEVER_END",
    "ADDRESSBOOK_STANDIN_LOG",    "ADDRESSBOOK_STANDIN_REQUEST_LOG"};

// Runs a function of the test for every event the control fires (a container's handler).
class EventHandler final : public platform::com::IEventSink {
 public:
  explicit EventHandler(std::function<void(std::string_view)> on_event)
      : on_event_(std::move(on_event)) {}

  platform::com::HRESULT QueryInterface(const platform::com::Guid& id,
                                        void** object) noexcept override {
    using namespace platform::com;
    *object = id == IEventSink::iid || id == IUnknown::iid ? this : nullptr;
    return *object ? S_OK : E_NOINTERFACE;
  }
  std::uint32_t AddRef() noexcept override { return 2; }  // lives on the test's stack
  std::uint32_t Release() noexcept override { return 1; }
  platform::com::HRESULT OnEvent(platform::com::DispId, std::string_view name,
                                 std::span<const platform::com::Variant>) noexcept override {
    on_event_(name);
    return platform::com::S_OK;
  }

 private:
  std::function<void(std::string_view)> on_event_;
};

class ContactraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kEngineSwitches) unsetenv(name);
    set_engine_location(kStandinEngine);
    setenv("ADDRESSBOOK_STANDIN_LOG", engine_log_path().c_str(), 1);
    control_ = create_control();
  }
  void TearDown() override {
    control_.reset();
    for (const char* name : kEngineSwitches) unsetenv(name);
    engine_watch_.expect_clean();
  }

  // Has `handler` hear the control's events.
  static void listen(CContactraCtrl& control, EventHandler& handler) {
    std::uint32_t cookie = 0;
    ASSERT_EQ(control.Advise(platform::com::IEventSink::iid,
                             static_cast<platform::com::IEventSink*>(&handler), &cookie),
              platform::com::S_OK);
  }

  // A new control, initialised as a container initialises a new one, with a sink (the
  // fixture's unless given) advised.
  platform::com::ComPtr<CContactraCtrl> create_control(
      test_support::RecordingSink* sink = nullptr) {
    if (!sink) sink = &sink_;
    auto control = platform::com::ComPtr<CContactraCtrl>::attach(CContactraCtrl::create());
    std::uint32_t cookie = 0;
    control->Advise(platform::com::IPropertyNotifySink::iid,
                    static_cast<platform::com::IPropertyNotifySink*>(sink), &cookie);
    control->Advise(platform::com::IEventSink::iid, static_cast<platform::com::IEventSink*>(sink),
                    &cookie);
    EXPECT_EQ(control->InitNew(), platform::com::S_OK);
    sink->received.clear();
    return control;
  }
  // Replaces the control by a new one made with the current engine switches.
  void recreate() {
    control_.reset();
    control_ = create_control();
  }

  platform::com::HRESULT put(std::string_view name, platform::com::Variant value) {
    return put_on(*control_, name, std::move(value));
  }
  static platform::com::HRESULT put_on(CContactraCtrl& control, std::string_view name,
                                       platform::com::Variant value) {
    return test_support::put_property(control, name, std::move(value));
  }
  platform::com::Variant get(std::string_view name) {
    return test_support::get_property(*control_, name);
  }
  platform::com::Variant call(std::string_view name,
                              std::vector<platform::com::Variant> args = {}) {
    return call_on(*control_, name, std::move(args));
  }
  static platform::com::Variant call_on(CContactraCtrl& control, std::string_view name,
                                        std::vector<platform::com::Variant> args = {}) {
    return test_support::call_method(control, name, std::move(args));
  }
  std::int32_t get_long(std::string_view name) { return get(name).integer(); }

  // A field of the current row, by its FieldTag.
  std::string text_field(std::int32_t field_tag) {
    return call("GetStringFieldData", {platform::com::Variant(field_tag)}).text();
  }
  std::int32_t long_field(std::int32_t field_tag) {
    return call("GetLongFieldData", {platform::com::Variant(field_tag)}).integer();
  }
  bool bool_field(std::int32_t field_tag) {
    return call("GetBoolFieldData", {platform::com::Variant(field_tag)}).boolean();
  }

  // The engine's entry points called since the last ask, one name each.
  std::vector<std::string> engine_calls() {
    std::vector<std::string> calls;
    std::ifstream log(engine_log_path());
    for (std::string line; std::getline(log, line);) calls.push_back(line);
    log.close();
    std::ofstream(engine_log_path(), std::ios::trunc).close();
    return calls;
  }
  std::string engine_log_path() const { return sandbox_.directory() + "/engine-calls.log"; }

  test_support::RegistrySandbox sandbox_;
  test_support::EngineWatch engine_watch_{kStandinEngine};  // outlives the controls
  test_support::RecordingSink sink_;                        // outlives the controls
  platform::com::ComPtr<CContactraCtrl> control_;
};

}  // namespace controls::contactra
