// A window's pictures of its panels: a panel copied from its picture shows exactly the pixels of
// the panel drawn in place, a picture is drawn once for each look shown again (or foreseen) and
// anew for any change of it, and the pictures stay within their room.
#include "platform/qt/panel_images.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "platform/forms/frame3d.h"
#include "platform/forms/panel3d.h"
#include "platform/qt/form_painter.h"
#include "platform/qt/paint_caches.h"
#include "platform/qt/qt_style.h"
#include "tests/support/qsize_print.h"

namespace platform::qt {
namespace {

// Paints a whole form into a picture of `client` logical pixels at a pixel ratio.
QImage painted(const forms::Form& form, QSize client, PaintCaches& caches, int pixel_ratio = 1) {
  QImage picture(client * pixel_ratio, QImage::Format_RGB32);
  picture.setDevicePixelRatio(pixel_ratio);
  picture.fill(Qt::black);
  QPainter painter(&picture);
  paint_form(painter, form, client, caches);
  return picture;
}

// Draws the pictures of the looks the paints wanted, as a window does while the program waits.
void draw_wanted(PaintCaches& caches) {
  prepare_wanted_looks(caches, std::chrono::steady_clock::time_point::max());
}

// A caches whose panels keep no picture: every panel is drawn in place.
PaintCaches drawing_in_place() {
  return PaintCaches{{}, {}, PanelImages(0)};
}

// A board's worth of panels in the shapes a game draws: squares in a card frame, some disabled
// (a grey, embossed caption), one sticking out of its frame, one whose caption is wider than it,
// wrapped captions, every bevel, a panel holding another.
class PanelPicturesTest : public ::testing::TestWithParam<QSize> {
 protected:
  PanelPicturesTest() {
    form.set_design_size(12180, 8520);
    form.set_back_color(0x0080FF80);
    card.move(600, 600, 4600, 4000);
    card.set_caption("Card");
    for (int i = 0; i < 25; ++i) {
      forms::Panel3D& square = form.add<forms::Panel3D>("Square" + std::to_string(i), &card);
      square.move(100 + (i % 5) * 900, 300 + (i / 5) * 700, 900, 700);
      square.set_caption(std::to_string(i * 3 + 1));
      square.set_font(forms::Font{"Arial", 18, true, false});
      square.set_back_color(i % 4 == 0 ? 0x0080FFFF : 0x00FF0000);
      square.set_fore_color(0x00FFFFFF);
      square.set_enabled(i % 7 != 3);
      squares.push_back(&square);
    }
    outside.move(4200, 3500, 1500, 900);
    outside.set_caption("Half out");
    wide.move(6000, 600, 900, 500);
    wide.set_caption("Odd/Even Blackout Bingo");
    wide.set_bevel_outer(forms::Bevel::inset);
    flat.move(6000, 1400, 3000, 1200);
    flat.set_bevel_outer(forms::Bevel::none);
    flat.set_caption("Possible Bingo Combinations");
    flat.set_font(forms::Font{"Times New Roman", 14, false, true});
    holder.move(6000, 3000, 3000, 2000);
    holder.set_caption("Holder");
    held.move(200, 200, 1200, 600);
    held.set_caption("Held");
    held.set_back_color(0x000000FF);
    // Captions reaching out of their panels: drawn in place, never from a picture.
    tall.move(9500, 600, 1500, 300);
    tall.set_caption("A B C D E F");
    tall.set_font(forms::Font{"Arial", 24});
    overflowing.move(9500, 1500, 600, 300);
    overflowing.set_caption("Supercalifragilistic overflowing both ways");
    overflowing.set_font(forms::Font{"Arial", 24, true, true});
    overflowing.set_enabled(false);
    form.show();
  }

