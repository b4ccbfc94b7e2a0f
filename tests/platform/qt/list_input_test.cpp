// A list box through a real (offscreen) window: its scroll bar, the wheel and the keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <ostream>
#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "platform/forms/list_box.h"
#include "platform/loop/event_loop.h"
#include "platform/loop/manual_clock.h"
#include "platform/qt/design_scale.h"
#include "platform/qt/form_canvas.h"
#include "platform/qt/list_geometry.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/render_to_png.h"

namespace platform::qt {
namespace {

// The board's card-count list, 250 entries of which 13 are shown, on a form shown at 100 %.
class ListInputTest : public ::testing::Test {
 protected:
  ListInputTest() {
    form.set_design_size(12180, 8520);
    list.move(4290, 2370, 825, 2790);
    list.set_font(forms::Font{"MS Sans Serif", 8.25, false, false});
    for (int i = 1; i <= 250; ++i) list.add_item(std::to_string(100 * i));
    list.on_click = [this] { chosen.push_back(list.list_index()); };
    form.show();
    backend.pump();
  }
  ~ListInputTest() override { QApplication::setWheelScrollLines(wheel_lines_before); }

  QWidget& canvas() { return *backend.window_of(form)->centralWidget(); }
  DesignScale scale() {
    return DesignScale(form.design_width(), form.design_height(), canvas().width(),
                       canvas().height());
  }
  // The pixel point of a place in twips from the list's corner.
  QPoint on_list(int x, int y) {
    return QPoint(scale().to_pixels(list.left() + x), scale().to_pixels(list.top() + y));
  }
  // A point on the scroll bar, `y` twips from the list's top edge.
  QPoint on_bar(int y) { return on_list(825 - 30 - 120, y); }
  int thumb_middle() {
    const ListSpan thumb = ListGeometry(list).thumb();
    return thumb.top + thumb.height / 2;
  }
  void press(QPoint at) { QTest::mousePress(&canvas(), Qt::LeftButton, {}, at); }
  void release(QPoint at) { QTest::mouseRelease(&canvas(), Qt::LeftButton, {}, at); }
  // The pointer moved with the button held.
  void drag_to(QPoint at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), canvas().mapToGlobal(QPointF(at)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&canvas(), &move);
  }
  void wheel(QPoint at, int eighths) {
    QWheelEvent turn(QPointF(at), canvas().mapToGlobal(QPointF(at)), QPoint(), QPoint(0, eighths),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&canvas(), &turn);
  }
  void key(Qt::Key pressed) { QTest::keyClick(&canvas(), pressed); }

