#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <cmath>
#include <csignal>

#include "platform/forms/form.h"
#include "platform/forms/list_box.h"
#include "platform/forms/panel3d.h"
#include "platform/loop/event_loop.h"
#include "platform/loop/manual_clock.h"
#include "platform/loop/stop_signals.h"
#include "platform/qt/design_scale.h"
#include "platform/qt/form_canvas.h"
#include "platform/qt/printed_layer.h"
#include "platform/qt/qt_backend.h"

namespace platform::qt {
namespace {

// A form in a real (offscreen) window, driven by the backend on a manual clock.
class BackendTest : public ::testing::Test {
 protected:
  BackendTest() {
    form.set_design_size(12180, 8520);
    form.set_caption("JUBILO BINGO");
    panel.move(1500, 1500, 3000, 1500);
    panel.on_click = [this] { ++clicks; };
    form.show();
    backend.pump();
  }

  FormWindow& window() { return *backend.window_of(form); }
  // A board opened maximized, once the platform (the window manager) has answered the request
  // through its event queue.
  FormWindow& maximized_board() {
    forms::Form& board = loop.open<forms::Form>("form2");
    board.set_design_size(15360, 8880);
    board.set_maximized(true);
    board.show();
    backend.pump();
    FormWindow& shown = *backend.window_of(board);
    if (const QScreen* screen = shown.screen()) {
      (void)QTest::qWaitFor([&] { return shown.frameGeometry() == screen->availableGeometry(); });
    }
    return shown;
  }
  QWidget& canvas() { return *window().centralWidget(); }
  // The pixel point of a place in twips on the canvas.
  QPoint at(int x, int y) {
    const DesignScale scale(12180, 8520, canvas().width(), canvas().height());
    return QPoint(scale.to_pixels(x), scale.to_pixels(y));
  }

