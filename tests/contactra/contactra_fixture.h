// An address book control in a fresh registry whose "File Location" names the stand-in engine,
// with a sink that records what the control tells its container and the engine's call log.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "controls/addressbook/contactra_ctrl.h"
#include "tests/com/dispatch_calls.h"
#include "tests/com/registry_sandbox.h"
#include "tests/com/test_control.h"
#include "tests/contactra/engine_location.h"
#include "tools/addressbook-engine/standin_inspect.h"

namespace controls::contactra {

inline const std::string kStandinEngine = STANDIN_ENGINE;
inline const std::string kPartialEngine = STANDIN_PARTIAL_ENGINE;
using test_support::kEngineKeyPath;
using test_support::set_engine_location;

// Every switch of the stand-in engine, cleared around each test.
inline constexpr const char* kEngineSwitches[] = {
    "ADDRESSBOOK_STANDIN_FAIL", "ADDRESSBOOK_STANDIN_BOOKS", "ADDRESSBOOK_STANDIN_DIALOG",
    "ADDRESSBOOK_STANDIN_LOG", "ADDRESSBOOK_STANDIN_REQUEST_LOG"};

// Keeps the stand-in loaded for the test, so that its counts of what it handed out outlive every
// control's own load.
class EngineWatch {
 public:
  EngineWatch() : handle_(dlopen(kStandinEngine.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
  ~EngineWatch() {
    if (handle_) dlclose(handle_);
  }
  EngineWatch(const EngineWatch&) = delete;
  EngineWatch& operator=(const EngineWatch&) = delete;

  ABStandinCounts counts() const {
    ABStandinCounts counts{};
    auto query = reinterpret_cast<PFN_ABStandinLiveObjects>(dlsym(handle_, "ABStandinLiveObjects"));
    if (query) query(&counts);
    return counts;
  }

 private:
  void* handle_;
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
  test_support::RecordingSink sink_;  // outlives the controls
  platform::com::ComPtr<CContactraCtrl> control_;
};

}  // namespace controls::contactra
