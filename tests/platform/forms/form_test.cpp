/*
 * Tests a Form on its own. It covers the load, show and unload life cycle with its handlers, and
 * the revision counter bumped by property setters. It also covers finding controls by name and
 * element index, and hit-testing points against overlapping, nested, hidden and disabled controls.
 * Last, it checks the print surface, which records each printed text with the place, font and
 * colour in force. HitTest lays out a panel, an indexed panel overlapping it, and a frame holding
 * an indexed panel, so the same points can be probed before and after visibility or enabled
 * changes.
 */
#include <gtest/gtest.h>

#include "platform/forms/form.h"
#include "platform/forms/frame3d.h"
#include "platform/forms/panel3d.h"

namespace platform::forms {
namespace {

// show loads an unloaded form before making it visible, so on_load runs once and sees visible()
// false; the second show and the explicit load don't run it again.
TEST(FormLifeTest, LoadRunsTheLoadHandlerOnceAndShowLoadsFirst) {
  Form form("form2");
  int loads = 0;
  bool visible_during_load = true;
  form.on_load = [&] {
    ++loads;
    visible_during_load = form.visible();
  };
  form.show();
  form.show();
  form.load();
  EXPECT_EQ(loads, 1);
  EXPECT_FALSE(visible_during_load);
  EXPECT_TRUE(form.visible());
  EXPECT_EQ(form.state(), FormState::loaded);
}

TEST(FormLifeTest, UnloadWithoutAHostHidesTheFormAndRunsItsUnloadHandler) {
  Form form("form2");
  int unloads = 0;
  form.on_unload = [&] { ++unloads; };
  form.unload();  // not loaded yet: nothing happens
  EXPECT_EQ(unloads, 0);
  form.show();
  form.unload();
  // A second unload of an already unloaded form runs no handler, so the count stays 1.
  form.unload();
  EXPECT_EQ(unloads, 1);
  EXPECT_FALSE(form.visible());
  EXPECT_EQ(form.state(), FormState::unloaded);
}

TEST(FormPropertiesTest, SettersRecordChangesOnlyWhenTheValueChanges) {
  Form form("Form1");
  const auto set_every_property = [&form] {
    form.set_caption("JUBILO BINGO");
    form.set_back_color(0x0080FF80);
    form.set_design_size(12180, 8520);
    form.set_maximized(true);
    form.set_mouse_pointer(MousePointer::hourglass);
    form.set_font_size(14.25);
  };
  const std::uint64_t start = form.revision();
  set_every_property();
  const std::uint64_t changed = form.revision();
  // Each of the six setters changes a value on the first pass, one revision each.
  EXPECT_EQ(changed - start, 6u);
  set_every_property();
  EXPECT_EQ(form.revision(), changed);
}

TEST(FormControlsTest, FindsControlsByNameAndIndex) {
  Form form("form2");
  Panel3D& players = form.add_element<Panel3D>("NumberPlayers", 1);
  Panel3D& cards = form.add<Panel3D>("NumberCards");
  EXPECT_EQ(form.find("NumberPlayers", 1), &players);
  // An element added with an index is found only with that index; the bare name gives null.
  EXPECT_EQ(form.find("NumberPlayers"), nullptr);
  EXPECT_EQ(form.find("NumberCards"), &cards);
  EXPECT_EQ(form.find("Nothing"), nullptr);
}

class HitTest : public ::testing::Test {
 protected:
  HitTest() {
    // number lies inside back, so (3300, 3000) falls in both; square's 450, 360 is relative to
    // frame at 60, 120.
    back.move(2460, 2970, 7065, 1815);
    number.move(3240, 2970, 405, 345);
    frame.move(60, 120, 2265, 2775);
    square.move(450, 360, 435, 405);
  }

