#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

#include "platform/forms/form.h"
#include "platform/forms/panel3d.h"
#include "platform/loop/event_loop.h"
#include "platform/loop/manual_clock.h"
#include "platform/loop/steady_clock.h"
#include "platform/qt/design_scale.h"
#include "platform/qt/qt_backend.h"

namespace platform::qt {
namespace {

// A click that the window system delivers while a handler blocks: it waits in Qt's queue and
// is hit-tested on the model only once the handler has returned.
class QueuedClickTest : public ::testing::Test {
 protected:
  QueuedClickTest() {
    form.set_design_size(12180, 8520);
    target.move(1500, 1500, 3000, 1500);
    target.on_click = [this] { ++target_clicks; };
    other.move(6000, 6000, 3000, 1500);
    other.on_click = [this] { ++other_clicks; };
    busy.move(6000, 1500, 1500, 1500);
    form.show();
    backend.pump();
  }

  // The user's click on the target's place, arriving while `busy`'s handler runs.
  void click_target_during_busy_handler(std::function<void()> then) {
    QWidget* canvas = backend.window_of(form)->centralWidget();
    const DesignScale scale(12180, 8520, canvas->width(), canvas->height());
    const QPointF at(scale.to_pixels(3000), scale.to_pixels(2000));
    busy.on_click = [this, canvas, at, then] {
      QCoreApplication::postEvent(
          canvas, new QMouseEvent(QEvent::MouseButtonRelease, at, canvas->mapToGlobal(at),
                                  Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
      loop.pause(2000);
      then();
    };
    loop.post_click(busy);
    backend.pump();
    for (int round = 0; round < 5; ++round) QCoreApplication::processEvents();
  }

  loop::ManualClock clock;
  loop::EventLoop loop{clock};
  forms::Form& form = loop.open<forms::Form>("form2");
  forms::Panel3D& target = form.add<forms::Panel3D>("Target");
  forms::Panel3D& other = form.add<forms::Panel3D>("Other");
  forms::Panel3D& busy = form.add<forms::Panel3D>("Busy");
  QtBackend backend{loop};
  int target_clicks = 0;
  int other_clicks = 0;
};

TEST_F(QueuedClickTest, ReachesTheTargetWhenNothingChanged) {
  click_target_during_busy_handler([] {});
  EXPECT_EQ(target_clicks, 1);
}

TEST_F(QueuedClickTest, IsLostWhenTheTargetWasDisabledMeanwhile) {
  click_target_during_busy_handler([this] { target.set_enabled(false); });
  EXPECT_EQ(target_clicks, 0);
}

TEST_F(QueuedClickTest, ReachesWhatLiesAtThePointerWhenItIsHandled) {
  click_target_during_busy_handler([this] { other.move(1500, 1500, 3000, 1500); });
  EXPECT_EQ(target_clicks, 0);
  EXPECT_EQ(other_clicks, 1);
}

// The backend on the real clock inside Qt's own event loop: timers tick and a quit ends exec.
TEST(RealClockBackendTest, TicksFromQtsEventLoopUntilTheProgramQuits) {
  loop::SteadyClock clock;
  loop::EventLoop loop(clock);
  forms::Form& form = loop.open<forms::Form>("Form1");
  forms::Timer& timer = form.add_timer("Timer1", 1, true);
  std::vector<std::int64_t> ticks;
  timer.on_tick = [&] {
    ticks.push_back(clock.now_ms());
    if (ticks.size() == 4) loop.quit();
  };
  const std::int64_t armed = clock.now_ms();
  form.show();
  QtBackend backend(loop);
  QTimer guard;  // ends a hanging run
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { QApplication::exit(1); });
  guard.start(5000);
  EXPECT_EQ(backend.exec(), 0);
  ASSERT_EQ(ticks.size(), 4u);
  // Never early: tick k comes at the earliest k granularity steps after the timer started.
  for (std::size_t k = 0; k < ticks.size(); ++k) {
    EXPECT_GE(ticks[k], armed + 15 * static_cast<std::int64_t>(k + 1));
  }
}

}  // namespace
}  // namespace platform::qt