  forms::Form form{"Form1"};
  forms::Frame3D& card = form.add<forms::Frame3D>("Card");
  std::vector<forms::Panel3D*> squares;
  forms::Panel3D& outside = form.add<forms::Panel3D>("Outside", &card);
  forms::Panel3D& wide = form.add<forms::Panel3D>("Wide");
  forms::Panel3D& flat = form.add<forms::Panel3D>("Flat");
  forms::Panel3D& holder = form.add<forms::Panel3D>("Holder");
  forms::Panel3D& held = form.add<forms::Panel3D>("Held", &holder);
  forms::Panel3D& tall = form.add<forms::Panel3D>("Tall");
  forms::Panel3D& overflowing = form.add<forms::Panel3D>("Overflowing");
};

TEST_P(PanelPicturesTest, PanelsFromTheirPicturesShowThePixelsOfPanelsDrawnInPlace) {
  for (const int ratio : {1, 2}) {
    PaintCaches direct = drawing_in_place();
    const QImage expected = painted(form, GetParam(), direct, ratio);
    EXPECT_EQ(direct.panels.size(), 0u);
    PaintCaches cached;
    EXPECT_EQ(painted(form, GetParam(), cached, ratio), expected) << "first, ratio " << ratio;
    EXPECT_EQ(painted(form, GetParam(), cached, ratio), expected) << "again, ratio " << ratio;
    EXPECT_EQ(cached.panels.images_made(), 0u) << "no picture is drawn during a paint";
    draw_wanted(cached);
    EXPECT_GT(cached.panels.images_made(), 0u);
    const std::uint64_t made = cached.panels.images_made();
    EXPECT_EQ(painted(form, GetParam(), cached, ratio), expected) << "copied, ratio " << ratio;
    EXPECT_EQ(cached.panels.images_made(), made) << "ratio " << ratio;
  }
}

// Squares of one look share one picture.
TEST_P(PanelPicturesTest, SquaresOfOneLookShareAPicture) {
  for (forms::Panel3D* square : squares) {
    square->set_caption("F");
    square->set_back_color(0x00FF0000);
    square->set_enabled(true);
  }
  PaintCaches cached;
  painted(form, GetParam(), cached);
  painted(form, GetParam(), cached);
  draw_wanted(cached);
  // The squares (a pixel wider or taller where the scale rounds up), and at most five others.
  EXPECT_LE(cached.panels.images_made(), 4u + 5u);
}

// A card's squares as small as a full board makes them: each number's line is as tall as its
// square, though its glyphs are not; such a square is copied from its picture too, pixel for pixel.
TEST(PanelImagesTest, SquaresAsTallAsTheirNumbersLineAreCopiedPixelForPixel) {
  forms::Form form{"Form1"};
  form.set_design_size(12180, 8520);  // 812 x 568 pixels: 15 twips a pixel
  form.set_back_color(0x0080FF80);
  for (int i = 0; i < 30; ++i) {
    forms::Panel3D& square = form.add<forms::Panel3D>("Square" + std::to_string(i));
    square.move(300 + (i % 6) * 345, 300 + (i / 6) * 315, i % 2 == 0 ? 345 : 330, 315);
    square.set_caption(i % 10 == 9 ? "F" : std::to_string(i * 5 % 75 + 1));
    square.set_font(forms::Font{"Arial", 10.5, true, false});
    square.set_back_color(i % 3 == 0 ? 0x00FFFFC0 : 0x000000FF);
    square.set_fore_color(i % 3 == 0 ? 0x00000000 : 0x00FFFFFF);
    square.set_enabled(i % 11 != 4);
  }
  form.show();
  const QSize client(812, 568);
  PaintCaches direct = drawing_in_place();
  const QImage expected = painted(form, client, direct);
  PaintCaches cached;
  painted(form, client, cached);
  EXPECT_EQ(painted(form, client, cached), expected);
  draw_wanted(cached);
  EXPECT_GE(cached.panels.images_made(), 25u) << "the squares are pictured";
  EXPECT_EQ(painted(form, client, cached), expected) << "copied";
}

INSTANTIATE_TEST_SUITE_P(Sizes, PanelPicturesTest,
                         ::testing::Values(QSize(812, 568), QSize(1003, 701), QSize(1600, 981)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                           return std::to_string(info.param.width()) + "x" +
                                  std::to_string(info.param.height());
                         });

// A window's client area as a widget paints it: a painter on a widget draws text in the glyphs
// the desktop's font settings ask for, where a painter on an image always antialiases in grey.
class PaintedWidget : public QWidget {
 public:
  PaintedWidget(const forms::Form& form, PaintCaches& caches) : form_(form), caches_(caches) {}

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    paint_form(painter, form_, size(), caches_, event->region());
  }