  Form form{"form2"};
  Panel3D& back = form.add<Panel3D>("BingoNumbersBackColor");
  Panel3D& number = form.add_element<Panel3D>("BingoNumbers", 1);
  Frame3D& frame = form.add_element<Frame3D>("BingoWord", 0);
  Panel3D& square = form.add_element<Panel3D>("BingoCard1", 6, &frame);
};

TEST_F(HitTest, FindsTheTopmostVisibleControl) {
  // Where number, added after back, overlaps it, number is returned.
  EXPECT_EQ(form.control_at(3300, 3000), &number);
  EXPECT_EQ(form.control_at(5000, 4000), &back);
  // The point is 10 inside the square at form place 510, 480, so the square is returned rather
  // than its frame.
  EXPECT_EQ(form.control_at(60 + 450 + 10, 120 + 360 + 10), &square);
  EXPECT_EQ(form.control_at(60 + 10, 120 + 10), &frame);
  EXPECT_EQ(form.control_at(14000, 8000), nullptr);
}

TEST_F(HitTest, SeesThroughHiddenControlsAndHiddenContainers) {
  number.set_visible(false);
  EXPECT_EQ(form.control_at(3300, 3000), &back);
  frame.set_visible(false);
  // A hidden frame hides its child as well, and nothing else lies under that point, so null.
  EXPECT_EQ(form.control_at(60 + 450 + 10, 120 + 360 + 10), nullptr);
}

TEST_F(HitTest, DisabledControlsStillCatchThePoint) {
  number.set_enabled(false);
  // Hit-testing ignores enabled: the disabled number is still returned instead of back beneath it.
  EXPECT_EQ(form.control_at(3300, 3000), &number);
}

TEST(PrintSurfaceTest, KeepsEveryPrintedTextWithItsPlaceFontAndColour) {
  Form form("form2");
  form.set_font(Font{"MS Sans Serif", 12, false, false});
  form.set_font_bold(true);
  form.set_font_italic(true);
  // Size, colour and name are passed, but bold and italic come from the form's font at the time of
  // the call: true, true here and false, false in the second print.
  form.print_text(1700, 1200, "BINGO", 72, 0x000000FF, "MS Sans Serif");
  form.set_font_bold(false);
  form.set_font_italic(false);
  form.print_text(1, 1, "BINGO", 1, 0x00404040, "MS Sans Serif");
  ASSERT_EQ(form.printed().size(), 2u);
  EXPECT_EQ(form.printed()[0],
            (PrintedText{1700, 1200, "BINGO", Font{"MS Sans Serif", 72, true, true}, 0x000000FF}));
  EXPECT_EQ(form.printed()[1],
            (PrintedText{1, 1, "BINGO", Font{"MS Sans Serif", 1, false, false}, 0x00404040}));
}

TEST(PrintSurfaceTest, PrintMovesToTheNextLineAndClearEmptiesTheSurface) {
  Form form("form");
  form.set_font_size(10);
  form.set_current_x(300);
  form.set_current_y(400);
  form.set_fore_color(0x00FF0000);
  // print starts at current_x, current_y, then resets x to 0 and moves y down a line, so "second"
  // lands at x 0 below "first".
  form.print("first");
  EXPECT_EQ(form.current_x(), 0);
  EXPECT_GT(form.current_y(), 400);
  form.print("second");
  EXPECT_EQ(form.printed()[1].x, 0);
  EXPECT_GT(form.printed()[1].y, form.printed()[0].y);
  // Each entry keeps the form's fore colour from when it was printed.
  EXPECT_EQ(form.printed()[0].color, 0x00FF0000u);
  const std::uint64_t before = form.revision();
  form.clear_printed();
  EXPECT_TRUE(form.printed().empty());
  // Clearing counts as a change.
  EXPECT_GT(form.revision(), before);
}

// A window keeps an image of the printed text and draws only what is new while the generation
// stays; only a clear that forgets something starts a new one.
TEST(PrintSurfaceTest, OnlyAClearThatForgetsTextStartsANewGeneration) {
  Form form("form");
  EXPECT_EQ(form.printed_generation(), 0u);
  // Clearing an empty surface forgets nothing, so the generation stays 0.
  form.clear_printed();
  EXPECT_EQ(form.printed_generation(), 0u);
  form.print("first");
  form.print("second");
  EXPECT_EQ(form.printed_generation(), 0u);
  form.clear_printed();
  EXPECT_EQ(form.printed_generation(), 1u);
  form.clear_printed();
  EXPECT_EQ(form.printed_generation(), 1u);
  form.print("third");
  EXPECT_EQ(form.printed_generation(), 1u);
  ASSERT_EQ(form.printed().size(), 1u);
  EXPECT_EQ(form.printed()[0].text, "third");
  // The clear also returned the print position to the top, so "third" lands at y 0.
  EXPECT_EQ(form.printed()[0].y, 0);
}

}  // namespace
}  // namespace platform::forms
