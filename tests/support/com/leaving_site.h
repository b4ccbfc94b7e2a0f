// A container's site that the container handed to a control without keeping a reference of its
// own, and that takes itself back (SetClientSite(nullptr)) while the control calls it, from the
// property frame or a modal dialog. The site's call must run to its end on a living site, and the
// site must go once the control's call has returned. Run under AddressSanitizer, a control that
// lets the site go under its own call shows as a use after free.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/com/com_object.h"
#include "platform/com/control_object.h"

namespace test_support {

struct SiteVisit {
  int calls = 0;          // the site's methods the control called
  bool finished = false;  // the site's method ran to its end
  bool gone = false;      // the site was destroyed
};

class LeavingSite final
    : public platform::com::ComObject<LeavingSite, platform::com::IControlSite> {
 public:
  // A site holding one reference, the caller's.
  static LeavingSite* create(platform::com::IControlObject& control, SiteVisit& visit) {
    return new LeavingSite(control, visit);
  }

  platform::com::HRESULT ShowPropertyFrame() noexcept override { return leave(); }
  platform::com::HRESULT RunModalDialog(platform::com::DialogModel&,
                                        int* result) noexcept override {
    *result = platform::com::IDOK;
    return leave();
  }

 private:
  LeavingSite(platform::com::IControlObject& control, SiteVisit& visit)
      : control_(control), visit_(visit) {}
  ~LeavingSite() { visit_.gone = true; }
  friend ComObject;

  platform::com::HRESULT leave() {
    ++visit_.calls;
    control_.SetClientSite(nullptr);
    visit_.finished = true;  // the site's own state, after the control let it go
    return platform::com::S_OK;
  }

  platform::com::IControlObject& control_;
  SiteVisit& visit_;
};

// Hands `control` a leaving site (the control holds its only reference), runs `call`, which
// must reach the site once, and checks that the site outlived its call and then went.
inline void expect_call_survives_leaving_site(const char* what,
                                              platform::com::IControlObject& control,
                                              const std::function<void()>& call) {
  SiteVisit visit;
  {
    auto site = platform::com::ComPtr<LeavingSite>::attach(LeavingSite::create(control, visit));
    ASSERT_EQ(control.SetClientSite(site.get()), platform::com::S_OK);
  }
  ASSERT_FALSE(visit.gone) << what;
  call();
  EXPECT_EQ(visit.calls, 1) << what;
  EXPECT_TRUE(visit.finished) << what;
  EXPECT_TRUE(visit.gone) << what << ": the site went once the control's call returned";
}

}  // namespace test_support
