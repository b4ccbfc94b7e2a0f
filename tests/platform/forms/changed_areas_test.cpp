#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "platform/forms/frame3d.h"
#include "platform/forms/panel3d.h"
#include "platform/forms/text_box.h"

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

// A control that only moved is a move, which a window may copy; one that also looks different
// repaints both its places.
TEST_F(ChangedAreasTest, AControlThatOnlyMovedRecordsAMoveFromWhereItWasPainted) {
  for (int left = 1000; left <= 4000; left += 500) panel.set_left(left);
  panel.set_top(900);
  inner.set_left(600);
  const ChangedAreas changed = form.take_changed_areas();
  EXPECT_FALSE(changed.whole());
  EXPECT_TRUE(changed.areas().empty());
  ASSERT_EQ(changed.moves().size(), 2u);
  EXPECT_EQ(changed.moves()[0].control, &panel);
  EXPECT_EQ(changed.moves()[0].from, (Bounds{100, 200, 1000, 500}));
  EXPECT_EQ(changed.moves()[0].to, (Bounds{4000, 900, 1000, 500}));
  EXPECT_EQ(changed.moves()[1].control, &inner);
  EXPECT_EQ(changed.moves()[1].from, (Bounds{3400, 3300, 500, 400}));
  EXPECT_EQ(changed.moves()[1].to, (Bounds{3600, 3300, 500, 400}));
}

TEST_F(ChangedAreasTest, AMovedControlThatLooksOtherwiseRecordsWhereItWasAndWhereItIs) {
  struct Case {
    std::string what;
    std::function<void()> change;
    bool was_shown;
  };
  const std::vector<Case> cases = {{"recoloured", [&] { panel.set_back_color(0x00FF0000); }, true},
                                   {"resized", [&] { panel.set_width(1200); }, true},
                                   {"shown", [&] { panel.set_visible(true); }, false}};
  for (const Case& moved : cases) {
    panel.move(100, 200, 1000, 500);
    panel.set_back_color(0x00C0C0C0);
    panel.set_visible(moved.was_shown);
    static_cast<void>(form.take_changed_areas());
    moved.change();
    panel.set_left(4000);
    const ChangedAreas changed = form.take_changed_areas();
    EXPECT_TRUE(changed.moves().empty()) << moved.what;
    EXPECT_TRUE(has_area(changed, panel.bounds_on_form())) << moved.what;
    EXPECT_EQ(has_area(changed, Bounds{100, 200, 1000, 500}), moved.was_shown) << moved.what;
  }
}

TEST_F(ChangedAreasTest, PastTheMostMovesAMoveRecordsBothPlaces) {
  std::vector<Panel3D*> squares;
  for (std::size_t i = 0; i <= ChangedAreas::kMostMoves; ++i) {
    Panel3D& square = form.add<Panel3D>("Square" + std::to_string(i));
    square.move(static_cast<int>(i) * 400, 6000, 300, 300);
    squares.push_back(&square);
  }
  static_cast<void>(form.take_changed_areas());
  for (Panel3D* square : squares) square->set_top(7000);
  const ChangedAreas changed = form.take_changed_areas();
  EXPECT_EQ(changed.moves().size(), ChangedAreas::kMostMoves);
  EXPECT_EQ(changed.areas(),
            (std::vector<Bounds>{Bounds{6400, 6000, 300, 300}, Bounds{6400, 7000, 300, 300}}));
}

TEST_F(ChangedAreasTest, AControlChangedAndChangedBackRecordsNothing) {
  const std::uint64_t revision = form.revision();
  panel.set_back_color(0x00FFFFFF);
  panel.set_caption("17");
  panel.set_left(5000);
  panel.set_back_color(0x00C0C0C0);
  panel.set_caption("");
  panel.set_left(100);
  EXPECT_GT(form.revision(), revision);  // the window looks, and finds nothing to repaint
  EXPECT_TRUE(form.take_changed_areas().empty());
}

TEST_F(ChangedAreasTest, AHiddenControlRecordsOnlyWhereItWasOrWillBeShown) {
  panel.set_visible(false);
  EXPECT_EQ(form.take_changed_areas().areas(), (std::vector<Bounds>{panel.bounds_on_form()}));
  panel.set_back_color(0x00FF0000);
  panel.move(4000, 4000, 300, 300);
  EXPECT_TRUE(form.take_changed_areas().empty());
  panel.set_visible(true);
  EXPECT_EQ(form.take_changed_areas().areas(), (std::vector<Bounds>{Bounds{4000, 4000, 300, 300}}));
}

// A text box's text is not kept to compare: changed, it repaints where the box is at the take,
// though it changed while the box stood elsewhere.
TEST_F(ChangedAreasTest, AKindsOwnChangeRepaintsWhereTheControlEndsUp) {
  TextBox& text = form.add<TextBox>("Text1");
  text.move(200, 6000, 3000, 400);
  static_cast<void>(form.take_changed_areas());
  text.set_left(5000);
  text.set_text("Last # Called:   B 5");
  text.set_left(200);
  EXPECT_EQ(form.take_changed_areas().areas(), (std::vector<Bounds>{text.bounds_on_form()}));
}

// The changes of a form come in the order of the controls' first changes: a child's area may come
// before its container's, which holds it, and neither is lost.
TEST_F(ChangedAreasTest, AContainersAreaAfterAChildsKeepsBoth) {
  inner.set_caption("N 33");
  frame.set_back_color(0x00FF0000);
  const ChangedAreas changed = form.take_changed_areas();
  EXPECT_EQ(changed.areas(), (std::vector<Bounds>{inner.bounds_on_form(), frame.bounds_on_form()}));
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
  for (std::size_t i = 0; i <= ChangedAreas::kMostAreas; ++i) {
    form.mark_changed(Bounds{20000 + static_cast<int>(i) * 10, 200, 5, 5});
  }
  EXPECT_TRUE(form.changed_areas().whole());
  EXPECT_TRUE(form.changed_areas().areas().empty());
}

// An area inside one kept adds nothing; one around kept areas is kept beside them.
TEST(ChangedAreasList, KeepsAnAreaAroundKeptOnesAndDropsOneInside) {
  ChangedAreas changed;
  changed.add(Bounds{100, 100, 200, 200});
  changed.add(Bounds{0, 0, 1000, 1000});
  changed.add(Bounds{150, 150, 50, 50});
  changed.add(Bounds{100, 100, 200, 200});
  EXPECT_EQ(changed.areas(),
            (std::vector<Bounds>{Bounds{100, 100, 200, 200}, Bounds{0, 0, 1000, 1000}}));
}

}  // namespace
}  // namespace platform::forms