 private:
  const forms::Form& form_;
  PaintCaches& caches_;
};

QImage through_a_widget(const forms::Form& form, QSize client, PaintCaches& caches) {
  PaintedWidget widget(form, caches);
  widget.resize(client);
  QImage image(client, QImage::Format_RGB32);
  widget.render(&image);
  return image;
}

// Whether a widget draws black text on white with coloured fringes (subpixel antialiasing).
bool desktop_draws_subpixel_text() {
  class Sample : public QWidget {
    void paintEvent(QPaintEvent*) override {
      QPainter painter(this);
      painter.fillRect(rect(), Qt::white);
      QFont font("Liberation Sans");
      font.setPixelSize(24);
      painter.setFont(font);
      painter.setPen(Qt::black);
      painter.drawText(rect(), Qt::AlignCenter, "Bingo");
    }
  } sample;
  sample.resize(120, 40);
  QImage image(sample.size(), QImage::Format_RGB32);
  sample.render(&image);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (qRed(pixel) != qGreen(pixel) || qGreen(pixel) != qBlue(pixel)) return true;
    }
  }
  return false;
}

// On a desktop whose fonts ask for subpixel antialiasing the window still shows a panel's caption
// from its picture as it shows it drawn in place. The test suite runs this case once more with
// such font settings (subpixel_fonts.conf), where the check that they took effect must hold.
TEST_P(PanelPicturesTest, ThroughAWidgetPanelsFromPicturesShowThePixelsOfPanelsDrawnInPlace) {
  if (qgetenv("FONTCONFIG_FILE").endsWith("subpixel_fonts.conf")) {
    ASSERT_TRUE(desktop_draws_subpixel_text()) << "the subpixel font settings did not take";
  }
  PaintCaches direct = drawing_in_place();
  PaintCaches cached;
  const QImage expected = through_a_widget(form, GetParam(), direct);
  EXPECT_EQ(through_a_widget(form, GetParam(), cached), expected) << "first";
  EXPECT_EQ(through_a_widget(form, GetParam(), cached), expected) << "again";
  draw_wanted(cached);
  EXPECT_EQ(through_a_widget(form, GetParam(), cached), expected) << "copied";
  EXPECT_GT(cached.panels.images_made(), 0u);
}

struct LookChange {
  std::string what;
  std::function<void(forms::Panel3D&)> apply;
};

// Each change of what a panel shows makes a new picture, which shows the change as a panel drawn
// in place does; a panel moved keeps its picture.
TEST(PanelImagesTest, EveryChangeOfALookMakesANewPictureAndAMoveDoesNot) {
  forms::Form form{"Form1"};
  form.set_design_size(12180, 8520);
  forms::Panel3D& panel = form.add<forms::Panel3D>("Panel");
  panel.move(1000, 1000, 2500, 1500);
  panel.set_caption("17");
  form.show();
  const std::vector<LookChange> changes = {
      {"the caption", [](forms::Panel3D& p) { p.set_caption("71"); }},
      {"the text colour", [](forms::Panel3D& p) { p.set_fore_color(0x000000FF); }},
      {"the back colour", [](forms::Panel3D& p) { p.set_back_color(0x0000FFFF); }},
      {"the bevel", [](forms::Panel3D& p) { p.set_bevel_outer(forms::Bevel::inset); }},
      {"no bevel", [](forms::Panel3D& p) { p.set_bevel_outer(forms::Bevel::none); }},
      {"disabled", [](forms::Panel3D& p) { p.set_enabled(false); }},
      {"the width", [](forms::Panel3D& p) { p.set_width(2800); }},
      {"the height", [](forms::Panel3D& p) { p.set_height(1200); }},
      {"the font size", [](forms::Panel3D& p) { p.set_font_size(20); }},
      {"the face",
       [](forms::Panel3D& p) {
         p.set_font(forms::Font{"Times New Roman", 20});
       }},
      {"bold",
       [](forms::Panel3D& p) {
         p.set_font(forms::Font{"Times New Roman", 20, true});
       }},
  };
  const QSize client(812, 568);
  PaintCaches cached;
  painted(form, client, cached);
  painted(form, client, cached);
  draw_wanted(cached);
  for (const LookChange& change : changes) {
    const std::uint64_t made = cached.panels.images_made();
    change.apply(panel);
    PaintCaches direct = drawing_in_place();
    const QImage expected = painted(form, client, direct);
    ASSERT_EQ(painted(form, client, cached), expected) << change.what << ", first";
    ASSERT_EQ(painted(form, client, cached), expected) << change.what << ", again";
    draw_wanted(cached);
    ASSERT_EQ(painted(form, client, cached), expected) << change.what;
    EXPECT_EQ(cached.panels.images_made(), made + 1) << change.what;
  }
  const std::uint64_t made = cached.panels.images_made();
  // By a whole number of pixels (15 twips a pixel at this size), so its size in pixels stays.
  panel.move(panel.left() + 1500, panel.top() + 1500, panel.width(), panel.height());
  PaintCaches direct = drawing_in_place();
  ASSERT_EQ(painted(form, client, cached), painted(form, client, direct)) << "moved";
  EXPECT_EQ(cached.panels.images_made(), made) << "moved";
}

