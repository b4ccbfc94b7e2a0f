// A window's image of the printed text: a repaint draws only what was printed since the one
// before, and the image still matches a drawing of everything printed.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSize>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "platform/forms/panel3d.h"
#include "platform/loop/event_loop.h"
#include "platform/loop/manual_clock.h"
#include "platform/qt/form_canvas.h"
#include "platform/qt/printed_layer.h"
#include "platform/qt/qt_style.h"
#include "platform/qt/render_to_png.h"

namespace platform::qt {
namespace {

constexpr std::array<forms::Color, 4> kPalette = {0x000000FF, 0x00008000, 0x00FF0000, 0x00000000};

// Prints the `number`th of a fixed spread of "BINGO"s: places over the whole design area, sizes
// from 1 to 72 points, bold italic and plain by turns, four colours.
void print_bingo(forms::Form& form, int number) {
  form.set_font_bold(number % 2 == 0);
  form.set_font_italic(number % 2 == 0);
  form.print_text(number * 3701 % 11000 + 1, number * 2903 % 8000 + 1, "BINGO", number % 72 + 1,
                  kPalette[static_cast<std::size_t>(number) % kPalette.size()], "MS Sans Serif");
}

// The number of pixels that are not the form's back colour.
int printed_pixels(const QImage& image, const forms::Form& form) {
  const QColor back = to_qcolor(form.back_color());
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) != back;
  }
  return count;
}

// The number of pixels where two pictures of the same size differ by more than the smoothing of
// glyph edges may between two drawings of the same text (it shifts a little as Qt's glyph cache
// fills); -1 when the sizes differ. The palette's colours and the back colours used here stand
// at least 127 apart in some channel, so a text missing or out of place counts.
int pixels_apart(const QImage& one, const QImage& other) {
  if (one.size() != other.size()) return -1;
  constexpr int kEdgeSmoothing = 96;
  int apart = 0;
  for (int y = 0; y < one.height(); ++y) {
    for (int x = 0; x < one.width(); ++x) {
      const QRgb a = one.pixel(x, y);
      const QRgb b = other.pixel(x, y);
      apart += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                         std::abs(qBlue(a) - qBlue(b))}) > kEdgeSmoothing;
    }
  }
  return apart;
}

class PrintedLayerTest : public ::testing::Test {
 protected:
  PrintedLayerTest() {
    form.set_design_size(12180, 8520);
    form.set_back_color(0x00FFFF80);
  }

  void print_more(int count) {
    for (int i = 0; i < count; ++i) print_bingo(form, printed_so_far++);
  }
  // What a drawing of everything printed shows (the form has no controls).
  QImage drawing_of_everything() const {
    return render_form(form, client.width(), client.height());
  }

  forms::Form form{"form2"};
  QSize client{640, 448};
  PrintedLayer layer;
  int printed_so_far = 0;
};

TEST_F(PrintedLayerTest, ARefreshDrawsOnlyTheTextsPrintedSinceTheOneBefore) {
  print_more(300);
  layer.refresh(form, client);
  EXPECT_TRUE(layer.started_afresh_last());
  EXPECT_EQ(layer.texts_drawn_last(), 300u);

  layer.refresh(form, client);
  EXPECT_FALSE(layer.started_afresh_last());
  EXPECT_EQ(layer.texts_drawn_last(), 0u);

  for (int tick = 0; tick < 40; ++tick) {
    print_more(1);
    layer.refresh(form, client);
    EXPECT_FALSE(layer.started_afresh_last());
    EXPECT_EQ(layer.texts_drawn_last(), 1u) << "tick " << tick;
  }
  print_more(3);
  layer.refresh(form, client);
  EXPECT_EQ(layer.texts_drawn_last(), 3u);
}

// A window whose form prints nothing keeps no image of a whole window; the first text makes it.
TEST_F(PrintedLayerTest, AnImageIsMadeOnlyOnceATextIsPrinted) {
  layer.refresh(form, client);
  EXPECT_TRUE(layer.image().isNull());
  EXPECT_TRUE(layer.printed_area().isEmpty());
  print_more(1);
  layer.refresh(form, client);
  ASSERT_FALSE(layer.image().isNull());
  EXPECT_EQ(layer.texts_drawn_last(), 1u);
  EXPECT_EQ(pixels_apart(layer.image(), drawing_of_everything()), 0);
}

