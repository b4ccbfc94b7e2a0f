// A control for the framework's tests: three member properties (Text, Number, Flag), a property
// served by functions (Doubled), a method with parameters (Add), an event (Ring fires Dial), a
// method that runs a modal dialog through the site (Ask, the dialog's result), a verb that
// empties Text and then zeroes Number (Clear, verb 0), and an exchange with defaults. Every
// change handler marks modified, then notifies.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/com/com_control.h"
#include "platform/com/events.h"

namespace test_support {

class TestControl final : public platform::com::ComControl {
 public:
  static TestControl* create() { return new TestControl(); }

  std::string text;
  std::int32_t number = 0;
  bool flag = false;
  std::vector<platform::com::DispId> handled;  // the handlers that ran, in order

 private:
  TestControl() {
    using namespace platform::com;
    DispatchTable& map = dispatch_map();
    map.add(member_property(1, "Text", text, [this] { changed(1); }));
    map.add(member_property(2, "Number", number, [this] { changed(2); }));
    map.add(member_property(3, "Flag", flag, [this] { changed(3); }));
    map.add(function_property(
        4, "Doubled", VariantType::integer, [this] { return Variant(number * 2); },
        [](const Variant&) {}));
    map.add(method(
        5, "Add", VariantType::integer, {VariantType::integer, VariantType::integer},
        [](std::span<const Variant> a) { return Variant(a[0].integer() + a[1].integer()); }));
    map.add(method(6, "Ring", VariantType::empty, [this] {
      FireEvent(1, "Dial");
      return Variant();
    }));
    map.add(method(7, "Ask", VariantType::integer, [this] {
      DialogModel dialog{DialogTemplate{}};
      return Variant(RunModalDialog(dialog));
    }));
    add_verb("Clear", [this] {
      text.clear();
      changed(1);
      number = 0;
      changed(2);
    });
    SetInitialSize(10, 12);
  }

  void changed(platform::com::DispId id) {
    handled.push_back(id);
    SetModifiedFlag(true);
    BoundPropertyChanged(id);
  }

  platform::com::Guid class_id() const override {
    return platform::com::Guid{0x12345678, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  }
  std::string user_type_name() const override { return "Test Control"; }

  void DoPropExchange(platform::com::PropExchange& px) override {
    platform::com::ExchangeVersion(px, loaded_version(), 0x00010000, true);
    ComControl::DoPropExchange(px);
    platform::com::PX_String(px, "Text", text);  // no default
    platform::com::PX_Long(px, "Number", number, 5);
    platform::com::PX_Bool(px, "Flag", flag, true);
  }
};

// Records what a control tells its container, as "changed N" and "event NAME" lines.
class RecordingSink final : public platform::com::IPropertyNotifySink,
                            public platform::com::IEventSink {
 public:
  std::vector<std::string> received;
  // The container's reaction to a change notification, run once it is recorded (a release of
  // the control, a call back into it); none when empty.
  std::function<void(platform::com::DispId)> on_changed;

  platform::com::HRESULT QueryInterface(const platform::com::Guid& id,
                                        void** object) noexcept override {
    using namespace platform::com;
    if (id == IPropertyNotifySink::iid || id == IUnknown::iid) {
      *object = static_cast<IPropertyNotifySink*>(this);
    } else if (id == IEventSink::iid) {
      *object = static_cast<IEventSink*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    return S_OK;
  }
  std::uint32_t AddRef() noexcept override { return 2; }  // lives on the test's stack
  std::uint32_t Release() noexcept override { return 1; }
  platform::com::HRESULT OnChanged(platform::com::DispId id) noexcept override {
    received.push_back("changed " + std::to_string(id));
    if (on_changed) on_changed(id);
    return platform::com::S_OK;
  }
  platform::com::HRESULT OnRequestEdit(platform::com::DispId) noexcept override {
    return platform::com::S_OK;
  }
  platform::com::HRESULT OnEvent(platform::com::DispId, std::string_view name,
                                 std::span<const platform::com::Variant>) noexcept override {
    received.push_back("event " + std::string(name));
    return platform::com::S_OK;
  }
};

}  // namespace test_support
