/*
 * Builds one Qt widget per item of a dialog model and keeps them in step with it. The constructor
 * sizes the view from the layout. build makes and places the widgets and wires each user-facing
 * signal to the model's matching user action. refresh copies enabled state, text, checks,
 * selection and focus back from the model. Every user action ends in after_user_action, which
 * refreshes and closes the window once the model has a result.
 */
#include "platform/com_qt/dialog_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace platform::com_qt {

namespace com = platform::com;

// Horizontal units scale by 3/2 and vertical ones by 13/8, with integer division: a place at 4,14
// becomes 6,22 pixels (14*13/8 = 22.75, truncated).
QRect to_pixels(const com::DialogUnits& place) {
  // One dialog unit is a quarter of the font's average width and an eighth of its height.
  auto x = [](int units) { return units * 3 / 2; };
  auto y = [](int units) { return units * 13 / 8; };
  return QRect(x(place.x), y(place.y), x(place.width), y(place.height));
}

// The bitmap is copied pixel by pixel into an RGB32 image, then scaled to exactly `size`, so its
// aspect ratio is not kept.
QPixmap to_pixmap(const com::Bitmap& bitmap, const QSize& size) {
  QImage image(bitmap.width, bitmap.height, QImage::Format_RGB32);
  for (int y = 0; y < bitmap.height; ++y) {
    for (int x = 0; x < bitmap.width; ++x) image.setPixel(x, y, bitmap.colour_at(x, y));
  }
  return QPixmap::fromImage(image.scaled(size));
}

DialogView::DialogView(com::DialogModel& dialog, QWidget* parent)
    : QWidget(parent), dialog_(dialog) {
  const QRect size = to_pixels(dialog_.layout().place);
  // The view is fixed to the dialog's own place, so the item places computed below stay where they
  // were put.
  setFixedSize(size.width(), size.height());
  // The dialogs' 8-point sans serif font (MS Sans Serif is drawn with Liberation Sans), sized to
  // the pixels a dialog unit stands for.
  QFont font("Liberation Sans");
  // Points become pixels by 11/8: the dialogs' 8 points give 11 pixels.
  font.setPixelSize(dialog_.layout().font_points * 11 / 8);
  setFont(font);
  // build must come first, since refresh only updates widgets already recorded in widgets_.
  build();
  refresh();
}

QWidget* DialogView::item_widget(int id) const {
  auto it = widgets_.find(id);
  return it == widgets_.end() ? nullptr : it->second;
}

void DialogView::build() {
  for (const com::DialogItemTemplate& item : dialog_.layout().items) {
    const QString caption = QString::fromStdString(item.caption);  // '&' marks the mnemonic
    QWidget* widget = nullptr;
    const int id = item.id;
    switch (item.kind) {
      case com::DialogItemKind::static_text:
        // A label gets the caption without its '&' marks, while button and group box captions keep
        // them.
        widget = new QLabel(QString::fromStdString(item.caption).remove('&'), this);
        break;
      case com::DialogItemKind::icon: {
        auto* label = new QLabel(this);
        if (item.picture) label->setPixmap(to_pixmap(*item.picture, to_pixels(item.place).size()));
        widget = label;
        break;
      }
      case com::DialogItemKind::group_box:
        widget = new QGroupBox(QString::fromStdString(item.caption), this);
        // The box is lowered beneath its siblings, so items placed inside it are drawn over it
        // whether they were made before or after it.
        widget->lower();
        break;
      case com::DialogItemKind::edit: {
        auto* edit = new QLineEdit(this);
        // textEdited fires only for the user's typing, not for setText, so refresh writing the
        // model's text back is not sent to the model again.
        connect(edit, &QLineEdit::textEdited, this, [this, id](const QString& text) {
          dialog_.user_type(id, text.toStdString());
          after_user_action();
        });
        widget = edit;
        break;
      }
      case com::DialogItemKind::check_box:
      case com::DialogItemKind::radio_button:
      case com::DialogItemKind::push_button: {
        QAbstractButton* button = nullptr;
        if (item.kind == com::DialogItemKind::check_box) button = new QCheckBox(caption, this);
        if (item.kind == com::DialogItemKind::radio_button) {
          button = new QRadioButton(caption, this);
          button->setAutoExclusive(false);  // the dialog's handlers set every radio button
        }
        if (item.kind == com::DialogItemKind::push_button) button = new QPushButton(caption, this);
        // clicked comes from the user's press, not from setChecked or setText in refresh, so a
        // refresh never reports a click.
        connect(button, &QAbstractButton::clicked, this, [this, id] {
          dialog_.user_click(id);
          after_user_action();
        });
        widget = button;
        break;
      }
      case com::DialogItemKind::combo_box: {
        auto* combo = new QComboBox(this);
        for (const std::string& entry : item.list_items) {
          combo->addItem(QString::fromStdString(entry));
        }
        // activated is emitted only for the user's choice, so refresh's setCurrentIndex is not
        // reported back to the model.
        connect(combo, &QComboBox::activated, this, [this, id](int index) {
          dialog_.user_select(id, index);
          after_user_action();
        });
        widget = combo;
        break;
      }
    }
    QRect place = to_pixels(item.place);
    // A combo box always gets a height of 14 dialog units (22 pixels), whatever height the
    // template gives.
    if (item.kind == com::DialogItemKind::combo_box)
      place.setHeight(to_pixels({0, 0, 0, 14}).height());
    // Our font runs a little wider than the one the places were made for: a static text, a check
    // box or a radio button grows to the right rather than losing the end of its caption.
    if (item.kind == com::DialogItemKind::static_text ||
        item.kind == com::DialogItemKind::check_box ||
        item.kind == com::DialogItemKind::radio_button)
      place.setWidth(std::max(place.width(), widget->sizeHint().width()));
    widget->setGeometry(place);
    // Items without an id are shown, but they are never refreshed and item_widget cannot find
    // them.
    if (id != com::kNoItemId) widgets_[id] = widget;
  }
}

void DialogView::after_user_action() {
  refresh();
  // window() is the top-level window, so a result set by the model closes the whole dialog and not
  // just this view.
  if (dialog_.result()) window()->close();
}

void DialogView::refresh() {
  // This flag stops a refresh that begins while one is already running, since setting widget state
  // inside the loop could lead back here.
  if (refreshing_) return;
  refreshing_ = true;
  for (const auto& [id, widget] : widgets_) {
    widget->setEnabled(dialog_.enabled(id));
    const QString text = QString::fromStdString(dialog_.text(id));
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      // Only a changed text is set, because setText on a line edit moves its cursor and would
      // disturb the user's typing.
      if (edit->text() != text) edit->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      combo->setCurrentIndex(dialog_.selection(id));
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      button->setText(text);
      if (button->isCheckable()) button->setChecked(dialog_.check(id) != 0);
    }
  }
  // Focus goes to the model's focused item only when that item has a widget.
  if (QWidget* focused = item_widget(dialog_.focus())) focused->setFocus();
  refreshing_ = false;
}

}  // namespace platform::com_qt
