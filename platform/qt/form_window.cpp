#include "platform/qt/form_window.h"

#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <algorithm>

#include "platform/forms/menu_item.h"
#include "platform/qt/design_scale.h"
#include "platform/qt/window_manager.h"

namespace platform::qt {

namespace {

QString to_qstring(const std::string& text) {
  return QString::fromUtf8(text.c_str());
}

// Menu captions are shown as they are: an ampersand is not a shortcut marker here.
QString menu_text(const std::string& caption) {
  return to_qstring(caption).replace("&", "&&");
}

void describe(const forms::MenuItem& item, std::string& signature) {
  signature += item.caption();
  signature += item.visible() ? 'v' : '-';
  signature += item.enabled() ? 'e' : '-';
  signature += '(';
  for (const forms::MenuItem* child : item.items()) describe(*child, signature);
  signature += ')';
}

void add_entries(QMenu& menu, const forms::MenuItem& item, loop::EventLoop& loop,
                 const std::function<void()>& input_callback);

// One entry of a menu: a submenu when it has items, else an action that queues the choice.
void add_entry(QWidget& parent, const forms::MenuItem& item, loop::EventLoop& loop,
               const std::function<void()>& input_callback) {
  if (!item.visible()) return;
  if (!item.items().empty()) {
    QMenu* sub = new QMenu(menu_text(item.caption()), &parent);
    sub->setEnabled(item.enabled());
    add_entries(*sub, item, loop, input_callback);
    if (auto* bar = qobject_cast<QMenuBar*>(&parent)) {
      bar->addMenu(sub);
    } else {
      static_cast<QMenu&>(parent).addMenu(sub);
    }
    return;
  }
  QAction* action = new QAction(menu_text(item.caption()), &parent);
  action->setEnabled(item.enabled());
  std::weak_ptr<const forms::Control> target = item.weak_from_this();
  QObject::connect(action, &QAction::triggered, [target, &loop, input_callback] {
    auto chosen = std::const_pointer_cast<forms::Control>(target.lock());
    if (!chosen) return;
    loop.post_menu_choice(static_cast<forms::MenuItem&>(*chosen));
    if (input_callback) input_callback();
  });
  parent.addAction(action);
}

void add_entries(QMenu& menu, const forms::MenuItem& item, loop::EventLoop& loop,
                 const std::function<void()>& input_callback) {
  for (const forms::MenuItem* child : item.items()) add_entry(menu, *child, loop, input_callback);
}

}  // namespace

FormWindow::FormWindow(forms::Form& form, loop::EventLoop& loop,
                       std::function<void()> input_callback)
    : form_(&form),
      loop_(loop),
      canvas_(new FormCanvas(form, loop, this)),
      input_callback_(std::move(input_callback)) {
  canvas_->set_input_callback(input_callback_);
  setCentralWidget(canvas_);
  resize(static_cast<int>(form.design_width() / kTwipsPerPixel),
         static_cast<int>(form.design_height() / kTwipsPerPixel));
}

void FormWindow::sync() {
  if (detached()) return;
  if (!form_->visible()) {
    if (isVisible()) hide();
    return;
  }
  std::vector<forms::ForeseenLooks> foreseen = form_->take_foreseen_looks();
  if (!foreseen.empty()) canvas_->foresee(std::move(foreseen));
  if (painted_revision_ == form_->revision() && isVisible()) return;
  painted_revision_ = form_->revision();
  const QString title = to_qstring(form_->caption());
  if (windowTitle() != title) setWindowTitle(title);
  if (menu_signature() != menus_built_) rebuild_menus();
  apply_pointer();
  forms::ChangedAreas changed = form_->take_changed_areas();
  if (!isVisible()) {
    if (form_->maximized()) {
      show_maximized();
    } else {
      show();
    }
    shown_once_ = true;
    changed.add_whole();  // whatever changed while the window was hidden
  }
  canvas_->update_changed(changed);
}

bool FormWindow::preparing() const {
  return !detached() && canvas_->preparing();
}

bool FormWindow::prepare_until(std::chrono::steady_clock::time_point deadline) {
  return !detached() && canvas_->prepare_until(deadline);
}

void FormWindow::detach() {
  form_ = nullptr;
  canvas_->detach();
}

bool FormWindow::event(QEvent* event) {
  if (detached() && (event->type() == QEvent::Close || event->type() == QEvent::KeyPress ||
                     event->type() == QEvent::KeyRelease || event->type() == QEvent::Resize)) {
    event->ignore();
    return true;
  }
  return QMainWindow::event(event);
}

QRect restored_geometry(const QRect& available, double design_width, double design_height) {
  if (design_width <= 0 || design_height <= 0) design_width = design_height = 1;
  const double scale = kRestoredShare * std::min(available.width() / design_width,
                                                 available.height() / design_height);
  const QSize size(std::max(1, static_cast<int>(design_width * scale)),
                   std::max(1, static_cast<int>(design_height * scale)));
  QRect restored(QPoint(0, 0), size);
  restored.moveCenter(available.center());
  return restored;
}

void FormWindow::show_maximized() {
  // The geometry given before maximizing is the one a window manager restores the window to: a
  // window of the whole free area would come back with its title bar above the screen's edge,
  // where it can be neither moved nor maximized again. Without a window manager nobody answers
  // the request to maximize, so the window takes the screen's free area itself.
  if (const QScreen* target = screen()) {
    const QRect available = target->availableGeometry();
    setGeometry(window_manager_present()
                    ? restored_geometry(available, form_->design_width(), form_->design_height())
                    : available);
  }
  showMaximized();
}

void FormWindow::apply_pointer() {
  if (detached()) return;
  const Qt::CursorShape shape =
      form_->mouse_pointer() == forms::MousePointer::hourglass ? Qt::WaitCursor : Qt::ArrowCursor;
  if (cursor().shape() != shape) setCursor(shape);
}

void FormWindow::closeEvent(QCloseEvent* event) {
  // Closing the window unloads the form; the loop destroys it and the backend the window.
  event->ignore();
  if (detached() || loop_.in_handler()) return;
  forms::Form* form = form_;
  loop_.dispatch([form] { form->unload(); });
  if (input_callback_) input_callback_();
}

std::string FormWindow::menu_signature() const {
  std::string signature;
  for (const forms::MenuItem* menu : form_->menu_bar()) describe(*menu, signature);
  return signature;
}

void FormWindow::rebuild_menus() {
  menus_built_ = menu_signature();
  QMenuBar* bar = menuBar();
  bar->clear();
  for (const forms::MenuItem* menu : form_->menu_bar()) {
    add_entry(*bar, *menu, loop_, input_callback_);
  }
  bar->setVisible(!form_->menu_bar().empty());
}

}  // namespace platform::qt
