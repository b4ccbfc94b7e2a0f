#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "platform/forms/frame3d.h"
#include "platform/forms/list_box.h"
#include "platform/forms/panel3d.h"
#include "platform/forms/text_box.h"
#include "platform/qt/form_painter.h"
#include "platform/qt/paint_caches.h"
#include "platform/qt/repaint_region.h"

namespace platform::qt {
namespace {

struct Change {
  std::string what;
  std::function<void()> apply;
};

// A window's client area and its device pixel ratio.
struct Screen {
  QSize size;
  qreal ratio;

  std::string name() const {
    return std::to_string(size.width()) + "x" + std::to_string(size.height()) + "At" +
           std::to_string(qRound(ratio * 100)) + "Percent";
  }
  friend void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.name(); }
};

std::string name_of(const ::testing::TestParamInfo<Screen>& info) {
  return info.param.name();
}

// A window's picture kept up to date by repainting only the changed areas must equal a picture
// of the whole form drawn afresh, after every kind of change, at sizes that scale unevenly and at
// device pixel ratios where a design pixel's edge falls inside a device pixel.
class PartialRepaintTest : public ::testing::TestWithParam<Screen> {
 protected:
  PartialRepaintTest() {
    form.set_design_size(12180, 8520);
    form.set_back_color(0x0080FF80);
    form.set_font_size(14);
    marquee.move(180, 0, 6825, 615);
    marquee.set_back_color(0x0080FF80);
    marquee.set_bevel_outer(forms::Bevel::none);
    marquee.set_caption("Jubilo Bingo");
    marquee.set_font(forms::Font{"Arial", 27, true, true});
    square.move(2000, 2000, 900, 900);
    square.set_back_color(0x00FFFFFF);
    square.set_caption("17");
    frame.move(4000, 1500, 3000, 2500);
    frame.set_caption("Numbers");
    inner.move(300, 600, 1200, 700);
    inner.set_back_color(0x0000FFFF);
    inner.set_caption("B 7");
    text.move(500, 5000, 3000, 400);
    text.set_text("25,088 cards in play");
    list.move(8000, 2000, 1500, 2000);
    for (int i = 1; i <= 40; ++i) list.add_item(std::to_string(i));
    form.print_text(600, 7000, "BINGO", 24, 0x000000FF, "MS Sans Serif");
    // A card of squares side by side in a frame, as a board shows its cards.
    card.move(9700, 4300, 2300, 4000);
    card.set_caption("Card");
    for (int i = 0; i < kSquares; ++i) {
      forms::Panel3D& cell = form.add<forms::Panel3D>("Cell" + std::to_string(i), &card);
      cell.move(100 + (i % 10) * 210, 300 + (i / 10) * 300, 210, 300);
      cell.set_caption(std::to_string(i + 1));
      cell.set_enabled(i % 3 != 0);
      cells.push_back(&cell);
    }
    // Squares further apart than a repaint merges: each repaints as a rectangle of its own.
    for (int i = 0; i < kSpaced; ++i) {
      forms::Panel3D& cell = form.add<forms::Panel3D>("Spaced" + std::to_string(i));
      cell.move(300 + (i % 12) * 255, 5900 + (i / 12) * 500, 90, 300);
      cell.set_caption(std::to_string(i + 1));
      spaced.push_back(&cell);
    }
    form.show();
  }

  static constexpr int kSpaced = 24;
  // More squares than a change of a few controls touches: a call changes a few hundred.
  static constexpr int kSquares = 120;

  // Every other square of the card's rows of ten, as on a checkerboard: no two share an edge, so
  // each repaints as a rectangle of its own.
  static bool checkered(std::size_t square) { return (square % 10 + square / 10) % 2 == 1; }

  static QSize client() { return GetParam().size; }