  loop::ManualClock clock;
  loop::EventLoop loop{clock};
  forms::Form& form = loop.open<forms::Form>("form2");
  forms::ListBox& list = form.add<forms::ListBox>("NumberofCards");
  QtBackend backend{loop};
  std::vector<int> chosen;
  int wheel_lines_before = QApplication::wheelScrollLines();
};

TEST_F(ListInputTest, TheThumbFollowsThePointerAndItsReleaseIsNoClick) {
  const ListSpan track = ListGeometry(list).track();
  const int grab = thumb_middle();
  press(on_bar(grab));
  EXPECT_EQ(list.top_index(), 0);
  // Half the track down: about half the entries down.
  drag_to(on_bar(grab + (track.height - ListGeometry(list).thumb().height) / 2));
  EXPECT_NEAR(list.top_index(), 237 / 2, 3);
  // Far beyond the end, then back up to the page area where the release falls.
  drag_to(on_bar(4000));
  EXPECT_EQ(list.top_index(), 237);
  drag_to(on_bar(track.top + track.height / 2));
  const int dragged = list.top_index();
  EXPECT_LT(dragged, 237);
  release(on_bar(track.top + track.height / 2));
  backend.pump();
  EXPECT_EQ(list.top_index(), dragged);
  EXPECT_EQ(loop.queued_input(), 0u);
  EXPECT_TRUE(chosen.empty());
  EXPECT_TRUE(list.has_keyboard());
}

TEST_F(ListInputTest, AHeldArrowRepeatsAfterTheDelayWhileThePointerStaysOnIt) {
  const QPoint down_arrow = on_bar(2790 - 30 - 100);
  press(down_arrow);
  EXPECT_EQ(list.top_index(), 1);  // at once
  loop.run_for(kScrollRepeatDelayMs - 1);
  EXPECT_EQ(list.top_index(), 1);
  loop.run_for(1);
  EXPECT_EQ(list.top_index(), 2);
  loop.run_for(4 * kScrollRepeatIntervalMs);
  EXPECT_EQ(list.top_index(), 6);
  drag_to(on_list(200, 200));  // off the button: it stops
  loop.run_for(10 * kScrollRepeatIntervalMs);
  EXPECT_EQ(list.top_index(), 6);
  drag_to(down_arrow);  // back on it: it goes on
  loop.run_for(kScrollRepeatIntervalMs);
  EXPECT_EQ(list.top_index(), 7);
  release(down_arrow);
  loop.run_for(2000);
  EXPECT_EQ(list.top_index(), 7);
  EXPECT_EQ(loop.queued_input(), 0u);
  EXPECT_TRUE(chosen.empty());
}

TEST_F(ListInputTest, AHeldPageAreaPagesUntilTheThumbReachesThePointer) {
  const ListSpan track = ListGeometry(list).track();
  const int pointer = track.top + track.height * 3 / 4;
  press(on_bar(pointer));
  EXPECT_EQ(list.top_index(), 13);
  loop.run_for(kScrollRepeatDelayMs + 40 * kScrollRepeatIntervalMs);
  // The last page brought the thumb under the pointer, or just past it.
  const int pages = list.top_index() / 13;
  EXPECT_EQ(list.top_index(), 13 * pages);
  EXPECT_LT(list.top_index(), 237);
  EXPECT_NE(ListGeometry(list).hit(825 - 30 - 120, pointer).part, ListPart::page_down);
  list.set_top_index(13 * (pages - 1));
  EXPECT_EQ(ListGeometry(list).hit(825 - 30 - 120, pointer).part, ListPart::page_down);
  release(on_bar(pointer));
  EXPECT_TRUE(chosen.empty());
}

TEST_F(ListInputTest, TheWheelScrollsTheDesktopsLinesAndAddsUpAFineWheel) {
  const QPoint entries = on_list(200, 600);
  QApplication::setWheelScrollLines(5);
  wheel(entries, -120);
  EXPECT_EQ(list.top_index(), 5);
  QApplication::setWheelScrollLines(1);
  for (int step = 0; step < 6; ++step) wheel(entries, -20);  // a high-resolution wheel
  EXPECT_EQ(list.top_index(), 6);
  wheel(entries, 240);
  EXPECT_EQ(list.top_index(), 4);
  EXPECT_EQ(loop.queued_input(), 0u);
}

TEST_F(ListInputTest, KeysChooseAsAClickDoesOnceTheListHasTheKeyboard) {
  key(Qt::Key_End);  // no list has the keyboard: nothing moves
  backend.pump();
  EXPECT_EQ(list.current_index(), -1);

  // A click on the scroll bar gives the list the keyboard.
  press(on_bar(2790 - 30 - 100));
  release(on_bar(2790 - 30 - 100));
  key(Qt::Key_End);
  EXPECT_EQ(loop.queued_input(), 1u);  // through the loop's queue
  EXPECT_EQ(list.current_index(), -1);
  backend.pump();
  EXPECT_EQ(list.current_index(), 249);
  EXPECT_EQ(list.top_index(), 237);
  EXPECT_TRUE(chosen.empty());
  key(Qt::Key_Return);
  backend.pump();
  EXPECT_EQ(chosen, std::vector<int>{249});
  for (const Qt::Key moving : {Qt::Key_Home, Qt::Key_PageDown, Qt::Key_Down, Qt::Key_Up}) {
    key(moving);
  }
  key(Qt::Key_Space);
  key(Qt::Key_A);  // not a key of the lists
  backend.pump();
  EXPECT_EQ(chosen, (std::vector<int>{249, 12}));
  EXPECT_EQ(loop.queued_input(), 0u);
}

// A list of ten entries has no scroll bar: a click in the blank area below its last entry gives it
// the keyboard, and chooses nothing.
TEST_F(ListInputTest, AShortListTakesTheKeyboardFromAClickInItsBlankArea) {
  list.clear();
  for (int i = 1; i <= 10; ++i) list.add_item(std::to_string(i));
  const ListGeometry geometry(list);
  ASSERT_FALSE(geometry.has_scroll_bar());
  const int below_last = 30 + 11 * geometry.row_height();
  ASSERT_EQ(geometry.hit(200, below_last).part, ListPart::nothing);

  press(on_list(200, below_last));
  release(on_list(200, below_last));
  EXPECT_EQ(loop.queued_input(), 1u);  // through the loop's queue
  backend.pump();
  EXPECT_TRUE(list.has_keyboard());
  EXPECT_EQ(list.list_index(), -1);
  for (const Qt::Key pressed : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}) key(pressed);
  backend.pump();
  EXPECT_EQ(chosen, std::vector<int>{1});

