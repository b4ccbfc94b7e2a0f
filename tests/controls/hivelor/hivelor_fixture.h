// A registry control in a fresh registry, with a sink that records what it tells its container.
#pragma once

#include <gtest/gtest.h>

#include "controls/hivelor/hivelor_ctrl.h"
#include "tests/support/com/dispatch_calls.h"
#include "tests/support/com/registry_sandbox.h"
#include "tests/support/com/test_control.h"

namespace controls::hivelor {

// The sink is advised before InitNew and then cleared, so each test starts with no notifications
// recorded, even those InitNew sent.
class HivelorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    control_ = platform::com::ComPtr<CHivelorCtrl>::attach(CHivelorCtrl::create());
    control_->Advise(platform::com::IPropertyNotifySink::iid,
                     static_cast<platform::com::IPropertyNotifySink*>(&sink_), &cookie_);
    ASSERT_EQ(control_->InitNew(), platform::com::S_OK);
    sink_.received.clear();
  }

  // Each helper reaches the control by member name through the test_support dispatch helpers.
  platform::com::HRESULT put(std::string_view name, platform::com::Variant value) {
    return test_support::put_property(*control_, name, std::move(value));
  }
  platform::com::Variant get(std::string_view name) {
    return test_support::get_property(*control_, name);
  }
  platform::com::Variant call(std::string_view name) {
    return test_support::call_method(*control_, name);
  }
  // Lets a test drop the notifications from its own set-up steps before the step it checks.
  void forget_notifications() { sink_.received.clear(); }

  test_support::RegistrySandbox sandbox_;
  test_support::RecordingSink sink_;  // outlives the control
  platform::com::ComPtr<CHivelorCtrl> control_;
  std::uint32_t cookie_ = 0;
};

}  // namespace controls::hivelor
