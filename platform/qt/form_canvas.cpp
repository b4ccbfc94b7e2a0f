#include "platform/qt/form_canvas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "platform/forms/list_box.h"
#include "platform/forms/panel3d.h"
#include "platform/qt/form_painter.h"
#include "platform/qt/list_geometry.h"
#include "platform/qt/move_copy.h"
#include "platform/qt/repaint_region.h"

namespace platform::qt {

namespace {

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

// The key of a list that a key press stands for, if any.
std::optional<forms::ListKey> list_key(const QKeyEvent& event) {
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return {};
  switch (event.key()) {
    case Qt::Key_Up:
      return forms::ListKey::up;
    case Qt::Key_Down:
      return forms::ListKey::down;
    case Qt::Key_PageUp:
      return forms::ListKey::page_up;
    case Qt::Key_PageDown:
      return forms::ListKey::page_down;
    case Qt::Key_Home:
      return forms::ListKey::home;
    case Qt::Key_End:
      return forms::ListKey::end;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      return forms::ListKey::choose;
    default:
      return {};
  }
}

}  // namespace

FormCanvas::FormCanvas(forms::Form& form, loop::EventLoop& loop, QWidget* parent)
    : QWidget(parent), form_(&form), loop_(loop) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(false);
  setFocusPolicy(Qt::StrongFocus);  // the keys go to the form's lists
}

void FormCanvas::detach() {
  release_held();
  repeat_.reset();  // the timer belongs to the form, which goes
  form_ = nullptr;
  foreseen_.clear();
  caches_.wanted.clear();
}

void FormCanvas::update_changed(const forms::ChangedAreas& changed) {
  if (detached() || changed.empty()) return;
  if (changed.whole()) {
    update();
    return;
  }
  const DesignScale scale = scale_for(*form_, size());
  // A window not yet shown repaints when it is exposed.
  if (!isVisible()) {
    update(repaint_region(changed, scale));
    return;
  }
  std::vector<const forms::ChangedAreas::Move*> copied;
  const QRegion uncovered = copy_moves(changed, scale, copied);
  // The rest is repainted at once: the backend syncs its windows when the program's work is done,
  // and a posted repaint would wake Qt's loop once more for each of the marquee's steps.
  const QRegion region = repaint_region(changed, scale, copied) + uncovered;
  if (!region.isEmpty()) repaint(region);
  // A copy asks Qt for a repaint of what it uncovered later; the repaint above did all of it.
  if (!uncovered.isEmpty()) QCoreApplication::removePostedEvents(window(), QEvent::UpdateRequest);
}

