// The host's presenter on Qt, for a real display.
#pragma once

#include <memory>

#include "tools/control-host/presenter.h"

class QApplication;

namespace tools::control_host {

// True when a window can be shown: an X11 or Wayland display, and no headless Qt platform.
bool display_available();

class QtPresenter final : public Presenter {
 public:
  QtPresenter();
  ~QtPresenter() override;
  int run_modal(platform::com::DialogModel& dialog) override;
  void show_pages(const std::string& caption,
                  const std::vector<platform::com::IPropertyPage*>& pages) override;

 private:
  QApplication& application();
  std::unique_ptr<QApplication> application_;
};

}  // namespace tools::control_host