// A panel in a system colour shares the picture of a panel in the colour it stands for: a board's
// squares show their first numbers in the button-text colour, and their looks are foreseen in
// black.
TEST(PanelImagesTest, ALookInASystemColourSharesThePictureOfTheColourItStandsFor) {
  forms::Form form{"Form1"};
  form.set_design_size(12180, 8520);
  const QColor stands_for = to_qcolor(forms::kButtonTextColor);
  for (const forms::Color fore :
       {forms::kButtonTextColor, forms::rgb(static_cast<std::uint8_t>(stands_for.red()),
                                            static_cast<std::uint8_t>(stands_for.green()),
                                            static_cast<std::uint8_t>(stands_for.blue()))}) {
    forms::Panel3D& panel = form.add<forms::Panel3D>("Panel" + std::to_string(fore));
    panel.move(1000 + 3000 * static_cast<int>(form.controls().size()), 1000, 2500, 1500);
    panel.set_caption("17");
    panel.set_fore_color(fore);
  }
  form.show();
  const QSize client(812, 568);
  PaintCaches cached;
  painted(form, client, cached);
  painted(form, client, cached);
  draw_wanted(cached);
  EXPECT_EQ(cached.panels.size(), 1u);
  PaintCaches direct = drawing_in_place();
  EXPECT_EQ(painted(form, client, cached), painted(form, client, direct));
}

// A look of `width` x `height` pixels, told apart by its caption.
PanelKey look(const std::string& caption, int width = 40, int height = 30) {
  return {forms::PanelLook{caption, forms::Font{"Arial", 15}}, PanelPixels{width, height}};
}

// Room for four pictures: a fifth finds none, and once they fill more than three quarters the
// ones copied longest ago go until half is free, never those of the last paint.
TEST(PanelImagesTest, PicturesStayWithinTheirRoomAndTheMostRecentAreKept) {
  constexpr std::size_t kPicture = 40 * 30 * 4;
  PanelImages panels(4 * kPicture);
  int drawn = 0;
  const auto count = [&](QImage& image) {
    EXPECT_EQ(image.size(), QSize(40, 30));
    ++drawn;
  };
  const auto paint = [&](const std::vector<std::string>& captions) {
    panels.begin_paint();
    for (const std::string& caption : captions) panels.prepare(look(caption), count);
  };
  for (const std::string caption : {"1", "2", "3", "4"}) paint({caption});
  EXPECT_EQ(panels.prepare(look("5"), count), nullptr) << "a fifth finds no room";
  EXPECT_EQ(drawn, 4);
  EXPECT_EQ(panels.bytes(), 4 * kPicture);
  paint({"4", "2"});  // "1" and "2" go, the two copied longest ago; "2" is drawn anew
  EXPECT_EQ(drawn, 5);
  EXPECT_EQ(panels.size(), 3u);
  EXPECT_EQ(panels.bytes(), 3 * kPicture);
  paint({"3", "4", "2"});
  EXPECT_EQ(drawn, 5) << "the others were kept";

  PanelImages full(2 * kPicture);
  full.begin_paint();
  full.prepare(look("a"), count);
  full.prepare(look("b"), count);
  full.begin_paint();
  EXPECT_EQ(full.size(), 2u) << "the last paint's pictures stay, however full";
}

