// A dialog model shown as real Qt widgets: one widget per item at its place (dialog units scaled
// to pixels). The model stays the source of truth: a user's action goes to the model as the
// matching user action, and every widget is then refreshed from the model, since the dialog's
// handlers may have changed any item.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <map>

#include "platform/com/dialog.h"

namespace platform::com_qt {

// Dialog units to pixels for the dialogs' 8-point font.
QRect to_pixels(const platform::com::DialogUnits& place);
// A bitmap of the framework as a pixmap of the given size (stretched or shrunk to it).
QPixmap to_pixmap(const platform::com::Bitmap& bitmap, const QSize& size);

class DialogView : public QWidget {
 public:
  explicit DialogView(platform::com::DialogModel& dialog, QWidget* parent = nullptr);

  // Takes every item's state from the model again.
  void refresh();
  // The widget that shows an item, or null.
  QWidget* item_widget(int id) const;

 private:
  void build();
  void after_user_action();

  platform::com::DialogModel& dialog_;
  std::map<int, QWidget*> widgets_;
  bool refreshing_ = false;
};

}  // namespace platform::com_qt
