#include "platform/qt/form_canvas.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <set>
#include <string>
#include <tuple>

#include "platform/forms/list_box.h"
#include "platform/forms/panel3d.h"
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
  if (hit.part == ListPart::entry) {
    loop.post_list_click(list, hit.entry);
  } else if (hit.part != ListPart::nothing && list.usable()) {
    list.set_top_index(geometry.scrolled(hit.part));
  }
}

// Events that would reach the form: input, painting and changes of size.
bool reaches_form(const QEvent& event) {
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Paint:
    case QEvent::Resize:
    case QEvent::Close:
      return true;
    default:
      return false;
  }
}

}  // namespace

FormCanvas::FormCanvas(forms::Form& form, loop::EventLoop& loop, QWidget* parent)
    : QWidget(parent), form_(&form), loop_(loop) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(false);
}

void FormCanvas::update_changed(const forms::ChangedAreas& changed) {
  if (detached() || changed.empty()) return;
  if (changed.whole()) {
    update();
    return;
  }
  // A few areas (the marquee's step, a call's squares) are repainted at once: the backend syncs
  // its windows when the program's work is done, and a posted repaint would wake Qt's loop once
  // more for each of the marquee's steps. A window not yet shown repaints when it is exposed.
  const QRegion region = repaint_region(changed, scale_for(*form_, size()));
  if (isVisible()) {
    repaint(region);
  } else {
    update(region);
  }
}

void FormCanvas::foresee(std::vector<forms::ForeseenLooks> foreseen) {
  if (detached()) return;
  for (forms::ForeseenLooks& group : foreseen) {
    if (group.panels.empty() || group.looks.empty()) continue;
    foreseen_.push_back(std::move(group));
  }
}

bool FormCanvas::prepare_until(std::chrono::steady_clock::time_point deadline) {
  // Not before the first paint, which tells the pixel format the pictures are drawn in.
  if (detached() || !caches_.painted_once()) return false;
  if (prepare_wanted_looks(caches_, deadline)) return true;
  if (foreseen_.empty() || std::chrono::steady_clock::now() >= deadline) return preparing();
  const DesignScale scale = scale_for(*form_, size());
  // Panels that differ only in place share their pictures: one of each size, font and bevel.
  std::vector<const forms::Panel3D*> faces;
  std::set<std::tuple<int, int, std::string, double, bool, bool, forms::Bevel>> seen;
  for (const forms::Control* control : foreseen_.front().panels) {
    if (control->kind() != forms::ControlKind::panel_3d) continue;
    const auto& panel = static_cast<const forms::Panel3D&>(*control);
    const PixelRect rect = scale.to_pixels(panel.bounds_on_form());
    const forms::Font& font = panel.font();
    if (seen.emplace(rect.width, rect.height, font.name, font.size, font.bold, font.italic,
                     panel.bevel_outer())
            .second) {
      faces.push_back(&panel);
    }
  }
  forms::ForeseenLooks& group = foreseen_.front();
  do {
    for (const forms::Panel3D* panel : faces) {
      prepare_panel_look(caches_, *panel, group.looks[next_look_], scale);
    }
  } while (++next_look_ < group.looks.size() && std::chrono::steady_clock::now() < deadline);
  if (next_look_ >= group.looks.size()) {
    foreseen_.pop_front();
    next_look_ = 0;
  }
  return !foreseen_.empty();
}

bool FormCanvas::event(QEvent* event) {
  if (detached() && reaches_form(*event)) {
    event->accept();
    return true;
  }
  return QWidget::event(event);
}

void FormCanvas::paintEvent(QPaintEvent* event) {
  if (detached()) return;
  QPainter painter(this);
  paint_form(painter, *form_, size(), caches_, event->region());
}

forms::Control* FormCanvas::control_at(QPointF at, int& x_twips, int& y_twips) const {
  const DesignScale scale = scale_for(*form_, size());
  x_twips = static_cast<int>(scale.to_twips(static_cast<int>(at.x())));
  y_twips = static_cast<int>(scale.to_twips(static_cast<int>(at.y())));
  return form_->control_at(x_twips, y_twips);
}

void FormCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (detached() || event->button() != Qt::LeftButton) return;
  int x = 0;
  int y = 0;
  forms::Control* control = control_at(event->position(), x, y);
  if (control == nullptr) return;
  if (forms::ListBox* list = control->as_list_box()) {
    click_list(*list, x, y, loop_);
  } else {
    loop_.post_click(*control);
  }
  if (input_callback_) input_callback_();
}

void FormCanvas::wheelEvent(QWheelEvent* event) {
  if (detached()) return;
  int x = 0;
  int y = 0;
  forms::Control* control = control_at(event->position(), x, y);
  forms::ListBox* list = control == nullptr ? nullptr : control->as_list_box();
  if (list == nullptr || !list->usable()) return;
  const int steps = event->angleDelta().y() / 40;  // three entries per notch
  list->set_top_index(
      std::clamp(list->top_index() - steps, 0, ListGeometry(*list).last_top_index()));
  if (input_callback_) input_callback_();  // the window mirrors the scrolled list
}

}  // namespace platform::qt