  // A window's backing store: device pixels, painted in the client area's pixels.
  static QImage backing_store() {
    QImage picture(client() * GetParam().ratio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(GetParam().ratio);
    return picture;
  }

  static QImage without_ratio(QImage picture) {
    picture.setDevicePixelRatio(1);
    return picture;
  }

  QImage full_picture() const {
    QImage picture = backing_store();
    QPainter painter(&picture);
    paint_form(painter, form, client());
    return picture;
  }

  // Repaints the window where the form changed, as the window's paint event does: the backing
  // store is painted inside the repaint region, then handed to the screen. Qt hands the region
  // over rectangle by rectangle, each one's corner and size scaled and rounded on their own, so
  // at a fractional ratio a rectangle can reach a device pixel less far than a fill of the same
  // rectangle: the pixel of margin around each changed area is what keeps that pixel fresh.
  void repaint_changed() {
    const forms::ChangedAreas changed = form.take_changed_areas();
    QPainter painter(&backing);
    if (changed.whole()) {
      paint_form(painter, form, client(), caches);
      screen = without_ratio(backing.copy());
      return;
    }
    const QRegion region = repaint_region(changed, scale_for(form, client()));
    painter.setClipRegion(region);
    paint_form(painter, form, client(), caches, region);
    painter.end();
    const qreal ratio = GetParam().ratio;
    const QImage pixels = without_ratio(backing);
    QPainter flush(&screen);
    flush.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& rect : region) {
      const QRect device(QPoint(qRound(rect.x() * ratio), qRound(rect.y() * ratio)),
                         QSize(qRound(rect.width() * ratio), qRound(rect.height() * ratio)));
      flush.drawImage(device.topLeft(), pixels, device);
    }
  }

