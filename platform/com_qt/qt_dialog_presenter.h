// A container's dialog presenter on Qt, for a real display: it makes the Qt application object
// the first time it shows something.
#pragma once

#include <memory>

#include "platform/com/dialog_presenter.h"

class QApplication;

namespace platform::com_qt {

// True when a window can be shown: an X11 or Wayland display, and no headless Qt platform.
bool display_available();

class QtDialogPresenter final : public com::DialogPresenter {
 public:
  QtDialogPresenter();
  ~QtDialogPresenter() override;
  int run_modal(com::DialogModel& dialog) override;
  void show_pages(const std::string& caption,
                  const std::vector<com::IPropertyPage*>& pages) override;

 private:
  QApplication& application();
  std::unique_ptr<QApplication> application_;
};

}  // namespace platform::com_qt
