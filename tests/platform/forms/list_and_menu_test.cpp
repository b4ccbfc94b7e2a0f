/*
 * Tests ListBox and MenuItem on a form. A list keeps ordered string entries and three positions:
 * list_index (the chosen entry, -1 for none), current_index (the keyboard's entry) and top_index
 * (the first row shown). Keys move the current entry and scroll it into view without choosing. The
 * wheel scrolls by the desktop's lines per notch, capped at a page, and carries parts of a notch
 * from event to event. Only one list of a form holds the keyboard. Menu entries form a tree under
 * the form's menu bar; they can be found by name but are not top-level controls and are not hit by
 * the pointer.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "platform/forms/list_box.h"
#include "platform/forms/menu_item.h"

namespace platform::forms {
namespace {

class ListBoxTest : public ::testing::Test {
 protected:
  ListBoxTest() {
    // Ten entries "100" to "1000", so the valid indices are 0 to 9.
    for (int count = 100; count <= 1000; count += 100) list.add_item(std::to_string(count));
  }

  Form form{"form2"};
  ListBox& list = form.add<ListBox>("NumberofCards");
};

TEST_F(ListBoxTest, KeepsItsEntriesInOrderWithNoneChosen) {
  EXPECT_EQ(list.item_count(), 10);
  EXPECT_EQ(list.items().front(), "100");
  EXPECT_EQ(list.items().back(), "1000");
  EXPECT_EQ(list.list_index(), -1);
}

TEST_F(ListBoxTest, TakesOnlyIndicesOfExistingEntries) {
  list.set_list_index(9);
  EXPECT_EQ(list.list_index(), 9);
  // Out-of-range indices, 10 past the end and -2 below -1, are ignored, leaving 9; -1 clears the
  // choice.
  list.set_list_index(10);
  list.set_list_index(-2);
  EXPECT_EQ(list.list_index(), 9);
  list.set_list_index(-1);
  EXPECT_EQ(list.list_index(), -1);
}

TEST_F(ListBoxTest, ScrollsWithinItsEntriesAndClearStartsOver) {
  list.set_top_index(4);
  EXPECT_EQ(list.top_index(), 4);
  // Unlike list_index, top_index is clamped rather than ignored: 99 becomes 9 and -3 becomes 0.
  list.set_top_index(99);
  EXPECT_EQ(list.top_index(), 9);
  list.set_top_index(-3);
  EXPECT_EQ(list.top_index(), 0);
  list.set_list_index(3);
  // clear drops the entries together with the choice.
  list.clear();
  EXPECT_EQ(list.item_count(), 0);
  EXPECT_EQ(list.list_index(), -1);
}

// The board's card-count list: 250 entries, 13 rows shown.
class ListKeyboardTest : public ::testing::Test {
 protected:
  ListKeyboardTest() {
    list.move(4290, 5370, 825, 2790);
    list.set_font(Font{"MS Sans Serif", 8.25, false, false});
    // Entries "100" to "25000" at indices 0 to 249.
    for (int i = 1; i <= 250; ++i) list.add_item(std::to_string(100 * i));
  }

  Form form{"form2"};
  ListBox& list = form.add<ListBox>("NumberofCards");
  ListBox& players = form.add<ListBox>("NumberofPlayers");
};

TEST_F(ListKeyboardTest, RowsFollowTheFontAndTheHeight) {
  EXPECT_EQ(list.row_height(), 198);
  EXPECT_EQ(list.visible_rows(), 13);
  // 250 entries minus 13 rows gives 237, the top that puts entry 249 in the bottom row.
  EXPECT_EQ(list.last_top_index(), 237);
}

struct KeyCase {
  std::string name;
  int top;      // the scroll position before
  int current;  // the current entry before (-1: none)
  std::vector<ListKey> keys;
  int expected_current;
  int expected_top;

  friend void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }
};

class ListKeys : public ListKeyboardTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ListKeys, MoveTheCurrentEntryIntoViewAndChooseNothing) {
  const KeyCase& c = GetParam();
  list.set_top_index(c.top);
  if (c.current >= 0) list.set_current_index(c.current);
  list.set_top_index(c.top);  // scrolled away from the current entry, as by the wheel
  // Keys are applied one by one through move_current, each seeing the scroll the previous one
  // left.
  for (const ListKey key : c.keys) list.move_current(key);
  EXPECT_EQ(list.current_index(), c.expected_current);
  EXPECT_EQ(list.top_index(), c.expected_top);
  // move_current alone never chooses: even the choose key leaves list_index at -1.
  EXPECT_EQ(list.list_index(), -1);
}

// Worked cases with 13 rows and a page of 12. Down from 12, the bottom row of top 0, goes to 13
// and scrolls top to 1. Page down from 12 at top 10 first reaches the bottom row 22 = 10 + 12; a
// second goes 12 further to 34 with top 22. Page up from 15 reaches the top row 10, then 10 - 12
// clamps to 0. A current entry 3 scrolled away to top 200 is brought back as the top row by down:
// 4, top 4.
INSTANTIATE_TEST_SUITE_P(
    Keys, ListKeys,
    ::testing::Values(
        KeyCase{"DownFromNoneIsTheFirstRowShown", 40, -1, {ListKey::down}, 40, 40},
        KeyCase{"UpFromNoneIsTheFirstRowShown", 40, -1, {ListKey::up}, 40, 40},
        KeyCase{"DownAndUpByOne", 0, 5, {ListKey::down, ListKey::down, ListKey::up}, 6, 0},
        KeyCase{"DownBelowTheLastRowScrollsByOne", 0, 12, {ListKey::down}, 13, 1},
        KeyCase{"UpAtTheFirstEntryStays", 0, 0, {ListKey::up}, 0, 0},
        KeyCase{"DownAtTheLastEntryStays", 237, 249, {ListKey::down}, 249, 237},
        KeyCase{"EndIsTheLastEntryAtTheBottom", 0, -1, {ListKey::end}, 249, 237},
        KeyCase{"HomeIsTheFirstEntryAtTheTop", 100, 120, {ListKey::home}, 0, 0},
        KeyCase{"PageDownFirstToTheBottomRow", 10, 12, {ListKey::page_down}, 22, 10},
        KeyCase{"PageDownThenAPageOn", 10, 12, {ListKey::page_down, ListKey::page_down}, 34, 22},
        KeyCase{"PageUpFirstToTheTopRow", 10, 15, {ListKey::page_up}, 10, 10},
        KeyCase{"PageUpThenAPageBack", 10, 15, {ListKey::page_up, ListKey::page_up}, 0, 0},
        KeyCase{"PageDownStopsAtTheEnd", 237, 249, {ListKey::page_down}, 249, 237},
        KeyCase{"AKeyBringsBackACurrentEntryScrolledAway", 200, 3, {ListKey::down}, 4, 4},
        KeyCase{"ChoosingMovesNothing", 0, 7, {ListKey::choose}, 7, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(ListKeyboardTest, OnlyTheListClickedLastHasTheKeyboard) {
  EXPECT_FALSE(list.has_keyboard());
  list.take_keyboard();
  // The keyboard moves from whichever list held it; taking it again while held changes nothing, so
  // the revision stays.
  EXPECT_TRUE(list.has_keyboard());
  players.take_keyboard();
  EXPECT_FALSE(list.has_keyboard());
  EXPECT_TRUE(players.has_keyboard());
  const auto before = form.revision();
  players.take_keyboard();
  EXPECT_EQ(form.revision(), before);
}

TEST_F(ListKeyboardTest, AChosenEntryBecomesCurrentAndClearingForgetsIt) {
  list.set_list_index(30);
  // Choosing also makes the entry current, but choosing -1 clears only the choice and keeps
  // current 30; clear resets current to -1.
  EXPECT_EQ(list.current_index(), 30);
  list.set_list_index(-1);
  EXPECT_EQ(list.current_index(), 30);
  list.clear();
  EXPECT_EQ(list.current_index(), -1);
  list.move_current(ListKey::end);  // an empty list has no entry to move to
  EXPECT_EQ(list.current_index(), -1);
}

struct WheelCase {
  std::string name;
  int top;
  std::vector<int> turns;  // eighths of a degree, one event each
  int lines_per_notch;
  int expected_top;

  friend void PrintTo(const WheelCase& c, std::ostream* out) { *out << c.name; }
};

class ListWheel : public ListKeyboardTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(ListWheel, ScrollsByTheDesktopsLinesKeepingPartsOfARow) {
  const WheelCase& c = GetParam();
  list.set_top_index(c.top);
  // Each turn is one wheel event; negative turns are towards the user and scroll down.
  for (const int turn : c.turns) list.scroll_by_wheel(turn, c.lines_per_notch);
  EXPECT_EQ(list.top_index(), c.expected_top);
}

// One notch is 120. Six turns of -20 add to one notch, so at 1 line a notch the top moves by 1. A
// notch at 40 lines moves only a page of 13. -100 is kept as 5/6 of a row, but the opposite 130
// drops it, and that notch moves up 1 from 5 to 4. 600 is 5 notches of 3 lines, 15 up from 2,
// which stops at 0. From 230, three notches of 5 lines each cap at 237.
INSTANTIATE_TEST_SUITE_P(
    Turns, ListWheel,
    ::testing::Values(WheelCase{"ANotchTowardsTheUserScrollsDown", 0, {-120}, 3, 3},
                      WheelCase{"ANotchAwayScrollsUp", 10, {120}, 3, 7},
                      WheelCase{"TheDesktopsLinesANotch", 0, {-120, -120}, 5, 10},
                      WheelCase{"AtMostAPageANotch", 0, {-120}, 40, 13},
                      // A fine wheel's eighth notches add up: 8 x 15 is one notch.
                      WheelCase{
                          "PartsOfANotchAddUp", 0, {-15, -15, -15, -15, -15, -15, -15, -15}, 3, 3},
                      WheelCase{"PartsOfARowAreKept", 0, {-20, -20, -20, -20, -20, -20}, 1, 1},
                      WheelCase{"TurningBackDropsThePart", 5, {-100, 130}, 1, 4},
                      WheelCase{"StopsAtTheEnd", 230, {-240, -240, -240}, 5, 237},
                      WheelCase{"StopsAtTheTop", 2, {600}, 3, 0}),
    [](const auto& info) { return info.param.name; });

TEST(MenuTest, NestsEntriesBelowTheMenuBar) {
  Form form("form2");
  // add_menu puts an entry on the bar, and add_item nests one under another; container() gives the
  // parent, find reaches any level, and none counts as a top-level control.
  MenuItem& file = form.add_menu("File", "File");
  MenuItem& end = file.add_item("End_Form", "Return to Main Menu");
  MenuItem& options = form.add_menu("Options", "Options");
  MenuItem& sizes = options.add_item("FontSizes", "Font Sizes");
  MenuItem& numbers = sizes.add_item("BingoCardNumbers", "Bingo Card Numbers");
  MenuItem& ten = numbers.add_item("TenPoint", "10 Point ");
  form.add_menu("Window", "Window");

  ASSERT_EQ(form.menu_bar().size(), 3u);
  EXPECT_EQ(form.menu_bar()[0], &file);
  EXPECT_EQ(form.menu_bar()[2]->caption(), "Window");
  EXPECT_TRUE(form.menu_bar()[2]->items().empty());
  EXPECT_EQ(file.items(), std::vector<MenuItem*>{&end});
  EXPECT_EQ(ten.caption(), "10 Point ");
  EXPECT_EQ(ten.container(), &numbers);
  EXPECT_EQ(form.find("TenPoint"), &ten);
  EXPECT_TRUE(form.top_level_controls().empty());
}

TEST(MenuTest, MenusAreNeverHitByThePointer) {
  Form form("form");
  MenuItem& quit = form.add_menu("Quit", "Quit");
  quit.move(0, 0, 1000, 1000);
  // control_at skips menu entries even when their bounds cover the point.
  EXPECT_EQ(form.control_at(10, 10), nullptr);
}

}  // namespace
}  // namespace platform::forms