  loop::ManualClock clock;
  loop::EventLoop loop{clock};
  forms::Form& form = loop.open<forms::Form>("Form1");
  forms::Panel3D& panel = form.add<forms::Panel3D>("Panel");
  QtBackend backend{loop};
  int clicks = 0;
};

TEST_F(BackendTest, EveryShownFormGetsAWindowWithItsCaption) {
  ASSERT_NE(backend.window_of(form), nullptr);
  EXPECT_TRUE(window().isVisible());
  EXPECT_EQ(window().windowTitle(), "JUBILO BINGO");
}

TEST_F(BackendTest, AClickOnTheCanvasReachesTheControlThroughTheLoop) {
  QTest::mouseClick(&canvas(), Qt::LeftButton, {}, at(3000, 2000));
  EXPECT_EQ(loop.queued_input(), 1u);
  backend.pump();
  EXPECT_EQ(clicks, 1);
  QTest::mouseClick(&canvas(), Qt::LeftButton, {}, at(6000, 6000));
  backend.pump();
  EXPECT_EQ(clicks, 1);
}

TEST_F(BackendTest, AClickIsHitTestedOnTheModelWhenItIsDelivered) {
  QTest::mouseClick(&canvas(), Qt::LeftButton, {}, at(3000, 2000));
  panel.set_enabled(false);
  backend.pump();
  EXPECT_EQ(clicks, 0);
}

TEST_F(BackendTest, AListClickChoosesTheEntryUnderThePointer) {
  forms::ListBox& list = form.add<forms::ListBox>("NumberofPlayers");
  list.move(6000, 1000, 1500, 3000);
  for (int i = 1; i <= 100; ++i) list.add_item(std::to_string(i));
  int chosen = -1;
  list.on_click = [&] { chosen = list.list_index(); };
  backend.pump();
  QTest::mouseClick(&canvas(), Qt::LeftButton, {}, at(6300, 1000 + 30 + 198 * 2 + 99));
  backend.pump();
  EXPECT_EQ(chosen, 2);
}

TEST_F(BackendTest, MenusBecomeARealMenuBarWhoseChoicesGoThroughTheLoop) {
  forms::MenuItem& quit = form.add_menu("Quit", "Quit");
  quit.on_click = [this] { loop.quit(); };
  backend.pump();
  const QList<QAction*> actions = window().menuBar()->actions();
  ASSERT_EQ(actions.size(), 1);
  EXPECT_EQ(actions[0]->text(), "Quit");
  actions[0]->trigger();
  EXPECT_FALSE(loop.quit_requested());
  loop.run_until_idle();
  EXPECT_TRUE(loop.quit_requested());
}

TEST_F(BackendTest, TheHourglassIsTheBusyCursorAtOnce) {
  form.set_mouse_pointer(forms::MousePointer::hourglass);
  EXPECT_EQ(window().cursor().shape(), Qt::WaitCursor);
  form.set_mouse_pointer(forms::MousePointer::arrow);
  EXPECT_EQ(window().cursor().shape(), Qt::ArrowCursor);
}

TEST_F(BackendTest, ClosingTheWindowUnloadsTheForm) {
  bool unloaded = false;
  form.on_unload = [&] { unloaded = true; };
  window().close();
  EXPECT_TRUE(unloaded);
  EXPECT_TRUE(loop.forms().empty());
  EXPECT_EQ(backend.window_of(form), nullptr);
}

// A maximized form's window, frame and all, covers the screen's free area once the platform (the
// window manager) has answered the request to maximize, through its event queue.
TEST_F(BackendTest, AMaximizedFormsWindowCoversTheScreensAvailableArea) {
  FormWindow& shown = maximized_board();
  ASSERT_NE(shown.screen(), nullptr);
  const QRect available = shown.screen()->availableGeometry();
  EXPECT_EQ(shown.frameGeometry(), available);
  EXPECT_TRUE(shown.isMaximized());
}

// Restored (a double click on its title bar), a maximized window keeps its frame on the screen:
// the design area's shape at three quarters of the free area, centred. Maximized again, it covers
// the free area again.
TEST_F(BackendTest, AMaximizedWindowRestoresInsideTheScreensAvailableArea) {
  FormWindow& shown = maximized_board();
  ASSERT_NE(shown.screen(), nullptr);
  const QRect available = shown.screen()->availableGeometry();
  const QRect expected = restored_geometry(available, 15360, 8880);
  EXPECT_EQ(shown.frameGeometry(), available);
  EXPECT_TRUE(shown.isMaximized());
  EXPECT_EQ(shown.normalGeometry(), expected);

  shown.showNormal();
  EXPECT_FALSE(shown.isMaximized());
  (void)QTest::qWaitFor([&] { return shown.geometry() == expected; });
  EXPECT_EQ(shown.geometry(), expected);
  EXPECT_TRUE(available.contains(shown.frameGeometry())) << "frame outside the free area";
  EXPECT_GT(shown.frameGeometry().top(), available.top());  // the title bar is on the screen

  shown.showMaximized();
  EXPECT_TRUE(shown.isMaximized());
  (void)QTest::qWaitFor([&] { return shown.frameGeometry() == available; });
  EXPECT_EQ(shown.frameGeometry(), available);
  EXPECT_EQ(shown.normalGeometry(), expected);
}

TEST(RestoredGeometryTest, TheDesignShapeAtThreeQuartersOfTheFreeAreaCentred) {
  struct Case {
    QRect available;
    int design_width;
    int design_height;
  };
  for (const Case& c : {Case{QRect(0, 0, 1600, 1000), 12180, 8520},     // the menu
                        Case{QRect(0, 0, 1600, 1000), 15360, 8880},     // a board: wider
                        Case{QRect(0, 30, 1920, 1050), 12180, 8520},    // a panel at the top
                        Case{QRect(1920, 0, 1080, 1920), 15360, 8880},  // a portrait screen
                        Case{QRect(0, 0, 8, 6), 15360, 8880}}) {        // a tiny one
    SCOPED_TRACE(::testing::Message() << c.available.x() << "," << c.available.y() << " "
                                      << c.available.width() << "x" << c.available.height());
    const QRect restored = restored_geometry(c.available, c.design_width, c.design_height);
    EXPECT_TRUE(c.available.contains(restored));
    EXPECT_LE(std::abs(restored.center().x() - c.available.center().x()), 1);
    EXPECT_LE(std::abs(restored.center().y() - c.available.center().y()), 1);
    // One side at three quarters of the free area's, the other within it; the design's shape.
    const bool full_width = std::abs(restored.width() - c.available.width() * 3 / 4) <= 1;
    const bool full_height = std::abs(restored.height() - c.available.height() * 3 / 4) <= 1;
    EXPECT_TRUE(full_width || full_height);
    EXPECT_LE(restored.width(), c.available.width() * 3 / 4 + 1);
    EXPECT_LE(restored.height(), c.available.height() * 3 / 4 + 1);
    EXPECT_NEAR(static_cast<double>(restored.width()) / restored.height(),
                static_cast<double>(c.design_width) / c.design_height,
                2.0 / std::min(restored.width(), restored.height()) * 2);
  }
}

TEST_F(BackendTest, TimersTickFromThePump) {
  int ticks = 0;
  forms::Timer& timer = form.add_timer("Timer1", 100, true);
  timer.on_tick = [&] { ++ticks; };
  clock.advance(100);
  backend.pump();
  EXPECT_EQ(ticks, 1);
}

// A window whose form prints on every tick, as a won board does: each repaint draws the one new
// text, however many came before (a grab paints the canvas as a repaint does).
TEST_F(BackendTest, AWindowThatKeepsPrintingRepaintsOnlyTheNewText) {
  forms::Timer& timer = form.add_timer("Timer5", 50, true);
  timer.on_tick = [this] {
    const int number = static_cast<int>(form.printed().size());
    form.print_text(number * 3701 % 11000 + 1, number * 2903 % 8000 + 1, "BINGO", number % 72 + 1,
                    0x000000FF, "MS Sans Serif");
  };
  const PrintedLayer& layer = static_cast<FormCanvas&>(canvas()).printed_layer();
  for (std::size_t tick = 1; tick <= 120; ++tick) {
    clock.advance(50);
    backend.pump();
    canvas().grab();
    ASSERT_EQ(form.printed().size(), tick);
    EXPECT_EQ(layer.texts_drawn_last(), 1u) << "tick " << tick;
  }
}

// A stop signal wakes the backend at once (not at its next look at the model): the pump runs,
// drops what waits and ends the application's loop; the program ends as on "Quit".
TEST(BackendStopSignalsTest, AStopSignalWakesTheBackendWhichEndsTheProgram) {
  loop::ManualClock clock;
  loop::EventLoop loop{clock};
  loop::StopSignals stop_signals;
  loop.quit_on(stop_signals);
  forms::Form& form = loop.open<forms::Form>("frmMenu");
  forms::Panel3D& panel = form.add<forms::Panel3D>("Panel");
  int clicks = 0;
  panel.on_click = [&] { ++clicks; };
  form.show();
  QtBackend backend{loop};
  backend.pump();  // the next look at the model is a while away: no timer runs
  loop.post_click(panel);
  ASSERT_EQ(::raise(SIGTERM), 0);
  QCoreApplication::processEvents();  // what is ready now, without waiting
  EXPECT_EQ(loop.queued_input(), 0u);
  EXPECT_EQ(clicks, 0);
  // Run as the program runs it, the backend ends with "Quit"'s exit code.
  EXPECT_EQ(backend.exec(), 0);
  EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace platform::qt