  forms::Form form{"Form1"};
  forms::Panel3D& marquee = form.add<forms::Panel3D>("Marquee");
  forms::Panel3D& square = form.add<forms::Panel3D>("Square");
  forms::Frame3D& frame = form.add<forms::Frame3D>("Frame");
  forms::Panel3D& inner = form.add<forms::Panel3D>("Inner", &frame);
  forms::TextBox& text = form.add<forms::TextBox>("Text1");
  forms::ListBox& list = form.add<forms::ListBox>("List");
  forms::Frame3D& card = form.add<forms::Frame3D>("Card");
  std::vector<forms::Panel3D*> cells;
  std::vector<forms::Panel3D*> spaced;
  PaintCaches caches;
  QImage backing = backing_store();
  // What the screen shows of the window, in device pixels.
  QImage screen{client() * GetParam().ratio, QImage::Format_RGB32};
};

TEST_P(PartialRepaintTest, RepaintingTheChangedAreasGivesThePixelsOfAFullRepaint) {
  const std::vector<Change> changes = {
      {"the marquee steps left", [&] { marquee.set_left(marquee.left() - 35); }},
      {"the marquee steps again", [&] { marquee.set_left(marquee.left() - 35); }},
      {"the marquee's colour", [&] { marquee.set_fore_color(0x000000FF); }},
      {"the marquee wraps", [&] { marquee.set_left(6000); }},
      {"the marquee's font", [&] { marquee.set_font_size(24); }},
      {"a square's colour and caption",
       [&] {
         square.set_back_color(0x000000FF);
         square.set_caption("BINGO");
       }},
      {"a child of a frame", [&] { inner.set_back_color(0x00FF0000); }},
      // The child's area comes first and lies inside the frame's: the frame's must not be lost.
      {"a child, then the frame around it",
       [&] {
         inner.set_caption("N 33");
         frame.set_back_color(0x00FFC0FF);
       }},
      {"a square, then the card around it, changed back",
       [&] {
         cells[5]->set_back_color(0x00FF0000);
         card.set_back_color(0x00E0E0E0);
         cells[5]->set_back_color(0x00C0C0C0);
       }},
      {"a child hidden", [&] { inner.set_visible(false); }},
      {"a frame moved over a square", [&] { frame.move(1500, 1800, 3000, 2500); }},
      {"a text longer than its box", [&] { text.set_text(std::string(200, 'W')); }},
      {"a list scrolled and chosen",
       [&] {
         list.set_top_index(12);
         list.set_list_index(14);
       }},
      {"a panel disabled", [&] { square.set_enabled(false); }},
      {"a square hidden over the printed text",
       [&] {
         square.move(500, 6800, 1500, 900);
         square.set_visible(false);
       }},
      // Squares apart repaint as rectangles of their own, each handed to the screen with its
      // corner and size rounded on their own: at 125 % some end a device pixel short of where a
      // fill of the square ends, and only the margin repaints that pixel.
      {"squares apart hidden, their edges showing what lies under them",
       [&] {
         for (forms::Panel3D* cell : spaced) cell->set_visible(false);
         for (std::size_t i = 0; i < cells.size(); ++i) {
           if (checkered(i)) cells[i]->set_visible(false);
         }
       }},
      {"squares apart shown again",
       [&] {
         for (forms::Panel3D* cell : spaced) cell->set_visible(true);
         for (std::size_t i = 0; i < cells.size(); ++i) {
           if (checkered(i)) cells[i]->set_visible(true);
         }
       }},
      {"every other square of a card",
       [&] {
         for (std::size_t i = 0; i < cells.size(); i += 2) {
           cells[i]->set_back_color(0x0000C0FF);
           cells[i]->set_caption(std::to_string(200 + i));
         }
       }},
      {"every square of a card and a square outside it",
       [&] {
         for (std::size_t i = 0; i < cells.size(); ++i) {
           cells[i]->set_back_color(0x00FFC0C0);
           cells[i]->set_caption(std::to_string(300 + i));
         }
         square.set_caption("42");
       }},
      {"a square shown and moved over a card and the printed text",
       [&] {
         square.set_visible(true);
         square.move(9500, 6500, 1500, 1200);
       }},
      {"the form prints", [&] { form.print_text(3000, 7500, "BINGO", 30, 0x00FF0000, "Arial"); }},
  };
  backing.fill(Qt::black);
  repaint_changed();
  ASSERT_EQ(screen, without_ratio(full_picture()));
  for (const Change& change : changes) {
    change.apply();
    EXPECT_FALSE(form.changed_areas().empty()) << change.what;
    repaint_changed();
    ASSERT_EQ(screen, without_ratio(full_picture())) << "after " << change.what;
  }
}

// A step of the marquee repaints a strip around it, not the window.
TEST_P(PartialRepaintTest, AMarqueeStepRepaintsOnlyAroundTheMarquee) {
  static_cast<void>(form.take_changed_areas());
  marquee.set_left(marquee.left() - 35);
  const forms::ChangedAreas changed = form.take_changed_areas();
  ASSERT_FALSE(changed.whole());
  const DesignScale scale = scale_for(form, client());
  const QRect repainted = repaint_region(changed, scale).boundingRect();
  EXPECT_LE(repainted.height(), scale.to_pixels(615) + 3);
  EXPECT_LE(repainted.width(), scale.to_pixels(6825 + 35) + 3);
}

// A change of every square of a card repaints the card, not the window.
TEST_P(PartialRepaintTest, ChangingEverySquareOfACardRepaintsOnlyTheCard) {
  static_cast<void>(form.take_changed_areas());
  for (forms::Panel3D* cell : cells) cell->set_back_color(0x00C0C0FF);
  const forms::ChangedAreas changed = form.take_changed_areas();
  ASSERT_FALSE(changed.whole());
  const DesignScale scale = scale_for(form, client());
  const PixelRect place = scale.to_pixels(card.bounds_on_form());
  const QRect around_card =
      QRect(place.left, place.top, place.width, place.height).adjusted(-2, -2, 2, 2);
  EXPECT_TRUE(around_card.contains(repaint_region(changed, scale).boundingRect()));
}

// Squares a few pixels apart (a card's, between their borders) repaint as the block around them:
// each rectangle of a repaint reaches the X server as a request of its own.
TEST_P(PartialRepaintTest, SquaresAFewPixelsApartRepaintAsOneRectangle) {
  std::vector<forms::Panel3D*> row;
  for (int i = 0; i < 6; ++i) {
    forms::Panel3D& cell = form.add<forms::Panel3D>("Near" + std::to_string(i));
    cell.move(300 + i * 345, 3600, 300, 300);  // 45 twips apart: 3 to 6 pixels here
    row.push_back(&cell);
  }
  static_cast<void>(form.take_changed_areas());
  for (forms::Panel3D* cell : row) cell->set_back_color(0x00C0C0FF);
  const forms::ChangedAreas changed = form.take_changed_areas();
  ASSERT_FALSE(changed.whole());
  EXPECT_EQ(repaint_region(changed, scale_for(form, client())).rectCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, PartialRepaintTest,
                         ::testing::Values(Screen{QSize(812, 568), 1}, Screen{QSize(1600, 1000), 1},
                                           Screen{QSize(1037, 731), 1},
                                           Screen{QSize(812, 568), 1.25},
                                           Screen{QSize(1037, 731), 1.25},
                                           Screen{QSize(812, 568), 1.5},
                                           Screen{QSize(1037, 731), 1.5},
                                           Screen{QSize(812, 568), 2}, Screen{QSize(1037, 731), 2}),
                         name_of);

}  // namespace
}  // namespace platform::qt