TEST_F(PrintedLayerTest, EarlierTextsStayInTheImageAsMoreArePrinted) {
  print_more(1);
  layer.refresh(form, client);
  const int first_alone = printed_pixels(layer.image(), form);
  ASSERT_GT(first_alone, 0);
  for (int batch = 0; batch < 12; ++batch) {
    print_more(batch % 3 + 1);
    layer.refresh(form, client);
  }
  const QImage everything = drawing_of_everything();
  EXPECT_GT(printed_pixels(everything, form), first_alone);
  EXPECT_EQ(pixels_apart(layer.image(), everything), 0);
}

// Whatever changes how the image is drawn starts it afresh: it then holds every text printed
// (none after a clear), drawn for the new basis.
struct Restart {
  std::string name;
  std::function<void(forms::Form&, QSize&)> change;
};

void PrintTo(const Restart& restart, std::ostream* out) {
  *out << restart.name;
}

class PrintedLayerRestartTest : public PrintedLayerTest,
                                public ::testing::WithParamInterface<Restart> {};

TEST_P(PrintedLayerRestartTest, StartsAfreshAndMatchesADrawingOfEverythingPrinted) {
  print_more(30);
  layer.refresh(form, client);
  print_more(5);
  GetParam().change(form, client);
  layer.refresh(form, client);
  EXPECT_TRUE(layer.started_afresh_last());
  EXPECT_EQ(layer.texts_drawn_last(), form.printed().size());
  EXPECT_EQ(pixels_apart(layer.image(), drawing_of_everything()), 0);

  // And goes on drawing only the new ones.
  print_more(2);
  layer.refresh(form, client);
  EXPECT_FALSE(layer.started_afresh_last());
  EXPECT_EQ(layer.texts_drawn_last(), 2u);
  EXPECT_EQ(pixels_apart(layer.image(), drawing_of_everything()), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PrintedLayerRestartTest,
    ::testing::Values(
        Restart{"WiderWindow", [](forms::Form&, QSize& client) { client = QSize(1200, 500); }},
        Restart{"SmallerWindow", [](forms::Form&, QSize& client) { client = QSize(300, 210); }},
        Restart{"DesignSize",
                [](forms::Form& form, QSize&) { form.set_design_size(18000, 13000); }},
        Restart{"BackColour", [](forms::Form& form, QSize&) { form.set_back_color(0x00FFFFFF); }},
        Restart{"Cleared", [](forms::Form& form, QSize&) { form.clear_printed(); }}),
    [](const ::testing::TestParamInfo<Restart>& info) { return info.param.name; });

// A repaint copies only the printed area from the image and fills the rest with the back colour,
// so no printed pixel may lie outside it, at any size, slant or pixel density.
TEST_F(PrintedLayerTest, EveryPrintedPixelLiesInThePrintedArea) {
  const QColor back = to_qcolor(form.back_color());
  for (const qreal ratio : {1.0, 2.0}) {
    form.clear_printed();
    printed_so_far = 0;
    for (const int count : {1, 1, 70}) {
      print_more(count);
      const QImage& image = layer.refresh(form, client, ratio);
      const QRect area = layer.printed_area();
      int outside = 0;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
          outside += image.pixelColor(x, y) != back &&
                     !area.contains(static_cast<int>(x / ratio), static_cast<int>(y / ratio));
        }
      }
      EXPECT_EQ(outside, 0) << form.printed().size() << " texts at pixel ratio " << ratio;
    }
  }
  print_more(1);
  layer.refresh(form, client);
  form.clear_printed();
  layer.refresh(form, client);
  EXPECT_TRUE(layer.printed_area().isEmpty());
}

// A few texts make a small area: the rest of a window is filled, not copied.
TEST_F(PrintedLayerTest, ThePrintedAreaIsWhereTheTextsAre) {
  print_more(2);
  layer.refresh(form, client);
  const QRect area = layer.printed_area();
  EXPECT_FALSE(area.isEmpty());
  EXPECT_LT(area.width() * area.height(), client.width() * client.height() / 4);
}

TEST_F(PrintedLayerTest, AClearedFormShowsNoPrintedTextUntilTheNextPrint) {
  print_more(20);
  layer.refresh(form, client);
  ASSERT_GT(printed_pixels(layer.image(), form), 0);
  form.clear_printed();
  layer.refresh(form, client);
  EXPECT_EQ(layer.texts_drawn_last(), 0u);
  EXPECT_EQ(printed_pixels(layer.image(), form), 0);
  print_more(1);
  layer.refresh(form, client);
  EXPECT_EQ(layer.texts_drawn_last(), 1u);
  EXPECT_GT(printed_pixels(layer.image(), form), 0);
}