TEST(PanelImagesTest, APanelLargerThanAPictureMayBeIsDrawnInPlace) {
  PanelImages panels;
  bool drawn = false;
  const auto draw = [&](QImage&) { drawn = true; };
  EXPECT_EQ(panels.prepare(look("big", 257, 256), draw), nullptr);
  EXPECT_EQ(panels.prepare(look("empty", 0, 30), draw), nullptr);
  EXPECT_FALSE(drawn);
  EXPECT_NE(panels.prepare(look("largest", 256, 256), draw), nullptr);
  EXPECT_TRUE(drawn);
}

// A look without a picture is wanted once a second paint asks for it: one shown once (a card
// number, a count) never takes room, however often one paint asks for it (a panel across two of
// the rectangles it paints). Its picture is drawn when prepared, never by asking for it.
TEST(PanelImagesTest, ALookIsWantedWhenASecondPaintAsksForItAndDrawnWhenPrepared) {
  PanelImages panels;
  int drawn = 0;
  const auto count = [&](QImage&) { ++drawn; };
  panels.begin_paint();
  EXPECT_EQ(panels.image(look("7")), nullptr);
  EXPECT_FALSE(panels.wanted(look("7")));
  EXPECT_FALSE(panels.wanted(look("7"))) << "the same paint";
  EXPECT_FALSE(panels.wanted(look("8")));
  panels.begin_paint();
  EXPECT_TRUE(panels.wanted(look("7"))) << "a second paint";
  EXPECT_FALSE(panels.wanted(look("8", 41))) << "another size is a new look";
  EXPECT_EQ(panels.image(look("7")), nullptr);
  EXPECT_EQ(drawn, 0);
  EXPECT_EQ(panels.bytes(), 0u);
  EXPECT_NE(panels.prepare(look("7"), count), nullptr);
  EXPECT_NE(panels.image(look("7")), nullptr);
  EXPECT_NE(panels.prepare(look("7"), count), nullptr);
  EXPECT_EQ(drawn, 1) << "drawn once";
}

// A panel copied from the same picture paint after paint finds it again without a lookup; once
// the picture was dropped for room, the panel is drawn in place, and a new look is looked up.
TEST(PanelImagesTest, APanelShowingTheSameLookIsCopiedUntilItsPictureIsDropped) {
  forms::Form form{"Form1"};
  form.set_design_size(12180, 8520);
  forms::Panel3D& panel = form.add<forms::Panel3D>("Panel");
  panel.move(1500, 1500, 1500, 900);
  panel.set_caption("17");
  form.show();
  const QSize client(812, 568);
  // Room for about two pictures of the panel (100 x 60 pixels).
  PaintCaches cached{{}, {}, PanelImages(2 * 100 * 60 * 4 + 100)};
  const auto expected = [&] {
    PaintCaches direct = drawing_in_place();
    return painted(form, client, direct);
  };
  painted(form, client, cached);
  painted(form, client, cached);
  draw_wanted(cached);
  ASSERT_EQ(cached.panels.size(), 1u);
  for (int paint = 0; paint < 3; ++paint) EXPECT_EQ(painted(form, client, cached), expected());

  panel.set_back_color(0x000000FF);
  EXPECT_EQ(painted(form, client, cached), expected()) << "a new look";
  panel.set_back_color(0x00C0C0C0);
  EXPECT_EQ(painted(form, client, cached), expected()) << "back to the first";

  // A paint later another picture fills the room; the next paint drops the panel's, copied
  // longest ago.
  cached.panels.begin_paint();
  ASSERT_NE(cached.panels.prepare(look("a", 100, 60), [](QImage& image) { image.fill(Qt::red); }),
            nullptr);
  cached.panels.begin_paint();
  ASSERT_EQ(cached.panels.size(), 1u) << "the panel's picture was dropped";
  EXPECT_EQ(painted(form, client, cached), expected()) << "after the drop";
}

}  // namespace
}  // namespace platform::qt
