// A container's dialog presenter on Qt, for a real display: it makes the Qt application object
// the first time it shows something.
#pragma once

#include <memory>

#include "platform/com/dialog_presenter.h"

class QApplication;

namespace platform::com_qt {

// True when windows are asked for: an X11 or Wayland display is named, and no headless Qt
// platform. Whether that display can be reached and used is for the desktop check to say.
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
