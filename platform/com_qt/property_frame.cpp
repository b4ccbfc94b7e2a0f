/*
 * Shows a control's property pages as tabs of one dialog, and runs any other dialog model modally.
 * The constructor makes a DialogView tab for each page that yields a dialog. Its buttons lead to
 * apply_all, which applies the pages in order. run_modal_dialog wraps a single view in a QDialog
 * and reads the model's result after exec returns.
 */
#include "platform/com_qt/property_frame.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/com_qt/dialog_view.h"

namespace platform::com_qt {

namespace com = platform::com;

PropertyFrame::PropertyFrame(QString caption, std::vector<com::IPropertyPage*> pages,
                             QWidget* parent)
    : QDialog(parent), pages_(std::move(pages)) {
  setWindowTitle(caption);
  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  for (com::IPropertyPage* page : pages_) {
    com::PageInfo info;
    com::DialogModel* dialog = nullptr;
    page->GetPageInfo(&info);
    // A page whose dialog cannot be had gets no tab.
    if (com::failed(page->GetDialog(&dialog))) continue;
    tabs_->addTab(new DialogView(*dialog, tabs_), QString::fromStdString(info.caption));
  }
  buttons_ = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
  layout->addWidget(tabs_);
  layout->addWidget(buttons_);
  // OK closes the frame only when every page applied. Cancel closes it without applying, and Apply
  // applies but keeps it open.
  connect(buttons_, &QDialogButtonBox::accepted, this, [this] {
    if (apply_all()) accept();
  });
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons_->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
          [this] { apply_all(); });
}

bool PropertyFrame::apply_all() {
  // The loop stops at the first page that refuses, after the earlier pages have already applied,
  // and shows tab i.
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    std::string message;
    if (com::failed(pages_[i]->Apply(&message))) {
      tabs_->setCurrentIndex(static_cast<int>(i));
      QMessageBox::warning(this, windowTitle(), QString::fromStdString(message));
      return false;
    }
  }
  return true;
}

int run_modal_dialog(com::DialogModel& dialog, QWidget* parent) {
  QDialog window(parent);
  window.setWindowTitle(QString::fromStdString(dialog.layout().caption));
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* view = new DialogView(dialog, &window);
  layout->addWidget(view);
  window.exec();
  // The view closes the window once the model has a result. Closing it any other way leaves no
  // result, which gives IDCANCEL.
  return dialog.result().value_or(com::IDCANCEL);
}

}  // namespace platform::com_qt