// A control that only moved (the marquee, each step) is copied within the window and only what
// it uncovered is painted: the window system is handed a strip rather than the control, and a
// strip next to the last one, where the last one's pixels may still be on their way.
QRegion FormCanvas::copy_moves(const forms::ChangedAreas& changed, const DesignScale& scale,
                               std::vector<const forms::ChangedAreas::Move*>& copied) {
  std::vector<QRect> copied_around;
  QRegion uncovered;
  for (const forms::ChangedAreas::Move& move : changed.moves()) {
    const std::optional<PixelMove> pixels = copyable_move(*form_, move, scale, devicePixelRatioF());
    if (!pixels) continue;
    const QRect around = (pixels->from | pixels->to) & rect();
    // Each copy takes pixels the other copies leave as they were.
    if (around.isEmpty() ||
        std::any_of(copied_around.begin(), copied_around.end(),
                    [&](const QRect& other) { return other.intersects(around); })) {
      continue;
    }
    copied.push_back(&move);
    copied_around.push_back(around);
    const QPoint by = pixels->to.topLeft() - pixels->from.topLeft();
    if (by.isNull()) continue;  // it stays on the same pixels
    scroll(by.x(), by.y(), around);
    uncovered += QRegion(around) - (around.translated(by) & around);
  }
  return uncovered;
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

void FormCanvas::to_twips(QPointF at, int& x_twips, int& y_twips) const {
  const DesignScale scale = scale_for(*form_, size());
  x_twips = static_cast<int>(scale.to_twips(static_cast<int>(at.x())));
  y_twips = static_cast<int>(scale.to_twips(static_cast<int>(at.y())));
}

forms::Control* FormCanvas::control_at(QPointF at, int& x_twips, int& y_twips) const {
  to_twips(at, x_twips, y_twips);
  return form_->control_at(x_twips, y_twips);
}

forms::ListBox* FormCanvas::held_list() const {
  if (detached()) return nullptr;
  const std::shared_ptr<forms::Control> control = held_list_.lock();
  if (!control || !control->shown() || !control->usable()) return nullptr;
  return control->as_list_box();
}

void FormCanvas::release_held() {
  held_part_ = ListPart::nothing;
  held_list_.reset();
  if (repeat_) repeat_->set_enabled(false);
}

void FormCanvas::repeat_held() {
  forms::ListBox* list = held_list();
  if (list == nullptr || held_part_ == ListPart::thumb) {
    if (repeat_) repeat_->set_enabled(false);
    return;
  }
  repeat_->set_interval_ms(kScrollRepeatIntervalMs);  // after the first delay
  // Only while the pointer stays on the part: a page area stops where the thumb reaches it.
  const forms::Bounds place = list->bounds_on_form();
  const ListGeometry geometry(*list);
  if (geometry.hit(pointer_x_ - place.left, pointer_y_ - place.top).part == held_part_) {
    list->set_top_index(geometry.scrolled(held_part_));
  }
}

void FormCanvas::mousePressEvent(QMouseEvent* event) {
  if (detached() || event->button() != Qt::LeftButton) return;
  release_held();
  forms::Control* control = control_at(event->position(), pointer_x_, pointer_y_);
  forms::ListBox* list = control == nullptr ? nullptr : control->as_list_box();
  if (list == nullptr) return;
  const forms::Bounds place = list->bounds_on_form();
  const ListGeometry geometry(*list);
  const ListHit hit = geometry.hit(pointer_x_ - place.left, pointer_y_ - place.top);
  // An entry is chosen when the button comes up, through the loop.
  if (hit.part == ListPart::entry || hit.part == ListPart::nothing) return;
  // The scroll bar has the press, and its release is no click.
  held_list_ = list->weak_from_this();
  held_part_ = hit.part;
  if (!list->usable()) return;
  list->take_keyboard();
  if (hit.part == ListPart::thumb) {
    thumb_grab_ = pointer_y_ - place.top - geometry.thumb().top;
  } else {
    list->set_top_index(geometry.scrolled(hit.part));
    if (!repeat_) {
      repeat_ = std::make_unique<forms::Timer>(*form_, "ScrollRepeat", kScrollRepeatDelayMs, false);
      repeat_->on_tick = [this] { repeat_held(); };
    }
    repeat_->set_interval_ms(kScrollRepeatDelayMs);
    repeat_->set_enabled(true);
  }
  if (input_callback_) input_callback_();  // the window mirrors the scrolled list
}

void FormCanvas::mouseMoveEvent(QMouseEvent* event) {
  if (detached() || !(event->buttons() & Qt::LeftButton)) return;
  to_twips(event->position(), pointer_x_, pointer_y_);
  if (held_part_ != ListPart::thumb) return;
  forms::ListBox* list = held_list();
  if (list == nullptr) return;
  const forms::Bounds place = list->bounds_on_form();
  const ListGeometry geometry(*list);
  const int top = geometry.top_for_thumb(pointer_y_ - place.top - thumb_grab_);
  if (top == list->top_index()) return;
  list->set_top_index(top);
  if (input_callback_) input_callback_();
}

void FormCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (detached() || event->button() != Qt::LeftButton) return;
  if (held_part_ != ListPart::nothing) {
    release_held();
    return;
  }
  int x = 0;
  int y = 0;
  forms::Control* control = control_at(event->position(), x, y);
  if (control == nullptr) return;
  if (forms::ListBox* list = control->as_list_box()) {
    const forms::Bounds place = list->bounds_on_form();
    // A click in the blank area below the last entry gives the list the keyboard too: a list
    // without a scroll bar has nothing else to click that does not choose.
    const ListHit hit = ListGeometry(*list).hit(x - place.left, y - place.top);
    loop_.post_list_click(*list, hit.part == ListPart::entry ? hit.entry : -1);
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
  list->scroll_by_wheel(event->angleDelta().y(), QApplication::wheelScrollLines());
  if (input_callback_) input_callback_();  // the window mirrors the scrolled list
}

void FormCanvas::keyPressEvent(QKeyEvent* event) {
  const std::optional<forms::ListKey> key = detached() ? std::nullopt : list_key(*event);
  if (!key) {
    QWidget::keyPressEvent(event);
    return;
  }
  loop_.post_key(*form_, *key);
  if (input_callback_) input_callback_();
}

}  // namespace platform::qt
