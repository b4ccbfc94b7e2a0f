/*
 * Checks ListGeometry, which works out a list box's rows, scroll bar, thumb and hit areas in twips
 * from the list's size, font, entry count and top index. Each test sets the list's state first and
 * builds a new ListGeometry after every change to the list.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/forms/form.h"
#include "platform/forms/list_box.h"
#include "platform/qt/list_geometry.h"

namespace platform::qt {
namespace {

// The card-count list of the board: 825 x 2790 twips, MS Sans Serif 8.25 pt.
class ListGeometryTest : public ::testing::Test {
 protected:
  // The entries read 100, 200 and so on; ShortListTest passes 3 instead of 250.
  explicit ListGeometryTest(int entries = 250) {
    list.move(4290, 5370, 825, 2790);
    list.set_font(forms::Font{"MS Sans Serif", 8.25, false, false});
    for (int i = 1; i <= entries; ++i) list.add_item(std::to_string(100 * i));
  }

  // form is declared before list, so it already exists when list is added to it.
  forms::Form form{"form2"};
  forms::ListBox& list = form.add<forms::ListBox>("NumberofCards");
};

TEST_F(ListGeometryTest, ShowsWholeRowsAndAScrollBarWhenTheEntriesDoNotFit) {
  const ListGeometry geometry(list);
  EXPECT_EQ(geometry.row_height(), 198);
  // The 30-twip border takes 60 twips from the height, so 2730 / 198 gives 13 whole rows and a
  // last top index of 250 - 13 = 237.
  EXPECT_EQ(geometry.visible_rows(), (2790 - 60) / 198);
  EXPECT_TRUE(geometry.has_scroll_bar());
  EXPECT_EQ(geometry.last_top_index(), 250 - geometry.visible_rows());
}

TEST_F(ListGeometryTest, AClickOnARowHitsTheEntryShownThere) {
  list.set_top_index(10);
  const ListGeometry geometry(list);
  // Rows start 30 twips down, so with top index 10, y = 35 falls in row 0 (entry 10) and y = 629
  // in row 3 (entry 13).
  EXPECT_EQ(geometry.hit(100, 30 + 5), (ListHit{ListPart::entry, 10}));
  EXPECT_EQ(geometry.hit(100, 30 + 198 * 3 + 5), (ListHit{ListPart::entry, 13}));
  EXPECT_EQ(geometry.hit(10, 100), ListHit{});  // on the border
}

TEST_F(ListGeometryTest, TheScrollBarScrollsWithinTheEntries) {
  const ListGeometry geometry(list);
  // 825 - 30 - 100 = 695 lies on the scroll bar, inside the right border.
  const int bar = 825 - 30 - 100;
  EXPECT_EQ(geometry.hit(bar, 40).part, ListPart::scroll_up);
  EXPECT_EQ(geometry.hit(bar, 2790 - 40).part, ListPart::scroll_down);
  // At top 0, scrolling up stays at 0, and a page down moves by the 13 visible rows.
  EXPECT_EQ(geometry.scrolled(ListPart::scroll_up), 0);
  EXPECT_EQ(geometry.scrolled(ListPart::scroll_down), 1);
  EXPECT_EQ(geometry.scrolled(ListPart::page_down), geometry.visible_rows());
  list.set_top_index(geometry.last_top_index());
  EXPECT_EQ(ListGeometry(list).scrolled(ListPart::page_down), geometry.last_top_index());
}

TEST_F(ListGeometryTest, ThePageAreasLieAboveAndBelowTheThumbWhereverItIs) {
  const int bar = 825 - 30 - 100;
  const ListSpan track = ListGeometry(list).track();
  // Each arrow button takes 255 twips, which leaves a track starting at 285 that is 2730 - 510 =
  // 2220 twips high.
  EXPECT_EQ(track, (ListSpan{30 + 255, 2790 - 60 - 2 * 255}));
  // These are the first top, a middle one and the last one, 237.
  for (const int top : {0, 100, 237}) {
    list.set_top_index(top);
    const ListGeometry geometry(list);
    const ListSpan thumb = geometry.thumb();
    SCOPED_TRACE(top);
    EXPECT_GE(thumb.top, track.top);
    EXPECT_LE(thumb.top + thumb.height, track.top + track.height);
    EXPECT_EQ(geometry.hit(bar, thumb.top + thumb.height / 2).part, ListPart::thumb);
    if (thumb.top > track.top) {
      EXPECT_EQ(geometry.hit(bar, thumb.top - 1).part, ListPart::page_up);
    }
    if (top < geometry.last_top_index()) {
      EXPECT_EQ(geometry.hit(bar, thumb.top + thumb.height).part, ListPart::page_down);
    }
  }
  list.set_top_index(0);
  EXPECT_EQ(ListGeometry(list).thumb().top, track.top);
  list.set_top_index(ListGeometry(list).last_top_index());
  const ListSpan bottom = ListGeometry(list).thumb();
  EXPECT_EQ(bottom.top + bottom.height, track.top + track.height);
}

TEST_F(ListGeometryTest, AThumbDraggedAnywhereGivesTheScrollPositionThatPutsItThere) {
  // Wherever the thumb is put, the list scrolls so that the thumb comes back to that place.
  const ListGeometry geometry(list);
  const ListSpan track = geometry.track();
  // A position above the track clamps to 0, and the track's end maps to 237.
  EXPECT_EQ(geometry.top_for_thumb(track.top - 500), 0);
  EXPECT_EQ(geometry.top_for_thumb(track.top + track.height), geometry.last_top_index());
  for (int top = 0; top <= geometry.last_top_index(); ++top) {
    list.set_top_index(top);
    ASSERT_EQ(ListGeometry(list).top_for_thumb(ListGeometry(list).thumb().top), top);
  }
}

class ShortListTest : public ListGeometryTest {
 protected:
  ShortListTest() : ListGeometryTest(3) {}
};

TEST_F(ShortListTest, AShortListHasNoScrollBarAndEmptyRowsHitNothing) {
  const ListGeometry geometry(list);
  EXPECT_FALSE(geometry.has_scroll_bar());
  // With no scroll bar, x = 700 falls on the entries rather than on a bar.
  EXPECT_EQ(geometry.hit(700, 40), (ListHit{ListPart::entry, 0}));
  // Row 5 lies past the three entries, so it hits nothing.
  EXPECT_EQ(geometry.hit(100, 30 + 198 * 5), ListHit{});
}

}  // namespace
}  // namespace platform::qt
