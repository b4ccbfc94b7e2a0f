#include <gtest/gtest.h>

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <cmath>
#include <vector>

#include "platform/forms/form.h"
#include "platform/forms/panel3d.h"
#include "platform/loop/event_loop.h"
#include "platform/loop/manual_clock.h"
#include "platform/qt/form_painter.h"
#include "platform/qt/paint_caches.h"
#include "platform/qt/qt_backend.h"

namespace platform::qt {
namespace {

// Notes the region of each paint of a widget.
class PaintWatch : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      painted.push_back(static_cast<QPaintEvent*>(event)->region());
    return false;
  }
  std::vector<QRegion> painted;
};

// Whether two pictures have the same pixels; where they differ, the size or first pixel that does.
::testing::AssertionResult same_pixels(const QImage& shown, const QImage& painted) {
  if (shown.size() != painted.size()) {
    return ::testing::AssertionFailure() << "sizes " << shown.width() << "x" << shown.height()
                                         << " and " << painted.width() << "x" << painted.height();
  }
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      if (shown.pixel(x, y) != painted.pixel(x, y)) {
        return ::testing::AssertionFailure()
               << "pixel " << x << "," << y << " shows " << std::hex << shown.pixel(x, y)
               << ", not " << painted.pixel(x, y);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// The menu's marquee in a real (offscreen) window, stepped through a whole pass: a step copies the
// marquee within the window and paints only what it uncovered, where copying gives the pixels of
// painting afresh; elsewhere (under a panel painted over it) it repaints. The window must show
// what a paint of the whole form shows, after every step.
class MovedControlTest : public ::testing::Test {
 protected:
  MovedControlTest() {
    form.set_design_size(12180, 8520);
    form.set_back_color(0x0080FF80);
    marquee.move(180, 0, 6825, 615);
    marquee.set_back_color(0x0080FF80);
    marquee.set_bevel_outer(forms::Bevel::none);
    marquee.set_caption("Jubilo Bingo");
    marquee.set_font(forms::Font{"Arial", 27, true, true});
    // Printed text under the marquee's path, and a panel over a part of it.
    form.print_text(3000, 100, "BINGO", 20, 0x000000FF, "Arial");
    over.move(11000, 300, 1000, 900);
    over.set_back_color(0x00FF0000);
    over.set_caption("over");
    form.show();
    backend.pump();
    // Shown and painted once, as a window on a screen is before the program's first tick.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(backend.window_of(form)));
    QCoreApplication::processEvents();
    canvas().installEventFilter(&watch);
  }

  QWidget& canvas() { return *backend.window_of(form)->centralWidget(); }

  // The program's work, then whatever Qt's loop has waiting.
  void pump() {
    backend.pump();
    QCoreApplication::processEvents();
  }

  // The marquee's band of the window as the screen shows it.
  QImage shown() {
    QWidget& window = *backend.window_of(form);
    const QPoint corner = canvas().mapTo(&window, QPoint(0, 0));
    return window.screen()
        ->grabWindow(window.winId(), corner.x(), corner.y(), canvas().width(), band_height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }

  // The same band painted from scratch.
  QImage painted_afresh() {
    const qreal ratio = canvas().devicePixelRatioF();
    QImage picture(QSize(canvas().width(), band_height()) * ratio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    QPainter painter(&picture);
    PaintCaches fresh;
    paint_form(painter, form, canvas().size(), fresh,
               QRegion(0, 0, canvas().width(), band_height()));
    painter.end();
    return picture;
  }

  int band_height() { return scale_for(form, canvas().size()).to_pixels(1200); }

  loop::ManualClock clock;
  loop::EventLoop loop{clock};
  forms::Form& form = loop.open<forms::Form>("Form1");
  forms::Panel3D& marquee = form.add<forms::Panel3D>("Marquee");
  forms::Panel3D& over = form.add<forms::Panel3D>("Over");
  QtBackend backend{loop};
  PaintWatch watch;
};

TEST_F(MovedControlTest, EveryStepOfAPassShowsWhatAWholePaintShows) {
  const DesignScale scale = scale_for(form, canvas().size());
  const QRect window_area(QPoint(0, 0), canvas().size());
  const auto pixels = [&](const forms::Bounds& bounds) {
    const PixelRect place = scale.to_pixels(bounds);
    return QRect(place.left, place.top, place.width, place.height);
  };
  const QRect over_place = pixels(over.bounds_on_form());
  // Only at a whole device pixel ratio does a design pixel cover whole device pixels, so that a
  // copy lands where a paint would; elsewhere every step repaints the marquee.
  const qreal ratio = canvas().devicePixelRatioF();
  const bool copies = ratio == std::floor(ratio);
  int copied_steps = 0;
  for (int left = 12300; left > -6700; left -= 35) {
    watch.painted.clear();
    marquee.set_left(left);
    pump();
    ASSERT_TRUE(same_pixels(shown(), painted_afresh())) << "marquee at " << left;
    const QRect marquee_place = pixels(marquee.bounds_on_form());
    const QRect was = pixels(forms::Bounds{left + 35, 0, 6825, 615});
    // Inside the window, clear of the panel over it and as wide as it was (its edges round on
    // their own), a step paints a strip a few pixels wide.
    if (copies && window_area.contains(marquee_place) &&
        !(was | marquee_place).intersects(over_place) && was.size() == marquee_place.size()) {
      ASSERT_EQ(watch.painted.size(), 1u) << "marquee at " << left;
      EXPECT_LE(watch.painted.front().boundingRect().width(), scale.to_pixels(35) + 1)
          << "marquee at " << left;
      ++copied_steps;
    }
  }
  if (copies) {
    EXPECT_GT(copied_steps, 50);
  }
}

// Two controls moved at once, and a change where one of them was: each is copied or repainted,
// and the change is painted over what the copies left.
TEST_F(MovedControlTest, TwoMovesAndAChangeBesideThemShowAsAWholePaint) {
  marquee.set_left(2000);
  pump();
  marquee.set_left(1965);
  over.set_top(2000);
  form.print_text(8700, 100, "B 12", 10, 0x00000000, "Arial");
  pump();
  EXPECT_TRUE(same_pixels(shown(), painted_afresh()));
  over.set_top(300);
  over.set_left(5000);  // back over the marquee: painted over it, it is repainted
  marquee.set_left(1930);
  pump();
  EXPECT_TRUE(same_pixels(shown(), painted_afresh()));
}

}  // namespace
}  // namespace platform::qt
