/*
 * Presents dialogs and property pages through Qt once a display is known to exist. Each call first
 * makes sure the single QApplication exists, then runs a modal dialog or a property frame that
 * blocks until it is closed.
 */
#include "platform/com_qt/qt_dialog_presenter.h"

#include <QApplication>
#include <cstdlib>
#include <string_view>

#include "platform/com_qt/dialog_view.h"
#include "platform/com_qt/property_frame.h"

namespace platform::com_qt {

bool display_available() {
  // The headless Qt platforms show no visible window, so they count as no display.
  const char* platform_name = std::getenv("QT_QPA_PLATFORM");
  if (platform_name) {
    std::string_view name(platform_name);
    if (name == "offscreen" || name == "minimal" || name == "vnc") return false;
  }
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

QtDialogPresenter::QtDialogPresenter() = default;
QtDialogPresenter::~QtDialogPresenter() = default;

QApplication& QtDialogPresenter::application() {
  if (!application_) {
    // These are static because QApplication keeps referring to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "control container";
    static char* argv[] = {name, nullptr};
    application_ = std::make_unique<QApplication>(argc, argv);
  }
  return *application_;
}

int QtDialogPresenter::run_modal(com::DialogModel& dialog) {
  application();
  return run_modal_dialog(dialog);
}

void QtDialogPresenter::show_pages(const std::string& caption,
                                   const std::vector<com::IPropertyPage*>& pages) {
  application();
  PropertyFrame frame(QString::fromStdString(caption), pages);
  frame.exec();
}

}  // namespace platform::com_qt
