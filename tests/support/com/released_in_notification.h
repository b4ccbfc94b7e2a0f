// A container that lets go of a control in a change notification: it holds the control's only
// reference, and drops it at the first notification the control sends during one call (InitNew,
// Save, Load, a put through dispatch). The call must run to its end on a living control, and the
// control must go once the call has returned. Run under AddressSanitizer, a control that works on
// after its last release shows as a use after free.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/com/com_control.h"
#include "platform/com/module_state.h"
#include "platform/com/property_bag_file.h"
#include "tests/support/com/test_control.h"

namespace test_support {

struct NotifiedCall {
  platform::com::HRESULT status = platform::com::E_FAIL;
  std::vector<std::string> heard;  // what the container heard during the call
  bool released = false;           // the container let go of the control in a notification
  bool alive_after = false;        // the control still counted among the module's objects
};

// Makes a control with `make` (one reference, the container's), advises a recording sink, runs
// `prepare` on it and then `call`; with `let_go` the sink drops the container's reference at the
// first change notification it hears during `call`.
template <typename Control>
NotifiedCall run_notified_call(
    Control* (*make)(), const std::type_identity_t<std::function<void(Control&)>>& prepare,
    const std::type_identity_t<std::function<platform::com::HRESULT(Control&)>>& call,
    bool let_go) {
  namespace com = platform::com;
  const std::int32_t objects_before = com::this_module().object_count();
  RecordingSink sink;  // outlives the control, which holds it
  auto control = com::ComPtr<Control>::attach(make());
  std::uint32_t cookie = 0;
  control->Advise(com::IPropertyNotifySink::iid, static_cast<com::IPropertyNotifySink*>(&sink),
                  &cookie);
  prepare(*control);
  sink.received.clear();
  NotifiedCall result;
  if (let_go) {
    sink.on_changed = [&](com::DispId) {
      if (!control) return;
      control.reset();
      result.released = true;
    };
  }
  Control* raw = control.get();
  result.status = call(*raw);
  result.heard = sink.received;
  result.alive_after = com::this_module().object_count() > objects_before;
  sink.on_changed = nullptr;
  control.reset();
  return result;
}

// The same call made twice, once with a container that lets go in its first notification and
// once with one that keeps the control: the first must succeed, release the control when it
// returns and have said everything the second said.
template <typename Control>
void expect_call_survives_release(
    const char* what, Control* (*make)(),
    const std::type_identity_t<std::function<void(Control&)>>& prepare,
    const std::type_identity_t<std::function<platform::com::HRESULT(Control&)>>& call) {
  const NotifiedCall kept = run_notified_call<Control>(make, prepare, call, false);
  ASSERT_FALSE(kept.heard.empty()) << what << ": the call notifies nothing";
  EXPECT_TRUE(kept.alive_after) << what;
  const NotifiedCall released = run_notified_call<Control>(make, prepare, call, true);
  EXPECT_TRUE(released.released) << what;
  EXPECT_EQ(released.status, kept.status) << what;
  EXPECT_EQ(released.heard, kept.heard) << what << ": the call ran to its end";
  EXPECT_FALSE(released.alive_after) << what << ": the control went when the call returned";
}

// InitNew, Save and Load, each with a container that lets go in its first notification; Load
// reads `stored`.
template <typename Control>
void expect_persistence_survives_release(Control* (*make)(),
                                         const platform::com::PropertyBagData& stored) {
  namespace com = platform::com;
  const auto nothing = [](Control&) {};
  const auto initialised = [](Control& c) { ASSERT_EQ(c.InitNew(), com::S_OK); };
  expect_call_survives_release<Control>("InitNew", make, nothing,
                                        [](Control& c) { return c.InitNew(); });
  expect_call_survives_release<Control>("Save", make, initialised, [](Control& c) {
    auto out = com::MemoryPropertyBag::create();
    return c.Save(out.get(), true);
  });
  expect_call_survives_release<Control>("Load", make, nothing, [&](Control& c) {
    auto bag = com::MemoryPropertyBag::create(stored);
    return c.Load(bag.get());
  });
}

}  // namespace test_support
