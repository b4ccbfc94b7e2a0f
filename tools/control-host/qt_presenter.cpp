/*
 * Tells from the environment whether a window can be shown, and shows modal dialogs and property
 * frames through Qt. Both entry points first make sure the single QApplication exists; it is
 * created on first use and kept for the presenter's life.
 */
#include "tools/control-host/qt_presenter.h"

#include <QApplication>
#include <cstdlib>
#include <string_view>

#include "platform/com_qt/property_frame.h"

namespace tools::control_host {

bool display_available() {
  const char* platform_name = std::getenv("QT_QPA_PLATFORM");
  if (platform_name) {
    std::string_view name(platform_name);
    if (name == "offscreen" || name == "minimal" || name == "vnc") return false;
  }
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // An empty variable counts as unset.
  return (x11 && *x11) || (wayland && *wayland);
}

QtPresenter::QtPresenter() = default;
QtPresenter::~QtPresenter() = default;

QApplication& QtPresenter::application() {
  if (!application_) {
    // These are static because QApplication keeps referring to argc and argv for as long as it
    // lives.
    static int argc = 1;
    static char name[] = "control-host";
    static char* argv[] = {name, nullptr};
    application_ = std::make_unique<QApplication>(argc, argv);
  }
  return *application_;
}

int QtPresenter::run_modal(platform::com::DialogModel& dialog) {
  application();
  return platform::com_qt::run_modal_dialog(dialog);
}

void QtPresenter::show_pages(const std::string& caption,
                             const std::vector<platform::com::IPropertyPage*>& pages) {
  application();
  platform::com_qt::PropertyFrame frame(QString::fromStdString(caption), pages);
  frame.exec();
}

}  // namespace tools::control_host
