#include "platform/qt/form_canvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "platform/forms/list_box.h"
#include "platform/qt/form_painter.h"
#include "platform/qt/list_geometry.h"

namespace platform::qt {

namespace {

// A click on a list box: an entry is queued as input; the scroll bar scrolls at once (it is the
// window's own business, not the program's).
void click_list(forms::ListBox& list, int x, int y, loop::EventLoop& loop) {
  const forms::Bounds place = list.bounds_on_form();
  const ListGeometry geometry(list);
  const ListHit hit = geometry.hit(x - place.left, y - place.top);
  if (hit.part == ListPart::kEntry) {
    loop.post_list_click(list, hit.entry);
  } else if (hit.part != ListPart::kNothing && list.usable()) {
    list.set_top_index(geometry.scrolled(hit.part));
  }
}

}  // namespace

FormCanvas::FormCanvas(forms::Form& form, loop::EventLoop& loop, QWidget* parent)
    : QWidget(parent), form_(form), loop_(loop) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(false);
}

void FormCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paint_form(painter, form_, size(), printed_layer_);
}

void FormCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const DesignScale scale = scale_for(form_, size());
  const QPointF at = event->position();
  const int x = static_cast<int>(scale.to_twips(static_cast<int>(at.x())));
  const int y = static_cast<int>(scale.to_twips(static_cast<int>(at.y())));
  forms::Control* control = form_.control_at(x, y);
  if (control == nullptr) return;
  if (control->kind() == forms::ControlKind::kListBox) {
    click_list(static_cast<forms::ListBox&>(*control), x, y, loop_);
  } else {
    loop_.post_click(*control);
  }
  if (input_callback_) input_callback_();
}

void FormCanvas::wheelEvent(QWheelEvent* event) {
  const DesignScale scale = scale_for(form_, size());
  const QPointF at = event->position();
  forms::Control* control =
      form_.control_at(static_cast<int>(scale.to_twips(static_cast<int>(at.x()))),
                       static_cast<int>(scale.to_twips(static_cast<int>(at.y()))));
  if (control == nullptr || control->kind() != forms::ControlKind::kListBox || !control->usable()) {
    return;
  }
  auto& list = static_cast<forms::ListBox&>(*control);
  const int steps = event->angleDelta().y() / 40;  // three entries per notch
  list.set_top_index(std::clamp(list.top_index() - steps, 0, ListGeometry(list).last_top_index()));
  update();
}

}  // namespace platform::qt
