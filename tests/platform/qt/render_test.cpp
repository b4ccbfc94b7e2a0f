/*
 * Checks that render_form draws a form's model at several window sizes. Controls show their
 * colours where the model places them, the form's back colour fills the rest, hidden controls and
 * the children of hidden frames stay undrawn, and printed text lies beneath controls. RenderTest
 * builds one fixture form, and centre_of samples a control's middle through a DesignScale made
 * from the image's size. Further tests check that no control draws outside its own or its
 * container's rectangle, that render_to_png writes or refuses a PNG, and that a disabled text box
 * keeps black text.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <ostream>
#include <string>

#include "platform/forms/form.h"
#include "platform/forms/frame3d.h"
#include "platform/forms/panel3d.h"
#include "platform/forms/text_box.h"
#include "platform/qt/design_scale.h"
#include "platform/qt/render_to_png.h"
#include "tests/support/qsize_print.h"

namespace platform::qt {
namespace {

// A small menu-like form: light green, a red and a blue panel, a frame holding a yellow panel.
class RenderTest : public ::testing::TestWithParam<QSize> {
 protected:
  // Model colours keep blue in the high byte: 0x0080FF80 is light green (0x80, 0xFF, 0x80),
  // 0x000000FF red, 0x00FF0000 blue, 0x0000FFFF yellow. At 812 by 568 one pixel spans 15 design
  // units each way (12180 / 812 = 8520 / 568 = 15).
  RenderTest() {
    form.set_design_size(12180, 8520);
    form.set_back_color(0x0080FF80);
    red.move(90, 645, 2385, 1005);
    red.set_back_color(0x000000FF);
    blue.move(9510, 7305, 2385, 1005);
    blue.set_back_color(0x00FF0000);
    frame.move(3000, 3000, 2265, 2775);
    frame.set_back_color(0x00FFFFC0);
    inner.move(450, 360, 435, 405);
    inner.set_back_color(0x0000FFFF);
    form.show();
  }

  // The pixel at the centre of a control, at this test's window size.
  QColor centre_of(const QImage& image, const forms::Control& control) const {
    const DesignScale scale(form.design_width(), form.design_height(), image.width(),
                            image.height());
    const forms::Bounds place = control.bounds_on_form();
    // Sampling the middle keeps the check off the control's edges, where rounding of its bounds
    // may fall either way.
    return image.pixelColor(scale.to_pixels(place.left + place.width / 2.0),
                            scale.to_pixels(place.top + place.height / 2.0));
  }

  forms::Form form{"Form1"};
  forms::Panel3D& red = form.add<forms::Panel3D>("Red");
  forms::Panel3D& blue = form.add<forms::Panel3D>("Blue");
  forms::Frame3D& frame = form.add<forms::Frame3D>("Frame");
  forms::Panel3D& inner = form.add<forms::Panel3D>("Inner", &frame);
};

TEST_P(RenderTest, PanelsShowTheirColoursWhereTheModelPlacesThem) {
  const QImage image = render_form(form, GetParam().width(), GetParam().height());
  EXPECT_EQ(centre_of(image, red), QColor(0xFF, 0, 0));
  EXPECT_EQ(centre_of(image, blue), QColor(0, 0, 0xFF));
  EXPECT_EQ(centre_of(image, inner), QColor(0xFF, 0xFF, 0));
  // Pixel (3, 3) lies above and left of every control at all three sizes: the nearest, red, starts
  // 90 units right and 645 down.
  EXPECT_EQ(image.pixelColor(3, 3), QColor(0x80, 0xFF, 0x80));
}

TEST_P(RenderTest, TheRestOfTheClientAreaHasTheFormsBackColour) {
  const QImage image = render_form(form, GetParam().width(), GetParam().height());
  // The last pixel lies beyond every control: blue, the rightmost and lowest, ends at 9510 + 2385
  // = 11895 of 12180 and 7305 + 1005 = 8310 of 8520.
  EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1), QColor(0x80, 0xFF, 0x80));
}

TEST_P(RenderTest, HiddenControlsAndTheChildrenOfHiddenFramesAreNotDrawn) {
  blue.set_visible(false);
  // Inner itself stays visible; hiding its frame alone must hide it.
  frame.set_visible(false);
  const QImage image = render_form(form, GetParam().width(), GetParam().height());
  EXPECT_EQ(centre_of(image, blue), QColor(0x80, 0xFF, 0x80));
  EXPECT_EQ(centre_of(image, inner), QColor(0x80, 0xFF, 0x80));
}

TEST_P(RenderTest, PrintedTextLiesUnderTheControls) {
  // Big black letters printed across the red panel and on along the bare form.
  form.print_text(0, 0, "MMMMMMMMMMMM", 72, 0x00000000, "Arial");
  const QImage image = render_form(form, GetParam().width(), GetParam().height());
  EXPECT_EQ(centre_of(image, red), QColor(0xFF, 0, 0));
  bool black_seen = false;
  const DesignScale scale(12180, 8520, image.width(), image.height());
  // Row 900 is scanned from 2600, just right of the panel's edge at 2475; black there proves the
  // text was drawn, so the red centre means the panel covered it.
  for (int x = scale.to_pixels(2600); x < scale.to_pixels(12000) && !black_seen; ++x) {
    black_seen = image.pixelColor(x, scale.to_pixels(900)) == QColor(0, 0, 0);
  }
  EXPECT_TRUE(black_seen);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, RenderTest,
                         ::testing::Values(QSize(812, 568), QSize(1600, 700), QSize(500, 900)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                           return std::to_string(info.param.width()) + "x" +
                                  std::to_string(info.param.height());
                         });

// Whatever a control draws stays inside its rectangle and its container's, however big its text:
// a repaint of the rectangle alone must repaint all of it. Every pixel outside the rectangle keeps
// the form's colour.
struct Overflow {
  std::string what;
  std::function<forms::Control&(forms::Form&)> make;
};

void PrintTo(const Overflow& overflow, std::ostream* out) {
  *out << overflow.what;
}

class OverflowTest : public ::testing::TestWithParam<Overflow> {};

TEST_P(OverflowTest, NothingIsDrawnOutsideTheControlsRoom) {
  forms::Form form("form");
  form.set_design_size(12180, 8520);
  form.set_back_color(0x0080FF80);
  forms::Control& control = GetParam().make(form);
  form.show();
  const QImage image = render_form(form, 812, 568);
  // A control inside a container may draw on no more than the container's rectangle, which the
  // container itself fills.
  const forms::Control& outermost = control.container() != nullptr ? *control.container() : control;
  // The allowed room in pixels, at 15 design units per pixel.
  const PixelRect room = DesignScale(12180, 8520, 812, 568).to_pixels(outermost.bounds_on_form());
  const QRect allowed(room.left, room.top, room.width, room.height);
  int outside = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Counts pixels outside the room that differ from the form's light green; any difference
      // counts, even a faint glyph edge.
      outside += !allowed.contains(x, y) && image.pixelColor(x, y) != QColor(0x80, 0xFF, 0x80);
    }
  }
  EXPECT_EQ(outside, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, OverflowTest,
    ::testing::Values(Overflow{"AHugeSlantedCaption",
                               [](forms::Form& form) -> forms::Control& {
                                 auto& panel = form.add<forms::Panel3D>("Marquee");
                                 // A 72-point bold italic caption in a panel only 600 by 300
                                 // units, 40 by 20 pixels.
                                 panel.move(3000, 3000, 600, 300);
                                 panel.set_caption("Jubilo Bingo");
                                 panel.set_font(forms::Font{"Arial", 72, true, true});
                                 return panel;
                               }},
                      Overflow{"ADisabledCaptionJustTooWide",
                               [](forms::Form& form) -> forms::Control& {
                                 auto& panel = form.add<forms::Panel3D>("Panel");
                                 panel.move(3000, 3000, 900, 500);
                                 panel.set_caption("WWWW");
                                 panel.set_font(forms::Font{"Arial", 20, true, false});
                                 // Four wide 20-point bold letters in a panel 900 by 500 units,
                                 // drawn disabled.
                                 panel.set_enabled(false);
                                 return panel;
                               }},
                      Overflow{"ALongTextBoxText",
                               [](forms::Form& form) -> forms::Control& {
                                 auto& text = form.add<forms::TextBox>("Text2");
                                 text.move(3000, 3000, 1500, 300);
                                 // Sixty W's in a box 1500 units (100 pixels) wide.
                                 text.set_text(std::string(60, 'W'));
                                 return text;
                               }},
                      Overflow{"ALongFrameCaption",
                               [](forms::Form& form) -> forms::Control& {
                                 auto& frame = form.add<forms::Frame3D>("Frame");
                                 frame.move(3000, 3000, 900, 900);
                                 // A caption far longer than the frame's 900 units (60 pixels).
                                 frame.set_caption("Possible Bingo Combinations");
                                 return frame;
                               }},
                      Overflow{"APanelStickingOutOfItsFrame",
                               [](forms::Form& form) -> forms::Control& {
                                 auto& frame = form.add<forms::Frame3D>("Frame");
                                 frame.move(3000, 3000, 1500, 1500);
                                 auto& panel = form.add<forms::Panel3D>("Inner", &frame);
                                 // The panel starts 900 units into a 1500-unit frame and is 1500
                                 // wide and high, so 900 units stick out right and below; only the
                                 // frame's room is allowed.
                                 panel.move(900, 900, 1500, 1500);
                                 panel.set_back_color(0x000000FF);
                                 panel.set_caption("75");
                                 panel.set_font(forms::Font{"Arial", 40, true, false});
                                 return panel;
                               }}),
    [](const ::testing::TestParamInfo<Overflow>& info) { return info.param.what; });

TEST(RenderToPngTest, WritesAPngOfTheRequestedSize) {
  forms::Form form("form");
  form.set_back_color(0x00FFFF80);
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string path = folder.filePath("form.png").toStdString();
  ASSERT_TRUE(render_to_png(form, path, 320, 200));
  const QImage image(QString::fromStdString(path));
  EXPECT_EQ(image.size(), QSize(320, 200));
  // 0x00FFFF80 has blue in its high byte, so it reads back as (0x80, 0xFF, 0xFF).
  EXPECT_EQ(image.pixelColor(10, 10), QColor(0x80, 0xFF, 0xFF));
  // A zero width fails, as does a path into a folder that does not exist.
  EXPECT_FALSE(render_to_png(form, path, 0, 200));
  EXPECT_FALSE(render_to_png(form, folder.filePath("missing/form.png").toStdString(), 10, 10));
}

TEST(RenderTextBoxTest, ADisabledTextBoxStillShowsItsTextInItsOwnColour) {
  forms::Form form("form2");
  form.set_design_size(3000, 600);
  forms::TextBox& text = form.add<forms::TextBox>("Text1");
  text.move(0, 0, 3000, 600);
  text.set_font(forms::Font{"Arial", 30, true, false});
  text.set_text("MMMMMMMM");
  text.set_enabled(false);
  // 3000 by 600 units on 200 by 40 pixels is 15 units per pixel; over 50 exactly black pixels show
  // the disabled box still draws its text in black.
  const QImage image = render_form(form, 200, 40);
  int black = 0;
  for (int x = 0; x < image.width(); ++x) {
    for (int y = 0; y < image.height(); ++y) black += image.pixelColor(x, y) == QColor(0, 0, 0);
  }
  EXPECT_GT(black, 50);
}

}  // namespace
}  // namespace platform::qt
