// The property frame: a control's property pages as tabs of one Qt dialog with OK, Cancel and
// Apply, and a modal Qt dialog for any other dialog model (the About box).
#pragma once

#include <QDialog>
#include <vector>

#include "platform/com/property_page.h"

class QDialogButtonBox;
class QTabWidget;

namespace platform::com_qt {

class PropertyFrame : public QDialog {
 public:
  // The pages must be active (their dialogs made); the frame shows them in order.
  PropertyFrame(QString caption, std::vector<platform::com::IPropertyPage*> pages,
                QWidget* parent = nullptr);

  // Applies every page; on a refusal it shows the page's message and answers false.
  bool apply_all();
  QTabWidget* tabs() const { return tabs_; }

 private:
  std::vector<platform::com::IPropertyPage*> pages_;
  QTabWidget* tabs_;
  QDialogButtonBox* buttons_;
};

// Runs a dialog model in a modal Qt dialog; its result (the push button that ended it, or
// IDCANCEL when the window was closed).
int run_modal_dialog(platform::com::DialogModel& dialog, QWidget* parent = nullptr);

}  // namespace platform::com_qt
