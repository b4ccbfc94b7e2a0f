#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "platform/forms/frame3d.h"
#include "platform/forms/panel3d.h"

namespace platform::forms {
namespace {

bool has_area(const ChangedAreas& changed, const Bounds& area) {
  for (const Bounds& kept : changed.areas()) {
    if (kept == area) return true;
  }
  return false;
}

// What a repaint needs to cover after each kind of change.
class ChangedAreasTest : public ::testing::Test {
 protected:
  ChangedAreasTest() {
    frame.move(3000, 3000, 2000, 2000);
    inner.move(400, 300, 500, 400);
    panel.move(100, 200, 1000, 500);
    form.show();
    static_cast<void>(form.take_changed_areas());
  }

  Form form{"Form1"};
  Panel3D& panel = form.add<Panel3D>("Panel");
  Frame3D& frame = form.add<Frame3D>("Frame");
  Panel3D& inner = form.add<Panel3D>("Inner", &frame);
};

TEST_F(ChangedAreasTest, ANewFormNeedsAWholeRepaintAndATakeStartsAfresh) {
  Form fresh{"Form2"};
  EXPECT_TRUE(fresh.changed_areas().whole());
  EXPECT_TRUE(fresh.take_changed_areas().whole());
  EXPECT_TRUE(fresh.changed_areas().empty());
}

TEST_F(ChangedAreasTest, AMovedControlRecordsWhereItWasAndWhereItIs) {
  panel.set_left(4000);
  const ChangedAreas changed = form.take_changed_areas();
  EXPECT_FALSE(changed.whole());
  ASSERT_EQ(changed.areas().size(), 2u);
  EXPECT_TRUE(has_area(changed, Bounds{100, 200, 1000, 500}));
  EXPECT_TRUE(has_area(changed, Bounds{4000, 200, 1000, 500}));
}

TEST_F(ChangedAreasTest, AChildRecordsItsPlaceOnTheForm) {
  inner.set_back_color(0x0000FFFF);
  const ChangedAreas changed = form.take_changed_areas();
  ASSERT_EQ(changed.areas().size(), 1u);
  EXPECT_EQ(changed.areas()[0], (Bounds{3400, 3300, 500, 400}));
}

TEST_F(ChangedAreasTest, RepeatedChangesOfOneControlKeepOneArea) {
  for (int i = 0; i < 200; ++i) panel.set_caption(std::to_string(i));
  const ChangedAreas changed = form.take_changed_areas();
  EXPECT_FALSE(changed.whole());
  EXPECT_EQ(changed.areas().size(), 1u);
}

// A board's call changes a few hundred squares, each of them more than once and not one after the
// other: each keeps one area, and the form is not marked whole.
TEST_F(ChangedAreasTest, ManyControlsChangedTwiceKeepOneAreaEach) {
  std::vector<Panel3D*> squares;
  for (int i = 0; i < 300; ++i) {
    Panel3D& square = form.add<Panel3D>("Square" + std::to_string(i));
    square.move(100 + (i % 20) * 300, 1000 + (i / 20) * 300, 300, 300);
    squares.push_back(&square);
  }
  static_cast<void>(form.take_changed_areas());
  for (Panel3D* square : squares) square->set_back_color(0x00FF0000);
  for (Panel3D* square : squares) square->set_caption("B");
  const ChangedAreas changed = form.take_changed_areas();
  ASSERT_FALSE(changed.whole());
  EXPECT_EQ(changed.areas().size(), squares.size());
  for (const Panel3D* square : squares) EXPECT_TRUE(has_area(changed, square->bounds_on_form()));
}

TEST_F(ChangedAreasTest, AChangeThatChangesNothingRecordsNothing) {
  const std::uint64_t revision = form.revision();
  panel.set_left(100);
  panel.set_caption("");
  EXPECT_EQ(form.revision(), revision);
  EXPECT_TRUE(form.changed_areas().empty());
}

TEST_F(ChangedAreasTest, ChangesOfTheFormItselfNeedTheWholeForm) {
  const std::vector<std::function<void()>> changes = {
      [&] { form.set_back_color(0x00FF0000); }, [&] { form.set_design_size(9000, 7000); },
      [&] { form.print("BINGO"); }, [&] { form.add<Panel3D>("Another"); }, [&] { form.hide(); }};
  for (std::size_t i = 0; i < changes.size(); ++i) {
    changes[i]();
    EXPECT_TRUE(form.take_changed_areas().whole()) << "change " << i;
  }
}

// The caption is the title bar's, the pointer the window's, and the form's font only that of
// later prints and controls: a window shows them without repainting its design area.
TEST_F(ChangedAreasTest, CaptionPointerAndFontChangeTheRevisionButNoArea) {
  const std::vector<std::function<void()>> changes = {
      [&] { form.set_caption("JUBILO BINGO"); },
      [&] { form.set_mouse_pointer(MousePointer::hourglass); }, [&] { form.set_font_size(30); },
      [&] { form.set_font_bold(!form.font().bold); }};
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const std::uint64_t revision = form.revision();
    changes[i]();
    EXPECT_GT(form.revision(), revision) << "change " << i;
    EXPECT_TRUE(form.take_changed_areas().empty()) << "change " << i;
  }
}

TEST_F(ChangedAreasTest, PastTheMostAreasTheWholeFormCounts) {
  for (std::size_t i = 0; i < ChangedAreas::kMostAreas; ++i) {
    panel.move(20000 + static_cast<int>(i) * 10, 200, 5, 5);
  }
  EXPECT_TRUE(form.changed_areas().whole());
  EXPECT_TRUE(form.changed_areas().areas().empty());
}

}  // namespace
}  // namespace platform::forms
