// How a container shows a control's dialogs when a display is present: its modal dialogs (its
// About box) and its property pages in a property frame. A container without a presenter stays
// headless: modal dialogs end at once with OK, and pages are driven by the container itself.
#pragma once

#include <string>
#include <vector>

#include "platform/com/dialog.h"
#include "platform/com/property_page.h"

namespace platform::com {

class DialogPresenter {
 public:
  virtual ~DialogPresenter() = default;
  virtual int run_modal(DialogModel& dialog) = 0;
  // Shows the active pages until the user closes the frame.
  virtual void show_pages(const std::string& caption, const std::vector<IPropertyPage*>& pages) = 0;
};

}  // namespace platform::com
