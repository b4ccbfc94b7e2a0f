// The host's site for one control: it receives the control's change notifications and events
// (kept until the script asks for them) and answers its requests for modal dialogs and for its
// property pages.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/com/control_object.h"
#include "platform/com/events.h"

namespace tools::control_host {

class ControlSite final : public platform::com::ComObject<ControlSite, platform::com::IControlSite,
                                                          platform::com::IPropertyNotifySink,
                                                          platform::com::IEventSink> {
 public:
  static platform::com::ComPtr<ControlSite> create();

  // The control whose DISPIDs are named in "changed" lines; not owned.
  void watch(platform::com::IDispatch* control) { control_ = control; }
  // What a modal dialog shows and how it ends; the default closes it with OK.
  void set_dialog_runner(std::function<int(platform::com::DialogModel&)> runner) {
    dialog_runner_ = std::move(runner);
  }
  // What the Properties verb does.
  void set_property_frame(std::function<void()> frame) { property_frame_ = std::move(frame); }

  // The lines received since the last call: "event NAME" or "changed PROPERTY".
  std::vector<std::string> take_received();

  platform::com::HRESULT ShowPropertyFrame() noexcept override;
  platform::com::HRESULT RunModalDialog(platform::com::DialogModel& dialog,
                                        int* result) noexcept override;
  platform::com::HRESULT OnChanged(platform::com::DispId id) noexcept override;
  platform::com::HRESULT OnRequestEdit(platform::com::DispId id) noexcept override;
  platform::com::HRESULT OnEvent(
      platform::com::DispId id, std::string_view name,
      std::span<const platform::com::Variant> arguments) noexcept override;

 private:
  ControlSite() = default;
  ~ControlSite() = default;
  friend ComObject;

  platform::com::IDispatch* control_ = nullptr;
  std::vector<std::string> received_;
  std::function<int(platform::com::DialogModel&)> dialog_runner_;
  std::function<void()> property_frame_;
};

}  // namespace tools::control_host
