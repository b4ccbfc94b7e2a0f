// A window's laid-out texts: an unchanged text is laid out once and then only drawn, and a change
// of a text, of its font or of the window's scale shows in the window's pixels at once, exactly as
// a picture drawn afresh shows it.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "platform/forms/frame3d.h"
#include "platform/forms/list_box.h"
#include "platform/forms/panel3d.h"
#include "platform/forms/text_box.h"
#include "platform/loop/event_loop.h"
#include "platform/loop/manual_clock.h"
#include "platform/qt/form_canvas.h"
#include "platform/qt/render_to_png.h"
#include "platform/qt/text_layouts.h"

namespace platform::qt {
namespace {

// What makes a layout: each row differs from the first in one of them.
struct LayoutCase {
  std::string what;
  std::string text;
  forms::Font font;
  // The window width that sets the scale; the height follows in the design's proportion.
  int client_width;
  // The width to wrap to, or kOneLine for a single line.
  int wrap_width;
};

// Each row differs from the first in one key only, so each must make one new layout, and asking
// again must return the same object without making another; at the end there is one layout per
// row.
TEST(TextLayoutsTest, ALayoutIsMadeOncePerTextFontScaleAndWrappingWidth) {
  const forms::Font arial{"Arial", 14.25, true, false};
  const std::vector<LayoutCase> cases = {
      {"the first", "Arrow Bingo", arial, 812, 150},
      {"another text", "Arrow Bingo!", arial, 812, 150},
      {"another face", "Arrow Bingo", {"Times New Roman", 14.25, true, false}, 812, 150},
      {"another size", "Arrow Bingo", {"Arial", 15.75, true, false}, 812, 150},
      {"not bold", "Arrow Bingo", {"Arial", 14.25, false, false}, 812, 150},
      {"italic", "Arrow Bingo", {"Arial", 14.25, true, true}, 812, 150},
      {"another scale", "Arrow Bingo", arial, 1600, 150},
      {"another width", "Arrow Bingo", arial, 812, 90},
      {"one line", "Arrow Bingo", arial, 812, kOneLine},
  };
  TextLayouts texts;
  for (const LayoutCase& row : cases) {
    // Width 812 gives height 8520 * 812 / 12180 = 568; width 1600 gives 1119 after integer
    // division.
    const DesignScale scale(12180, 8520, row.client_width, 8520 * row.client_width / 12180);
    const std::uint64_t before = texts.layouts_made();
    const TextLayout& made = texts.layout(row.text, row.font, scale, row.wrap_width);
    EXPECT_EQ(texts.layouts_made(), before + 1) << row.what;
    EXPECT_EQ(made.text.text().toStdString(), row.text) << row.what;
    EXPECT_EQ(made.font.pixelSize(), scale.font_pixels(row.font.size)) << row.what;
    // Same address: the stored layout itself is returned.
    EXPECT_EQ(&texts.layout(row.text, row.font, scale, row.wrap_width), &made) << row.what;
    EXPECT_EQ(texts.layouts_made(), before + 1) << row.what << ", asked for again";
  }
  EXPECT_EQ(texts.size(), cases.size());
}

TEST(TextLayoutsTest, AWrappedTextBreaksAtWordsToItsWidthAndALineDoesNot) {
  const forms::Font font{"Arial", 12.75, true, false};
  const DesignScale scale(12180, 8520, 812, 568);
  TextLayouts texts;
  // No width given: the text is laid out on one line.
  const TextLayout& line = texts.layout("Odd/Even Blackout Bingo", font, scale);
  const TextLayout& wrapped = texts.layout("Odd/Even Blackout Bingo", font, scale, 120);
  // The one-line text is wider than 120 pixels, so at 120 it must break; one pixel of slack allows
  // for rounding of the line height.
  EXPECT_GT(line.size.width(), 120);
  EXPECT_LE(line.size.height(), line.line_height + 1);
  EXPECT_GE(wrapped.size.height(), 2 * line.size.height());
}

// Once the cache is full, the next paint drops what the last paint did not draw and keeps the
// rest: a board that keeps changing its texts does not grow its window without end.
TEST(TextLayoutsTest, AFullCacheKeepsOnlyWhatTheLastPaintDrew) {
  const forms::Font font{"Arial", 12, false, false};
  const DesignScale scale(12180, 8520, 812, 568);
  TextLayouts texts;
  // The first paint lays out kMostLayouts + 1 texts, one over the limit.
  texts.begin_paint();
  for (std::size_t i = 0; i <= TextLayouts::kMostLayouts; ++i)
    texts.layout(std::to_string(i), font, scale);
  // The last paint drew every kept layout, so this one drops nothing although the cache is full.
  texts.begin_paint();
  texts.layout("7", font, scale);
  texts.layout("now", font, scale);
  // The kMostLayouts + 1 earlier layouts plus the new one for "now"; "7" was reused, not made
  // again.
  EXPECT_EQ(texts.size(), TextLayouts::kMostLayouts + 2);
  // Now the last paint drew only "7" and "now", so the other layouts go.
  texts.begin_paint();
  EXPECT_EQ(texts.size(), 2u);
  const std::uint64_t made = texts.layouts_made();
  texts.layout("7", font, scale);
  EXPECT_EQ(texts.layouts_made(), made);
  // "8" was dropped, so it is laid out again.
  texts.layout("8", font, scale);
  EXPECT_EQ(texts.layouts_made(), made + 1);
}

struct Change {
  std::string what;
  std::function<void()> apply;
};

// A form with a text of every kind in a real canvas, which keeps its laid-out texts between
// repaints (a grab paints the canvas as a repaint does).
class CanvasTextsTest : public ::testing::Test {
 protected:
  // Every back colour is white, and at 812 by 568 the scale is 15 design units per pixel.
  CanvasTextsTest() {
    form.set_design_size(12180, 8520);
    form.set_back_color(0x00FFFFFF);
    marquee.move(180, 0, 6825, 615);
    marquee.set_back_color(0x00FFFFFF);
    marquee.set_caption("Jubilo Bingo");
    marquee.set_font(forms::Font{"Arial", 27, true, true});
    panel.move(90, 1000, 2385, 1005);
    panel.set_back_color(0x00FFFFFF);
    panel.set_caption("Backward/Forward Bingo");
    frame.move(3000, 1000, 3000, 2500);
    frame.set_back_color(0x00FFFFFF);
    frame.set_caption("Numbers");
    text.move(500, 4000, 4000, 400);
    text.set_back_color(0x00FFFFFF);
    text.set_text("Blackout all Squares on Card to Win");
    list.move(7000, 1000, 1500, 2000);
    list.set_back_color(0x00FFFFFF);
    // Forty items, enough for a top index of 20 to move the list.
    for (int i = 1; i <= 40; ++i) list.add_item(std::to_string(i));
    form.show();
    canvas.resize(812, 568);
  }

