// How the host shows dialogs when a display is present: the control's modal dialogs (its About
// box) and its property pages in a property frame. Without a presenter everything stays
// headless: modal dialogs end at once with OK, and pages are driven by script commands.
#pragma once

#include <string>
#include <vector>

#include "platform/com/dialog.h"
#include "platform/com/property_page.h"

namespace tools::control_host {

class Presenter {
 public:
  virtual ~Presenter() = default;
  virtual int run_modal(platform::com::DialogModel& dialog) = 0;
  // Shows the active pages until the user closes the frame.
  virtual void show_pages(const std::string& caption,
                          const std::vector<platform::com::IPropertyPage*>& pages) = 0;
};

}  // namespace tools::control_host