TEST_F(PrintedLayerTest, AnEmptyClientAreaHasNoImageAndTheNextSizeGetsEverything) {
  print_more(4);
  EXPECT_TRUE(layer.refresh(form, QSize(0, 300)).isNull());
  EXPECT_EQ(layer.texts_drawn_last(), 0u);
  layer.refresh(form, client);
  EXPECT_TRUE(layer.started_afresh_last());
  EXPECT_EQ(layer.texts_drawn_last(), 4u);
}

TEST_F(PrintedLayerTest, AHighDensityScreenGetsAnImageOfItsOwnPixels) {
  print_more(3);
  const QImage& image = layer.refresh(form, client, 2.0);
  EXPECT_EQ(image.size(), client * 2);
  EXPECT_EQ(image.devicePixelRatio(), 2.0);
  layer.refresh(form, client, 1.0);
  EXPECT_TRUE(layer.started_afresh_last());
  EXPECT_EQ(layer.image().size(), client);
}

// A repaint fills its rectangles with the back colour and draws the image's part under each; at
// any pixel ratio, whole or not, drawing the window in narrow strips shows what drawing it whole
// shows, to the pixel (a strip's edges fall inside device pixels at a fractional ratio).
TEST_F(PrintedLayerTest, DrawnInStripsItShowsWhatItShowsDrawnWhole) {
  print_more(70);
  const QColor back = to_qcolor(form.back_color());
  for (const qreal ratio : {1.0, 1.25, 1.5, 1.75, 2.0}) {
    layer.refresh(form, client, ratio);
    const auto drawn = [&](const std::vector<QRect>& parts) {
      QImage window(client * ratio, QImage::Format_RGB32);
      window.setDevicePixelRatio(ratio);
      window.fill(Qt::magenta);
      QPainter painter(&window);
      for (const QRect& part : parts) {
        painter.fillRect(part, back);
        layer.draw(painter, part);
      }
      return window;
    };
    const QImage whole = drawn({QRect(QPoint(0, 0), client)});
    std::vector<QRect> strips;
    for (int x = 0, width = 1; x < client.width(); x += width, width = width % 7 + 1) {
      strips.emplace_back(x, 0, std::min(width, client.width() - x), client.height());
    }
    std::vector<QRect> bands;
    for (int y = 0, height = 3; y < client.height(); y += height, height = height % 5 + 1) {
      bands.emplace_back(0, y, client.width(), std::min(height, client.height() - y));
    }
    EXPECT_TRUE(drawn(strips) == whole) << "strips at pixel ratio " << ratio;
    EXPECT_TRUE(drawn(bands) == whole) << "bands at pixel ratio " << ratio;
  }
}

// The window's canvas repaints from its layer: after many prints a repaint draws the new text
// only, and what it shows still holds the old text under the controls.
TEST(FormCanvasPrintTest, ARepaintDrawsOnlyTheNewTextUnderTheControls) {
  loop::ManualClock clock;
  loop::EventLoop loop{clock};
  forms::Form form("form2");
  form.set_design_size(12180, 8520);
  form.set_back_color(0x00FFFF80);
  forms::Panel3D& panel = form.add<forms::Panel3D>("Panel");
  panel.move(6000, 4000, 3000, 2000);
  panel.set_back_color(0x000000FF);
  FormCanvas canvas(form, loop);
  canvas.resize(609, 426);
  for (int number = 0; number < 200; ++number) print_bingo(form, number);

  canvas.grab();
  EXPECT_EQ(canvas.printed_layer().texts_drawn_last(), 200u);
  print_bingo(form, 200);
  const QImage shown = canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_FALSE(canvas.printed_layer().started_afresh_last());
  EXPECT_EQ(canvas.printed_layer().texts_drawn_last(), 1u);
  EXPECT_EQ(pixels_apart(shown, render_form(form, 609, 426)), 0);

  canvas.resize(800, 600);
  canvas.grab();
  EXPECT_TRUE(canvas.printed_layer().started_afresh_last());
  EXPECT_EQ(canvas.printed_layer().texts_drawn_last(), 201u);
}

}  // namespace
}  // namespace platform::qt
