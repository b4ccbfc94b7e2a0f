/*
 * Exercises the engine's address-book entry points through the StandinTest fixture: listing books
 * and freeing the list, opening a book by its first datum, walking its rows with a cursor, and
 * giving every handle back. Each test calls initialize() first, because the engine answers nothing
 * before it. The counts() tallies of live book lists, open books and bad frees show whether each
 * object was released exactly once. Row contents are read through text_field and the raw value
 * unions, including rows with null text, Boolean bits outside the low byte and no values at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/contactra/engine/field_tags.h"
#include "tests/tools/contactra-standin-engine/standin_fixture.h"

namespace tools::addressbook_engine {
namespace {

// Tags are computed at compile time from the field names, so the tests compare against the same
// numbers the engine writes into each value's dwPropTag.
constexpr std::uint32_t kDisplayName = contactra::engine::prop_tag_named("enum_Display_Name");
constexpr std::uint32_t kEmail = contactra::engine::prop_tag_named("enum_EMail_Address");
constexpr std::uint32_t kOfficeTelephone =
    contactra::engine::prop_tag_named("enum_Office_Telephone_Number");
constexpr std::uint32_t kDepth = contactra::engine::prop_tag_named("enum_Depth");
constexpr std::uint32_t kConversionProhibited =
    contactra::engine::prop_tag_named("enum_Conversion_Prohibited");
constexpr std::uint32_t kMailPermission = contactra::engine::prop_tag_named("enum_Mail_Permission");

using StandinBooks = StandinTest;

// With no switches set, three books are listed. The list counts as one live object until
// free_ident_array releases it, and a matching release answers 1.
TEST_F(StandinBooks, ListsItsThreeBooksWithTheirData) {
  ASSERT_TRUE(initialize());
  std::int32_t count = -1;
  ABIdent** books = engine_.get_address_books(&count);
  ASSERT_NE(books, nullptr);
  ASSERT_EQ(count, 3);
  struct Expected {
    std::uint32_t data1;
    const char* name;
    std::uint32_t data2, data3;
  };
  // Rows are in listing order. The data1 values 101 to 103 are what open_book and get_access use
  // to find a book.
  const Expected expected[] = {{101, "Personal Address Book", 0x11, 0x21},
                               {102, "Company Directory", 0x12, 0x22},
                               {103, "Empty List", 0x13, 0x23}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(books[i]->dwData1, expected[i].data1);
    EXPECT_STREQ(books[i]->pszName, expected[i].name);
    EXPECT_EQ(books[i]->dwData2, expected[i].data2);
    EXPECT_EQ(books[i]->dwData3, expected[i].data3);
  }
  EXPECT_EQ(engine_.counts().book_lists, 1);
  // The list is freed with the count it was listed with; any other count is a bad free, as the
  // next test shows.
  EXPECT_EQ(engine_.free_ident_array(books, count), 1u);
  EXPECT_EQ(engine_.counts().book_lists, 0);
  EXPECT_EQ(engine_.counts().bad_frees, 0);
}

// ADDRESSBOOK_STANDIN_BOOKS is read again at each initialize(), so one fixture can run every case.
// A number above three lists only the three known books: "7" gives 3.
TEST_F(StandinBooks, ListsAsManyBooksAsTheSwitchSays) {
  for (const auto& [text, listed] : std::vector<std::pair<std::string, std::int32_t>>{
           {"0", 0}, {"1", 1}, {"2", 2}, {"3", 3}, {"7", 3}}) {
    set("ADDRESSBOOK_STANDIN_BOOKS", text);
    ASSERT_TRUE(initialize());
    std::int32_t count = -1;
    ABIdent** books = engine_.get_address_books(&count);
    // The null check runs even for "0", so a list of no books must still be a non-null array.
    ASSERT_NE(books, nullptr) << text;  // an empty list is still a list
    EXPECT_EQ(count, listed) << text;
    EXPECT_EQ(engine_.free_ident_array(books, count), 1u);
  }
  EXPECT_EQ(engine_.counts().book_lists, 0);
  EXPECT_EQ(engine_.counts().bad_frees, 0);
}

// A free with count + 4 is counted as bad yet still releases the list, since book_lists drops to
// 0. The correct free that follows finds nothing, answers 0 and is counted as the second bad free.
TEST_F(StandinBooks, FreeingAListWithAnotherCountOrTwiceIsCounted) {
  ASSERT_TRUE(initialize());
  std::int32_t count = 0;
  ABIdent** books = engine_.get_address_books(&count);
  engine_.free_ident_array(books, count + 4);
  EXPECT_EQ(engine_.counts().bad_frees, 1);
  EXPECT_EQ(engine_.counts().book_lists, 0);
  EXPECT_EQ(engine_.free_ident_array(books, count), 0u);
  EXPECT_EQ(engine_.counts().bad_frees, 2);
}

// get_row_first and get_row_next answer nonzero while the cursor is on a row, and cursor_row reads
// the row the cursor points at. The four names must come back in this order.
TEST_F(StandinBooks, PersonalBookWalksItsFourRowsInOrder) {
  ASSERT_TRUE(initialize());
  const ABHandle book = open_book(101);
  ASSERT_NE(book, 0u);
  ABRowCursor cursor{};
  std::vector<std::string> names;
  for (ABBool more = engine_.get_row_first(book, &cursor); more;
       more = engine_.get_row_next(book, &cursor)) {
    names.push_back(text_field(*contactra::engine::cursor_row(cursor), kDisplayName));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Alma Brandt", "Bruno Castell", "Clara Dunmore",
                                             "Dario Ekwall"}));
  // Past the last row the cursor stays on it.
  EXPECT_EQ(text_field(*contactra::engine::cursor_row(cursor), kEmail), "dario.ekwall@example.org");
  EXPECT_EQ(engine_.get_row_next(book, &cursor), 0);
  EXPECT_EQ(text_field(*contactra::engine::cursor_row(cursor), kDisplayName), "Dario Ekwall");
  // get_row_close clears pRecord, and after it get_row_next refuses to continue, as the next test
  // shows.
  engine_.get_row_close(book, &cursor);
  EXPECT_EQ(cursor.pRecord, nullptr);
  // Each get_access handle is given back with free_access, which answers 1 for a handle that is
  // still open; open_books counts the handles not yet returned.
  EXPECT_EQ(engine_.free_access(book), 1u);
  EXPECT_EQ(engine_.counts().open_books, 0);
}

// A cursor that was never started, or was closed, cannot be stepped. Only get_row_first begins a
// walk, and it begins again at the first row, not where the closed walk stood.
TEST_F(StandinBooks, AWalkStartsAgainOnlyFromTheFirstRow) {
  ASSERT_TRUE(initialize());
  const ABHandle book = open_book(101);
  ABRowCursor cursor{};
  EXPECT_EQ(engine_.get_row_next(book, &cursor), 0);  // no walk yet
  ASSERT_NE(engine_.get_row_first(book, &cursor), 0);
  ASSERT_NE(engine_.get_row_next(book, &cursor), 0);
  engine_.get_row_close(book, &cursor);
  EXPECT_EQ(engine_.get_row_next(book, &cursor), 0);  // closed
  ASSERT_NE(engine_.get_row_first(book, &cursor), 0);
  EXPECT_EQ(text_field(*contactra::engine::cursor_row(cursor), kDisplayName), "Alma Brandt");
  engine_.free_access(book);
}

// The loop picks Depth and the two Booleans by tag, not by position, so only their values are
// fixed here, not where they sit among the ten.
TEST_F(StandinBooks, PersonalRowsCarryTheirLongAndBooleanFields) {
  ASSERT_TRUE(initialize());
  const ABHandle book = open_book(101);
  ABRowCursor cursor{};
  ASSERT_NE(engine_.get_row_first(book, &cursor), 0);
  ASSERT_NE(engine_.get_row_next(book, &cursor), 0);  // Bruno Castell
  const ABRow& row = *contactra::engine::cursor_row(cursor);
  ASSERT_EQ(row.cValues, 10u);
  std::int32_t depth = -1;
  std::uint16_t conversion = 0, permission = 0;
  for (std::uint32_t i = 0; i < row.cValues; ++i) {
    // The value is a union: lLong for long fields, wBool for Boolean fields and pszText for
    // strings, chosen by the field's tag.
    if (row.pValues[i].dwPropTag == kDepth) depth = row.pValues[i].value.lLong;
    if (row.pValues[i].dwPropTag == kConversionProhibited) {
      conversion = row.pValues[i].value.wBool;
    }
    if (row.pValues[i].dwPropTag == kMailPermission) permission = row.pValues[i].value.wBool;
  }
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(conversion, 1);
  EXPECT_EQ(permission, 1);
  EXPECT_EQ(text_field(row, kOfficeTelephone), "555-0102");
  engine_.free_access(book);
}

// Book 102's three rows test a reader's edge cases: a field given twice, a string value whose
// pointer is null, Boolean bits outside the low byte, and a row with no values.
TEST_F(StandinBooks, DirectoryRowsTryTheEdgesOfAReader) {
  ASSERT_TRUE(initialize());
  const ABHandle book = open_book(102);
  ABRowCursor cursor{};
  ASSERT_NE(engine_.get_row_first(book, &cursor), 0);
  const ABRow& desk = *contactra::engine::cursor_row(cursor);
  EXPECT_EQ(text_field(desk, kOfficeTelephone), "555-0199");  // the second of two values
  ASSERT_EQ(desk.cValues, 10u);
  // Positions 4 and 7 are read directly, so these checks also fix the order of the values in this
  // row.
  EXPECT_EQ(desk.pValues[4].value.lLong, 5);
  EXPECT_EQ(desk.pValues[7].value.lLong, 7);
  // Two Booleans whose only set bit lies above the low byte of their low 16 bits.
  EXPECT_EQ(desk.pValues[8].value.qwRaw, 0x00000100u);
  // qwRaw shows the whole stored word. As the third row shows, wBool reads the low 16 bits, so it
  // is nonzero for both of these values.
  EXPECT_EQ(desk.pValues[9].value.qwRaw, 0x00008000u);

  ASSERT_NE(engine_.get_row_next(book, &cursor), 0);
  const ABRow& unnamed = *contactra::engine::cursor_row(cursor);
  ASSERT_EQ(unnamed.cValues, 3u);
  EXPECT_EQ(unnamed.pValues[0].dwPropTag, kDisplayName);
  // The display-name value is present, but its text is null. text_field skips such values and so
  // would return an empty string for this row.
  EXPECT_EQ(unnamed.pValues[0].value.pszText, nullptr);
  EXPECT_EQ(unnamed.pValues[1].value.lLong, -3);
  EXPECT_EQ(unnamed.pValues[2].value.wBool, 0);  // 0x00010000: low 16 bits clear
  EXPECT_EQ(unnamed.pValues[2].value.qwRaw, 0x00010000u);

  ASSERT_NE(engine_.get_row_next(book, &cursor), 0);
  const ABRow& bare = *contactra::engine::cursor_row(cursor);
  // A row with no values has a null pValues, so a reader must check cValues before it indexes.
  EXPECT_EQ(bare.cValues, 0u);
  EXPECT_EQ(bare.pValues, nullptr);
  // The book has only these three rows, so the step after the bare row ends the walk.
  EXPECT_EQ(engine_.get_row_next(book, &cursor), 0);
  engine_.free_access(book);
}

// A book with no rows answers 0 from get_row_first and leaves the cursor without a record. The
// handle is still valid and must still be freed.
TEST_F(StandinBooks, EmptyBookOpensWithoutAFirstRow) {
  ASSERT_TRUE(initialize());
  const ABHandle book = open_book(103);
  ASSERT_NE(book, 0u);
  ABRowCursor cursor{};
  EXPECT_EQ(engine_.get_row_first(book, &cursor), 0);
  EXPECT_EQ(cursor.pRecord, nullptr);
  engine_.free_access(book);
}

// get_access matches on dwData1 alone. A renamed ident with zero for its other data still finds
// book 101. The right name with datum 999 finds nothing, and a null ident gives handle 0.
TEST_F(StandinBooks, ABookIsFoundByItsDatumNotItsName) {
  ASSERT_TRUE(initialize());
  ABIdent renamed{101, "A name set by the container", 0, 0};
  const ABHandle first = engine_.get_access(&renamed);
  EXPECT_NE(first, 0u);
  ABIdent unknown{999, "Personal Address Book", 0x11, 0x21};
  EXPECT_EQ(engine_.get_access(&unknown), 0u);
  EXPECT_EQ(engine_.get_access(nullptr), 0u);
  const ABHandle second = open_book(101);
  EXPECT_NE(second, first);  // each access has a handle of its own
  EXPECT_EQ(engine_.counts().open_books, 2);
  engine_.free_access(first);
  engine_.free_access(second);
  // A second free of the same handle answers 0 and is counted as a bad free; it does not push
  // open_books below zero.
  EXPECT_EQ(engine_.free_access(second), 0u);
  EXPECT_EQ(engine_.counts().bad_frees, 1);
  EXPECT_EQ(engine_.counts().open_books, 0);
}

// Handle 77 was never given out, so the walk calls and get_row_close all answer 0. A null cursor
// on a valid handle also finds no row.
TEST_F(StandinBooks, UnknownHandlesAndNullCursorsFindNoRow) {
  ASSERT_TRUE(initialize());
  ABRowCursor cursor{};
  EXPECT_EQ(engine_.get_row_first(77, &cursor), 0);
  EXPECT_EQ(engine_.get_row_next(77, &cursor), 0);
  EXPECT_EQ(engine_.get_row_close(77, &cursor), 0u);
  const ABHandle book = open_book(101);
  EXPECT_EQ(engine_.get_row_first(book, nullptr), 0);
  engine_.free_access(book);
}

}  // namespace
}  // namespace tools::addressbook_engine
