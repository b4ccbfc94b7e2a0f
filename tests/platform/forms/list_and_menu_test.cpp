#include <gtest/gtest.h>

#include <string>

#include "platform/forms/form.h"
#include "platform/forms/list_box.h"
#include "platform/forms/menu_item.h"

namespace platform::forms {
namespace {

class ListBoxTest : public ::testing::Test {
 protected:
  ListBoxTest() {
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
  list.set_list_index(10);
  list.set_list_index(-2);
  EXPECT_EQ(list.list_index(), 9);
  list.set_list_index(-1);
  EXPECT_EQ(list.list_index(), -1);
}

TEST_F(ListBoxTest, ScrollsWithinItsEntriesAndClearStartsOver) {
  list.set_top_index(4);
  EXPECT_EQ(list.top_index(), 4);
  list.set_top_index(99);
  EXPECT_EQ(list.top_index(), 9);
  list.set_top_index(-3);
  EXPECT_EQ(list.top_index(), 0);
  list.set_list_index(3);
  list.clear();
  EXPECT_EQ(list.item_count(), 0);
  EXPECT_EQ(list.list_index(), -1);
}

TEST(MenuTest, NestsEntriesBelowTheMenuBar) {
  Form form("form2");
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
  EXPECT_EQ(form.control_at(10, 10), nullptr);
}

}  // namespace
}  // namespace platform::forms
