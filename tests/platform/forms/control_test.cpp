/*
 * Tests how controls on a form record their changes, what they ask to be repainted, and how
 * container and form state reaches their children. The fixture builds a shown form holding one
 * Panel3D. The parameterised setter cases run each property setter through three checks. First,
 * the form's revision moves once per real change. Second, a change yields a partial changed area.
 * Third, a change undone before take_changed_areas leaves nothing to repaint, unless the property
 * is not compared. The remaining tests cover the font a control takes when added, visibility and
 * enabled state through frames and the form, and places summed through containers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "platform/forms/form.h"
#include "platform/forms/frame.h"
#include "platform/forms/frame3d.h"
#include "platform/forms/panel3d.h"
#include "platform/forms/text_box.h"

namespace platform::forms {
namespace {

class ControlTest : public ::testing::Test {
 protected:
  // The form is shown before each test, so shown() starts true and the repaint tests work on a
  // displayed form.
  ControlTest() { form.show(); }

  Form form{"form"};
  // Declared after form so the form exists when add runs, since members are initialised in
  // declaration order.
  Panel3D& panel = form.add<Panel3D>("Panel");
};

struct SetterCase {
  std::string name;
  // Must set a value the fresh panel doesn't already hold, otherwise the first EXPECT_GT in the
  // revision test fails.
  std::function<void(Panel3D&)> set;
  // A property every control has, whose painted value the form keeps to compare with; a kind's
  // own property (a panel's bevel) repaints whenever it changes.
  bool compared = true;

  // Lets gtest name the case in failure messages instead of dumping its bytes.
  friend void PrintTo(const SetterCase& setter, std::ostream* out) { *out << setter.name; }
};

class SetterTest : public ControlTest, public ::testing::WithParamInterface<SetterCase> {};

TEST_P(SetterTest, RecordsAChangeOnceAndNotWhenTheValueStays) {
  const std::uint64_t before = form.revision();
  GetParam().set(panel);
  const std::uint64_t after_first = form.revision();
  // The same value a second time must not bump the revision: a setter counts only a real change.
  GetParam().set(panel);
  EXPECT_GT(after_first, before);
  EXPECT_EQ(form.revision(), after_first);
}

// Every property a repaint shows is compared: changed, it repaints the panel.
TEST_P(SetterTest, ChangedRepaintsThePanel) {
  panel.move(300, 400, 1000, 500);
  // Discards the move's own changes so the next take holds only what the setter changed.
  static_cast<void>(form.take_changed_areas());
  GetParam().set(panel);
  const ChangedAreas changed = form.take_changed_areas();
  // ASSERT stops the test here, so empty() is only checked on a partial result.
  ASSERT_FALSE(changed.whole());
  EXPECT_FALSE(changed.empty());
}

// Changed and changed back before the form's changes are taken, a common property repaints
// nothing: what the window shows is still right.
TEST_P(SetterTest, ChangedBackRepaintsNothing) {
  panel.move(300, 400, 1000, 500);
  static_cast<void>(form.take_changed_areas());
  // Every common property plus the bevel is saved, so any one case can be undone by setting them
  // all back.
  const Bounds bounds = panel.bounds();
  const std::string caption = panel.caption();
  const Color fore = panel.fore_color();
  const Color back = panel.back_color();
  const Font font = panel.font();
  const Bevel bevel = panel.bevel_outer();
  GetParam().set(panel);
  panel.move(bounds.left, bounds.top, bounds.width, bounds.height);
  // The fresh panel is visible and enabled, so setting true restores the visible and enabled
  // cases.
  panel.set_visible(true);
  panel.set_enabled(true);
  panel.set_caption(caption);
  panel.set_fore_color(fore);
  panel.set_back_color(back);
  panel.set_font(font);
  panel.set_bevel_outer(bevel);
  // For compared properties the undo leaves nothing (empty true); the bevel case still reports its
  // area (empty false).
  EXPECT_EQ(form.take_changed_areas().empty(), GetParam().compared);
}

INSTANTIATE_TEST_SUITE_P(
    EverySetter, SetterTest,
    ::testing::Values(
        SetterCase{"caption", [](Panel3D& p) { p.set_caption("# Cards"); }},
        SetterCase{"left", [](Panel3D& p) { p.set_left(3870); }},
        SetterCase{"top", [](Panel3D& p) { p.set_top(5070); }},
        SetterCase{"width", [](Panel3D& p) { p.set_width(1545); }},
        SetterCase{"height", [](Panel3D& p) { p.set_height(345); }},
        SetterCase{"move", [](Panel3D& p) { p.move(1, 2, 3, 4); }},
        SetterCase{"visible", [](Panel3D& p) { p.set_visible(false); }},
        SetterCase{"enabled", [](Panel3D& p) { p.set_enabled(false); }},
        SetterCase{"fore", [](Panel3D& p) { p.set_fore_color(0x00FFFFFF); }},
        SetterCase{"back", [](Panel3D& p) { p.set_back_color(0x00FF80FF); }},
        SetterCase{"font",
                   [](Panel3D& p) {
                     p.set_font(Font{"Arial", 27, true, true});
                   }},
        SetterCase{"font_name", [](Panel3D& p) { p.set_font_name("Times New Roman"); }},
        SetterCase{"font_size", [](Panel3D& p) { p.set_font_size(13); }},
        SetterCase{"font_bold", [](Panel3D& p) { p.set_font_bold(true); }},
        SetterCase{"font_italic", [](Panel3D& p) { p.set_font_italic(true); }},
        SetterCase{"bevel", [](Panel3D& p) { p.set_bevel_outer(Bevel::inset); }, false}),
    [](const auto& info) { return info.param.name; });

// A control copies the form's font when it is added. The panel added before set_font keeps Font{},
// the later one gets the form's, and changing the later one's size leaves the form at 14.25.
TEST_F(ControlTest, StartsWithTheFormsFontAndKeepsItsOwnAfterwards) {
  form.set_font(Font{"Arial", 14.25, true, false});
  Panel3D& later = form.add<Panel3D>("Later");
  EXPECT_EQ(later.font(), (Font{"Arial", 14.25, true, false}));
  EXPECT_EQ(panel.font(), Font{});
  later.set_font_size(15.75);
  EXPECT_EQ(form.font().size, 14.25);
}

// visible() is the child's own flag, while shown() also needs its container visible; setters on
// the hidden child still take effect and survive the frame reappearing.
TEST_F(ControlTest, HiddenFrameHidesItsChildrenWhoseOwnPropertiesStaySettable) {
  Frame& frame = form.add<Frame>("Frame2");
  TextBox& status = form.add<TextBox>("Text2", &frame);
  frame.set_visible(false);
  status.set_text("Click on # Cards ");
  status.set_back_color(0x00FF8080);
  EXPECT_TRUE(status.visible());
  EXPECT_FALSE(status.shown());
  EXPECT_EQ(status.text(), "Click on # Cards ");
  frame.set_visible(true);
  EXPECT_TRUE(status.shown());
  EXPECT_EQ(status.back_color(), 0x00FF8080u);
}

// enabled() stays the child's own flag; usable() also folds in the container being disabled.
TEST_F(ControlTest, DisabledContainerDisablesChildrenWithoutChangingThem) {
  Frame3D& frame = form.add<Frame3D>("BingoWord");
  Panel3D& square = form.add_element<Panel3D>("BingoCard1", 13, &frame);
  frame.set_enabled(false);
  EXPECT_TRUE(square.enabled());
  EXPECT_FALSE(square.usable());
}

// shown() also depends on the form: false while it is hidden, and false after unload even though
// show ran just before.
TEST_F(ControlTest, NothingIsShownOnAFormThatIsHiddenOrUnloaded) {
  EXPECT_TRUE(panel.shown());
  form.hide();
  EXPECT_FALSE(panel.shown());
  form.show();
  form.unload();
  EXPECT_FALSE(panel.shown());
}

TEST_F(ControlTest, PlacesOnTheFormAddUpTheContainers) {
  Frame3D& frame = form.add<Frame3D>("Frame");
  frame.move(9660, 2970, 2265, 2445);
  Panel3D& inner = form.add<Panel3D>("Inner", &frame);
  inner.move(0, 870, 2265, 1305);
  // Container offsets are added: left 9660 + 0 = 9660, top 2970 + 870 = 3840; width and height are
  // kept.
  EXPECT_EQ(inner.bounds_on_form(), (Bounds{9660, 3840, 2265, 1305}));
}

// Text is stored as given, not trimmed: a lone space stays a space, and replacing it with an empty
// string counts as a change.
TEST(TextBoxTest, KeepsTheTextVerbatim) {
  Form form("form");
  TextBox& text = form.add<TextBox>("Text1");
  text.set_text(" ");
  EXPECT_EQ(text.text(), " ");
  const std::uint64_t before = form.revision();
  text.set_text("");
  EXPECT_EQ(text.text(), "");
  EXPECT_GT(form.revision(), before);
}

}  // namespace
}  // namespace platform::forms
