#pragma once

#include <QRegion>
#include <QWidget>
#include <chrono>
#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

#include "platform/forms/changed_areas.h"
#include "platform/forms/form.h"
#include "platform/forms/timer.h"
#include "platform/loop/event_loop.h"
#include "platform/qt/design_scale.h"
#include "platform/qt/list_geometry.h"
#include "platform/qt/paint_caches.h"

namespace platform::qt {

// The initial delay and the repeat rate of a held scroll bar button or page area, as Qt's own
// scroll bars have them.
constexpr int kScrollRepeatDelayMs = 500;
constexpr int kScrollRepeatIntervalMs = 50;

// The client area of a form's window: paints the form and turns mouse clicks and keys into the
// loop's queued input, hit-tested on the model. A list's scroll bar and the wheel scroll the list
// in the model at once (the window's own business, not the program's); a held arrow button or
// page area repeats on a timer of the loop. Once detached (its form is being unloaded) it never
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

  // Repaints what changed on the form since the last one: a few areas at once (controls that
  // only moved copied where that shows the same pixels), the whole form when Qt's loop next runs.
  void update_changed(const forms::ChangedAreas& changed);
  // Takes looks foreseen for the form's panels, to be prepared while the program waits.
  void foresee(std::vector<forms::ForeseenLooks> foreseen);
  // Whether looks wait for their pictures: foreseen ones, or ones the paints wanted.
  bool preparing() const { return !detached() && (!foreseen_.empty() || !caches_.wanted.empty()); }
  // Draws the pictures of waiting looks until `deadline` (at least one), those the paints
  // wanted first; returns whether some are left.
  bool prepare_until(std::chrono::steady_clock::time_point deadline);
  // Forgets the form for good.
  void detach();
  bool detached() const { return form_ == nullptr; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The control under a pixel of the canvas, or null.
  forms::Control* control_at(QPointF at, int& x_twips, int& y_twips) const;
  // A twips point of the design area.
  void to_twips(QPointF at, int& x_twips, int& y_twips) const;
  // The list whose scroll bar the held button pressed, while it can still scroll.
  forms::ListBox* held_list() const;
  // One step of a held arrow button or page area, while the pointer is still on it.
  void repeat_held();
  void release_held();
  // Copies the moves that can be copied, notes them in `copied` and returns what they uncovered.
  QRegion copy_moves(const forms::ChangedAreas& changed, const DesignScale& scale,
                     std::vector<const forms::ChangedAreas::Move*>& copied);

  forms::Form* form_;
  loop::EventLoop& loop_;
  std::function<void()> input_callback_;
  PaintCaches caches_;
  // The scroll bar part under the button held down, with the list it belongs to.
  std::weak_ptr<forms::Control> held_list_;
  ListPart held_part_ = ListPart::nothing;
  int pointer_x_ = 0;  // twips on the design area
  int pointer_y_ = 0;
  int thumb_grab_ = 0;                    // where the thumb was taken, from its top edge
  std::unique_ptr<forms::Timer> repeat_;  // on the form, while it is attached
  // Foreseen looks not yet prepared: the first group from its `next_look_` on, each look for
  // one panel of each size, font and bevel among the group's panels.
  std::deque<forms::ForeseenLooks> foreseen_;
  std::size_t next_look_ = 0;
};

}  // namespace platform::qt