  // A click on an entry still chooses it.
  const QPoint fourth = on_list(200, 30 + 3 * geometry.row_height() + geometry.row_height() / 2);
  press(fourth);
  release(fourth);
  backend.pump();
  EXPECT_EQ(chosen, (std::vector<int>{1, 3}));
}

// Each key of the lists as a user's key press arrives: at the window, from the window system,
// and on to the form's canvas.
struct ListKeyCase {
  const char* name;
  Qt::Key pressed;
  int current;  // from entry 20, with entries 15 to 27 shown
  bool chooses;

  friend void PrintTo(const ListKeyCase& c, std::ostream* out) { *out << c.name; }
};

class ListKeyTest : public ListInputTest, public ::testing::WithParamInterface<ListKeyCase> {};

TEST_P(ListKeyTest, AKeyPressAtTheWindowMovesOrChoosesAsItsKeySays) {
  list.take_keyboard();
  list.set_top_index(15);
  list.set_current_index(20);
  // The window the user types into is the active one, as the window manager makes it.
  backend.window_of(form)->activateWindow();
  QWindow* window = backend.window_of(form)->windowHandle();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  QTest::keyClick(window, GetParam().pressed);
  backend.pump();
  EXPECT_EQ(list.current_index(), GetParam().current);
  EXPECT_EQ(chosen, GetParam().chooses ? std::vector<int>{20} : std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(Keys, ListKeyTest,
                         ::testing::Values(ListKeyCase{"Up", Qt::Key_Up, 19, false},
                                           ListKeyCase{"Down", Qt::Key_Down, 21, false},
                                           ListKeyCase{"PageUp", Qt::Key_PageUp, 15, false},
                                           ListKeyCase{"PageDown", Qt::Key_PageDown, 27, false},
                                           ListKeyCase{"Home", Qt::Key_Home, 0, false},
                                           ListKeyCase{"End", Qt::Key_End, 249, false},
                                           ListKeyCase{"Return", Qt::Key_Return, 20, true},
                                           ListKeyCase{"KeypadEnter", Qt::Key_Enter, 20, true},
                                           ListKeyCase{"Space", Qt::Key_Space, 20, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListInputTest, TheCurrentEntryIsFramedWhileTheListHasTheKeyboard) {
  list.set_current_index(4);
  // The left edge of row 4, inside the border, where no text is drawn.
  const DesignScale at_100(form.design_width(), form.design_height(), 812, 568);
  const int x = at_100.to_pixels(list.left() + 30);
  const int top = at_100.to_pixels(list.top() + 30 + 4 * 198);
  const auto dark_pixels = [&](const QImage& image) {
    int dark = 0;
    for (int y = top + 1; y < top + 12; ++y) dark += image.pixelColor(x, y).lightness() < 128;
    return dark;
  };
  EXPECT_EQ(dark_pixels(render_form(form, 812, 568)), 0);
  list.take_keyboard();
  EXPECT_GE(dark_pixels(render_form(form, 812, 568)), 4);
  list.set_list_index(4);  // chosen: the frame shows on the selection colour
  const QImage chosen_row = render_form(form, 812, 568);
  int light = 0;
  for (int y = top + 1; y < top + 12; ++y) light += chosen_row.pixelColor(x, y).lightness() > 128;
  EXPECT_GE(light, 4);
}

}  // namespace
}  // namespace platform::qt
