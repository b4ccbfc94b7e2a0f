#pragma once

#include <QWidget>
#include <chrono>
#include <cstddef>
#include <deque>
#include <vector>

#include "platform/forms/form.h"
#include "platform/loop/event_loop.h"
#include "platform/qt/paint_caches.h"

namespace platform::qt {

// The client area of a form's window: paints the form and turns mouse clicks into the loop's
// queued input, hit-tested on the model. Once detached (its form is being unloaded) it never
// looks at the form again: every event that reaches it is dropped.
class FormCanvas : public QWidget {
 public:
  FormCanvas(forms::Form& form, loop::EventLoop& loop, QWidget* parent = nullptr);

  // Called after a click or a wheel turn was queued, so the owner can run the loop.
  void set_input_callback(std::function<void()> callback) { input_callback_ = std::move(callback); }
  // The image of the form's printed text that repaints draw from.
  const PrintedLayer& printed_layer() const { return caches_.printed; }
  // The laid-out texts of the form's controls that repaints draw.
  const TextLayouts& text_layouts() const { return caches_.texts; }
  // The pictures of the form's panels that repaints copy.
  const PanelImages& panel_images() const { return caches_.panels; }

  // Whether the canvas was painted (before, nothing foreseen can be prepared).
  bool painted_once() const { return caches_.painted_once(); }

  // Repaints what changed on the form since the last one: a few areas at once, the whole form
  // when Qt's loop next runs.
  void update_changed(const forms::ChangedAreas& changed);
  // Takes looks foreseen for the form's panels, to be prepared while the program waits.
  void foresee(std::vector<forms::ForeseenLooks> foreseen);
  // Whether looks wait for their pictures: foreseen ones, or ones the paints wanted.
  bool preparing() const { return !detached() && (!foreseen_.empty() || !caches_.wanted.empty()); }
  // Draws the pictures of waiting looks until `deadline` (at least one), those the paints
  // wanted first; returns whether some are left.
  bool prepare_until(std::chrono::steady_clock::time_point deadline);
  // Forgets the form for good.
  void detach() {
    form_ = nullptr;
    foreseen_.clear();
    caches_.wanted.clear();
  }
  bool detached() const { return form_ == nullptr; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  // The control under a pixel of the canvas, or null.
  forms::Control* control_at(QPointF at, int& x_twips, int& y_twips) const;

  forms::Form* form_;
  loop::EventLoop& loop_;
  std::function<void()> input_callback_;
  PaintCaches caches_;
  // Foreseen looks not yet prepared: the first group from its `next_look_` on, each look for
  // one panel of each size, font and bevel among the group's panels.
  std::deque<forms::ForeseenLooks> foreseen_;
  std::size_t next_look_ = 0;
};

}  // namespace platform::qt
