// The control template both controls are built on: the values the container asks for (class id,
// user type name, misc status, type library, property pages), the fixed-size face drawn from
// bitmap 1, the refusal to be resized, the reset of the properties, the Edit and Properties
// verbs and the About box.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/com/com_control.h"

namespace controls::control_template {

struct ControlValues {
  platform::com::Guid class_id;
  platform::com::Guid dispatch_interface;
  platform::com::Guid event_interface;
  std::uint32_t misc_status = 0;
  platform::com::Guid type_library;
  std::uint16_t major = 1;
  std::uint16_t minor = 0;
  std::vector<platform::com::Guid> property_pages;  // in the control's page order
};

// The resource ids the control template uses.
inline constexpr int kFaceBitmap = 1;
inline constexpr int kUserTypeNameString = 1;
inline constexpr int kAboutDialog = 1;

class ControlTemplate : public platform::com::ComControl {
 public:
  // The values of the control template's operations, public for tests and containers.
  int GetUserTypeNameID() const { return kUserTypeNameString; }
  unsigned GetTypeInfoCountValue() const { return type_info_count(); }
  const platform::com::Guid* PropPageIDs(unsigned& count) { return GetPropPageIDs(count); }
  bool SetExtentAllowed(const platform::com::Size& extent) { return OnSetExtent(extent); }
  // Runs the About box modally through the container's site.
  void AboutBox();

 protected:
  explicit ControlTemplate(ControlValues values);
  ~ControlTemplate() override;

  platform::com::Guid class_id() const override { return values_.class_id; }
  std::string user_type_name() const override;
  std::uint32_t misc_status() const override { return values_.misc_status; }
  unsigned type_info_count() const override { return 1; }
  platform::com::HRESULT GetTypeLib(std::uint32_t locale,
                                    platform::com::ITypeLib** library) override;
  const platform::com::Guid* GetPropPageIDs(unsigned& count) override;
  bool PreCreateWindow(platform::com::WindowCreation& creation) override;
  void OnDraw(platform::com::Canvas& canvas, const platform::com::Rect& bounds,
              const platform::com::Rect& invalid) override;
  bool OnSetExtent(const platform::com::Size& extent) override;
  void OnResetState() override;

  // The About box's dispatch entry (DISPID -552), for the control's dispatch map.
  platform::com::DispatchMember about_box_member();

 private:
  ControlValues values_;
};

}  // namespace controls::control_template
