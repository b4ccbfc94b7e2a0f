#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>

#include "platform/forms/form.h"
#include "platform/forms/panel3d.h"
#include "platform/loop/event_loop.h"
#include "platform/loop/manual_clock.h"
#include "platform/qt/design_scale.h"
#include "platform/qt/qt_backend.h"

namespace platform::qt {
namespace {

// A board whose "Return" panel unloads it, over a menu that stays. The events that wait in Qt's
// queue when the board goes (an operator's quick second click, a paint, a close from the window
// manager) must find a window that no longer reaches the board.
class UnloadedWindowTest : public ::testing::Test {
 protected:
  UnloadedWindowTest() {
    menu.set_design_size(12180, 8520);
    menu_panel.move(1500, 1500, 3000, 1500);
    menu_panel.on_click = [this] { ++menu_clicks; };
    board.set_design_size(12180, 8520);
    leave.move(1500, 1500, 3000, 1500);
    leave.on_click = [this] {
      ++leave_clicks;
      board.unload();
    };
    menu.show();
    board.show();
    backend.pump();
    window = backend.window_of(board);
    canvas = window->centralWidget();
    const DesignScale scale(12180, 8520, canvas->width(), canvas->height());
    on_leave = QPointF(scale.to_pixels(3000), scale.to_pixels(2000));
  }

  void post_mouse(QEvent::Type type, Qt::MouseButtons held) {
    QCoreApplication::postEvent(
        canvas, new QMouseEvent(type, on_leave, canvas->mapToGlobal(on_leave), Qt::LeftButton, held,
                                Qt::NoModifier));
  }
  void send_mouse(QEvent::Type type, Qt::MouseButtons held) {
    QMouseEvent event(type, on_leave, canvas->mapToGlobal(on_leave), Qt::LeftButton, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &event);
  }
  // Unloads the board through the loop, as a handler would; the board is destroyed after it.
  void unload_board() {
    loop.dispatch([this] { board.unload(); });
    ASSERT_EQ(backend.window_of(menu) != nullptr, true);
    ASSERT_EQ(loop.forms().size(), 1u);
  }

  loop::ManualClock clock;
  loop::EventLoop loop{clock};
  forms::Form& menu = loop.open<forms::Form>("Form1");
  forms::Panel3D& menu_panel = menu.add<forms::Panel3D>("Panel");
  forms::Form& board = loop.open<forms::Form>("form2");
  forms::Panel3D& leave = board.add<forms::Panel3D>("Return");
  QtBackend backend{loop};
  QPointer<FormWindow> window;
  QWidget* canvas = nullptr;
  QPointF on_leave;
  int menu_clicks = 0;
  int leave_clicks = 0;
};

TEST_F(UnloadedWindowTest, ClicksQueuedBehindTheClickThatUnloadsTheBoardDoNothing) {
  // The first click is taken into the loop; the rest of a quick burst still waits in Qt's queue
  // when the loop runs the first and the board goes.
  send_mouse(QEvent::MouseButtonPress, Qt::LeftButton);
  send_mouse(QEvent::MouseButtonRelease, Qt::NoButton);
  post_mouse(QEvent::MouseButtonPress, Qt::LeftButton);
  post_mouse(QEvent::MouseButtonRelease, Qt::NoButton);
  post_mouse(QEvent::MouseButtonDblClick, Qt::LeftButton);
  post_mouse(QEvent::MouseButtonRelease, Qt::NoButton);
  backend.pump();
  ASSERT_EQ(leave_clicks, 1);
  ASSERT_EQ(loop.forms().size(), 1u);
  ASSERT_FALSE(window.isNull());  // deleted later: the queued events still reach it
  QCoreApplication::sendPostedEvents(canvas, 0);
  EXPECT_EQ(loop.queued_input(), 0u);
  backend.pump();
  EXPECT_EQ(leave_clicks, 1);
  EXPECT_EQ(menu_clicks, 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
}

TEST_F(UnloadedWindowTest, APressAndReleaseAfterTheUnloadDoNothing) {
  ASSERT_NO_FATAL_FAILURE(unload_board());
  ASSERT_FALSE(window.isNull());
  send_mouse(QEvent::MouseButtonPress, Qt::LeftButton);
  send_mouse(QEvent::MouseButtonRelease, Qt::NoButton);
  EXPECT_EQ(loop.queued_input(), 0u);
  backend.pump();
  EXPECT_EQ(menu_clicks, 0);
}

TEST_F(UnloadedWindowTest, APaintAndACloseAfterTheUnloadDoNothing) {
  ASSERT_NO_FATAL_FAILURE(unload_board());
  ASSERT_FALSE(window.isNull());
  QPaintEvent paint(canvas->rect());
  QCoreApplication::sendEvent(canvas, &paint);
  QCloseEvent close;
  QCoreApplication::sendEvent(window.data(), &close);
  backend.pump();
  EXPECT_EQ(loop.forms().size(), 1u);
  EXPECT_TRUE(menu.loaded());
  EXPECT_EQ(loop.handler_failures(), 0);
}

}  // namespace
}  // namespace platform::qt
