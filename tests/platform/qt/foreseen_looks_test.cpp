// Looks a form foresees for its panels: their pictures are drawn before the panels show them, as
// the panels drawn in place would look, and only while the program waits for its next tick.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTest>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/form.h"
#include "platform/forms/panel3d.h"
#include "platform/loop/event_loop.h"
#include "platform/loop/manual_clock.h"
#include "platform/qt/form_canvas.h"
#include "platform/qt/form_painter.h"
#include "platform/qt/paint_caches.h"
#include "platform/qt/qt_backend.h"

namespace platform::qt {
namespace {

constexpr forms::Color kPaleYellow = 0x00C0FFFF;
constexpr forms::Color kBlue = 0x00FF0000;
constexpr forms::Color kWhite = 0x00FFFFFF;
constexpr forms::Color kBlack = 0x00000000;
const forms::Font kSquareFont{"Arial", 14, true, false};

// Ten squares as a board's, in two sizes a pixel apart, showing nothing yet.
void add_squares(forms::Form& form, std::vector<forms::Panel3D*>& squares) {
  form.set_design_size(12180, 8520);
  for (int i = 0; i < 10; ++i) {
    forms::Panel3D& square = form.add_element<forms::Panel3D>("Square", i);
    square.move(600 + i * 1000, 600, i % 2 == 0 ? 900 : 915, 700);
    square.set_font(kSquareFont);
    square.set_back_color(kPaleYellow);
    squares.push_back(&square);
  }
}

// Covered and uncovered numbers, and the centre's "F".
std::vector<forms::PanelLook> square_looks() {
  std::vector<forms::PanelLook> looks;
  for (const std::string caption : {"7", "12", "F"}) {
    looks.push_back({caption, kSquareFont, kPaleYellow, kBlack});
    looks.push_back({caption, kSquareFont, kBlue, kWhite});
  }
  return looks;
}

// Shows every square in one of the looks.
void show_looks(const std::vector<forms::Panel3D*>& squares) {
  const std::vector<forms::PanelLook> looks = square_looks();
  for (std::size_t i = 0; i < squares.size(); ++i) {
    const forms::PanelLook& look = looks[i % looks.size()];
    squares[i]->set_caption(look.caption);
    squares[i]->set_back_color(look.back_color);
    squares[i]->set_fore_color(look.fore_color);
  }
}

QImage painted(const forms::Form& form, QSize client, PaintCaches& caches) {
  QImage picture(client, QImage::Format_RGB32);
  picture.fill(Qt::black);
  QPainter painter(&picture);
  paint_form(painter, form, client, caches);
  return picture;
}

TEST(ForeseenLooksTest, APreparedLookIsCopiedAtOnceAndShowsThePixelsOfThePanelDrawnInPlace) {
  forms::Form form{"form2"};
  std::vector<forms::Panel3D*> squares;
  add_squares(form, squares);
  form.show();
  const QSize client(812, 568);
  const DesignScale scale = scale_for(form, client);
  PaintCaches caches;
  EXPECT_FALSE(prepare_panel_look(caches, *squares[0], square_looks()[0], scale))
      << "nothing is prepared before the first paint tells the pixel format";
  painted(form, client, caches);
  for (const forms::Panel3D* square : squares) {
    for (const forms::PanelLook& look : square_looks()) {
      EXPECT_TRUE(prepare_panel_look(caches, *square, look, scale)) << look.caption;
    }
  }
  // One picture for each look in each of the two sizes.
  EXPECT_EQ(caches.panels.size(), 2 * square_looks().size());
  const std::uint64_t made = caches.panels.images_made();

  show_looks(squares);
  PaintCaches in_place{{}, {}, PanelImages(0)};
  EXPECT_EQ(painted(form, client, caches), painted(form, client, in_place));
  EXPECT_EQ(caches.panels.images_made(), made) << "every square was copied from its picture";
}

// A board that deals one tick each 15 ms, in a real (offscreen) window on a manual clock.
class ForeseenLooksInAWindowTest : public ::testing::Test {
 protected:
  ForeseenLooksInAWindowTest() {
    add_squares(form, squares);
    form.show();
    backend.pump();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window()));
    // The first paint tells the pixel format of the window's pictures.
    EXPECT_TRUE(QTest::qWaitFor([&] { return canvas().painted_once(); }));
  }

  FormWindow* window() { return backend.window_of(form); }
  FormCanvas& canvas() { return static_cast<FormCanvas&>(*window()->centralWidget()); }

  loop::ManualClock clock;
  loop::EventLoop loop{clock};
  forms::Form& form = loop.open<forms::Form>("form2");
  std::vector<forms::Panel3D*> squares;
  QtBackend backend{loop};
  int ticks = 0;
};

TEST_F(ForeseenLooksInAWindowTest, AreDrawnBetweenTicksAndNeverWhenATickIsDue) {
  forms::Timer& deal = form.add_timer("Timer3", 15, true);
  deal.on_tick = [&] { ++ticks; };
  form.foresee_looks({{squares.begin(), squares.end()}, square_looks()});
  clock.advance(14);  // the next tick is due in 1 ms
  backend.pump();
  ASSERT_TRUE(window()->preparing());
  for (int round = 0; round < 20; ++round) QCoreApplication::processEvents();
  EXPECT_EQ(canvas().panel_images().images_made(), 0u) << "nothing while a tick is due";

  clock.advance(1);
  backend.pump();
  EXPECT_EQ(ticks, 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window()->preparing(); }));
  // One picture for each look in each size the squares have in pixels.
  const DesignScale scale = scale_for(form, canvas().size());
  std::set<std::pair<int, int>> sizes;
  for (const forms::Panel3D* square : squares) {
    const PixelRect rect = scale.to_pixels(square->bounds_on_form());
    sizes.emplace(rect.width, rect.height);
  }
  EXPECT_EQ(canvas().panel_images().size(), sizes.size() * square_looks().size());

  const std::uint64_t made = canvas().panel_images().images_made();
  show_looks(squares);
  backend.pump();  // repaints the squares at once
  EXPECT_EQ(canvas().panel_images().images_made(), made)
      << "the squares were copied from the pictures prepared for them";
}

// A look a panel shows in two paints is drawn in place both times; its picture is drawn once the
// program waits, and copied from then on.
TEST_F(ForeseenLooksInAWindowTest, ALookShownInTwoPaintsGetsItsPictureWhileTheProgramWaits) {
  for (const std::string caption : {"21", "22", "21"}) {
    squares[0]->set_caption(caption);
    backend.pump();
    EXPECT_EQ(canvas().panel_images().images_made(), 0u) << "painting " << caption;
  }
  EXPECT_TRUE(window()->preparing());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window()->preparing(); }));
  EXPECT_EQ(canvas().panel_images().images_made(), 1u);
  squares[0]->set_caption("22");
  backend.pump();
  squares[0]->set_caption("21");
  backend.pump();
  EXPECT_EQ(canvas().panel_images().images_made(), 1u) << "copied";
}

}  // namespace
}  // namespace platform::qt