  // Converted to RGB32 so the grab can be compared pixel for pixel with render_form's image.
  QImage shown() { return canvas.grab().toImage().convertToFormat(QImage::Format_RGB32); }
  QImage drawn_afresh() const { return render_form(form, canvas.width(), canvas.height()); }

  loop::ManualClock clock;
  // Members are built in declaration order: the loop takes the clock, controls are added to the
  // form, and the canvas last takes form and loop, so this order must stay.
  loop::EventLoop loop{clock};
  forms::Form form{"Form1"};
  forms::Panel3D& marquee = form.add<forms::Panel3D>("Marquee");
  forms::Panel3D& panel = form.add<forms::Panel3D>("Panel");
  forms::Frame3D& frame = form.add<forms::Frame3D>("Frame");
  forms::TextBox& text = form.add<forms::TextBox>("Text2");
  forms::ListBox& list = form.add<forms::ListBox>("List");
  FormCanvas canvas{form, loop};
};

TEST_F(CanvasTextsTest, ARepaintOfUnchangedTextsLaysOutNothing) {
  // The first grab lays out every text; equality shows the cached path draws what a fresh drawing
  // does.
  ASSERT_EQ(shown(), drawn_afresh());
  const std::uint64_t made = canvas.text_layouts().layouts_made();
  EXPECT_GT(made, 0u);
  shown();
  // A move changes neither text, font nor scale, so the repaint must reuse every layout.
  marquee.set_left(marquee.left() - 35);  // moved, not changed
  ASSERT_EQ(shown(), drawn_afresh());
  EXPECT_EQ(canvas.text_layouts().layouts_made(), made);
}

TEST_F(CanvasTextsTest, EveryChangeOfATextItsFontOrTheScaleShowsAtOnce) {
  // Each change builds on the ones before; setting a caption back must show the old text again,
  // though a layout for the changed caption is still cached.
  const std::vector<Change> changes = {
      {"a caption", [&] { marquee.set_caption("Jubilo Bingo!"); }},
      {"a caption back as it was", [&] { marquee.set_caption("Jubilo Bingo"); }},
      {"a font's size", [&] { marquee.set_font_size(24); }},
      {"a font's face", [&] { panel.set_font_name("Times New Roman"); }},
      {"bold", [&] { panel.set_font_bold(true); }},
      {"italic on", [&] { text.set_font_italic(true); }},
      {"a text box's text", [&] { text.set_text("Blackout all Squares on Card to Win!"); }},
      {"a frame's caption", [&] { frame.set_caption("Numbers called"); }},
      {"a list's items", [&] { list.set_top_index(20); }},
      {"a smaller window", [&] { canvas.resize(609, 426); }},
      {"a larger window", [&] { canvas.resize(1600, 1000); }},
  };
  QImage before = shown();
  ASSERT_EQ(before, drawn_afresh());
  for (const Change& change : changes) {
    change.apply();
    const QImage after = shown();
    // The pixels must change, so a stale layout would be caught.
    EXPECT_NE(after, before) << change.what;
    // ASSERT stops the loop at the first mismatch, since later rows compare against this picture.
    ASSERT_EQ(after, drawn_afresh()) << change.what;
    before = after;
  }
}

}  // namespace
}  // namespace platform::qt
