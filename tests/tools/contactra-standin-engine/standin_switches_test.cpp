/*
 * Checks the engine's life cycle and its failure switches through the StandinTest fixture.
 * initialize accepts one interface version, initialisations nest and each needs its own
 * deinitialize, and any call made while none is in force is counted and reported as a line.
 * ADDRESSBOOK_STANDIN_FAIL makes the named entry points fail, ADDRESSBOOK_STANDIN_ROWS_NEVER_END
 * makes the row walk keep answering 1, and the two log switches make the engine append each call's
 * name and each dialog request to files. StandinEngineEnd builds engines of its own to see what an
 * engine reports, when it is destroyed, about objects never given back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/tools/contactra-standin-engine/standin_fixture.h"

namespace tools::addressbook_engine {
namespace {

using StandinSwitches = StandinTest;

// Reads a file line by line; a missing file gives no lines.
std::vector<std::string> read_lines(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// Only 0x0001000E with both reserved words zero succeeds. 0x0001000D, 0x0002000E and any nonzero
// reserved word all fail without counting an initialisation, so the five calls leave one.
TEST_F(StandinSwitches, InitializeAcceptsOnlyTheInterfaceVersionWithZeroReserved) {
  struct Case {
    std::uint32_t reserved1, version, reserved2, result;
  };
  for (const Case& c :
       {Case{0, 0x0001000E, 0, 1}, Case{0, 0x0001000D, 0, 0}, Case{0, 0x0002000E, 0, 0},
        Case{1, 0x0001000E, 0, 0}, Case{0, 0x0001000E, 1, 0}}) {
    EXPECT_EQ(engine_.initialize(c.reserved1, c.version, c.reserved2), c.result) << c.version;
  }
  EXPECT_EQ(engine_.counts().initialisations, 1);
}

// Two initialisations need two deinitialisations. After the first, calls still work, and the
// second brings the count to zero with no report.
TEST_F(StandinSwitches, EveryInitialisationNeedsItsOwnDeinitialisation) {
  ASSERT_TRUE(initialize());
  ASSERT_TRUE(initialize());
  EXPECT_EQ(engine_.deinitialize(), 1u);
  std::int32_t count = 0;
  ABIdent** books = engine_.get_address_books(&count);  // one initialisation is left
  EXPECT_NE(books, nullptr);
  EXPECT_EQ(engine_.free_ident_array(books, count), 1u);
  EXPECT_EQ(engine_.deinitialize(), 1u);
  EXPECT_EQ(engine_.counts().initialisations, 0);
  EXPECT_EQ(engine_.counts().book_lists, 0);
  EXPECT_EQ(engine_.counts().uninitialised_calls, 0);
  EXPECT_TRUE(reports_.empty());
}

// After the last deinitialize, each of the five calls below is counted and reported, in call
// order. The three frees still release their objects and answer 1, while get_row_close and the
// extra deinitialize answer 0.
TEST_F(StandinSwitches, EveryCallAfterTheLastDeinitialisationIsCountedAndReportedFreesToo) {
  ASSERT_TRUE(initialize());
  std::int32_t count = 0;
  ABIdent** books = engine_.get_address_books(&count);
  const ABHandle book = open_book(101);
  ABRequest request{};
  engine_.invoke_address_book(&request);
  ASSERT_NE(request.pReply, nullptr);
  ASSERT_EQ(engine_.deinitialize(), 1u);
  ABRowCursor cursor{};
  EXPECT_EQ(engine_.get_row_close(book, &cursor), 0u);
  // The frees are honoured, so nothing is left behind, but each is a misuse.
  EXPECT_EQ(engine_.free_access(book), 1u);
  EXPECT_EQ(engine_.free_full_reply(request.pReply), 1u);
  EXPECT_EQ(engine_.free_ident_array(books, count), 1u);
  EXPECT_EQ(engine_.deinitialize(), 0u);
  const ABStandinCounts counts = engine_.counts();
  EXPECT_EQ(counts.uninitialised_calls, 5);
  EXPECT_EQ(counts.open_books + counts.replies + counts.book_lists, 0);
  EXPECT_EQ(counts.bad_frees, 0);
  const std::string suffix = " called with no initialisation in force";
  EXPECT_EQ(reports_,
            (std::vector<std::string>{"addressbook stand-in engine: ABGetRowClose" + suffix,
                                      "addressbook stand-in engine: ABFreeABAccess" + suffix,
                                      "addressbook stand-in engine: ABFreeFullReply" + suffix,
                                      "addressbook stand-in engine: ABFreeABIdentArray" + suffix,
                                      "addressbook stand-in engine: ABDeinitialize" + suffix}));
}

// An engine destroyed with an initialisation, a book list and a reply still outstanding reports
// them in one summary line. An engine deinitialised before it goes reports nothing.
TEST(StandinEngineEnd, AnEngineThatGoesWithObjectsOutReportsThem) {
  std::vector<std::string> reports;
  {
    StandinEngine engine([](const char*) { return nullptr; },
                         [&](const std::string& line) { reports.push_back(line); });
    engine.initialize(0, contactra::engine::kABInterfaceVersion, 0);
    std::int32_t count = 0;
    engine.get_address_books(&count);
    ABRequest request{};
    engine.invoke_address_book(&request);
  }
  EXPECT_EQ(reports, std::vector<std::string>{
                         "addressbook stand-in engine: unloaded with 1 initialisation(s) not "
                         "ended, 1 book list(s), 1 reply(ies) and 0 open book(s) not given back"});
  reports.clear();
  {
    StandinEngine engine([](const char*) { return nullptr; },
                         [&](const std::string& line) { reports.push_back(line); });
    engine.initialize(0, contactra::engine::kABInterfaceVersion, 0);
    engine.deinitialize();
  }
  EXPECT_TRUE(reports.empty());
}

// Before any initialize, each call fails. The book list is null and its count is set to 0, access
// gives handle 0, the dialog leaves no reply, and deinitialize answers 0: four counted calls in
// all.
TEST_F(StandinSwitches, CallsBeforeInitialisationFailAndAreCounted) {
  std::int32_t count = 5;
  EXPECT_EQ(engine_.get_address_books(&count), nullptr);
  EXPECT_EQ(count, 0);
  ABIdent book{101, "Personal Address Book", 0, 0};
  EXPECT_EQ(engine_.get_access(&book), 0u);
  ABRequest request{};
  EXPECT_EQ(engine_.invoke_address_book(&request), 0u);
  EXPECT_EQ(request.pReply, nullptr);
  EXPECT_EQ(engine_.deinitialize(), 0u);
  EXPECT_EQ(engine_.counts().uninitialised_calls, 4);
  EXPECT_EQ(engine_.counts().initialisations, 0);
}

// A failing ABInitialize answers 0 and counts no initialisation.
TEST_F(StandinSwitches, FailingInitialize) {
  set("ADDRESSBOOK_STANDIN_FAIL", "ABInitialize");
  EXPECT_FALSE(initialize());
  EXPECT_EQ(engine_.counts().initialisations, 0);
  // The switches are read again at every initialisation.
  environment_.clear();
  EXPECT_TRUE(initialize());
}

// The failure still sets the caller's count to 0, so a caller that loops over the count reads
// nothing.
TEST_F(StandinSwitches, FailingBookListGivesNullAndACountOfZero) {
  set("ADDRESSBOOK_STANDIN_FAIL", "ABGetAddrBooks");
  ASSERT_TRUE(initialize());
  std::int32_t count = 3;
  EXPECT_EQ(engine_.get_address_books(&count), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(engine_.counts().book_lists, 0);
}

TEST_F(StandinSwitches, FailingAccessGivesNoHandle) {
  set("ADDRESSBOOK_STANDIN_FAIL", "ABGetABAccess");
  ASSERT_TRUE(initialize());
  EXPECT_EQ(open_book(101), 0u);
  EXPECT_EQ(engine_.counts().open_books, 0);
}

// Walks a book as a careless caller does, trusting the answers alone; the rows it believes in.
int rows_by_answers(StandinEngine& engine, ABHandle book, ABRowCursor& cursor) {
  // The loop trusts only the return value, so with rows that never end it stops only when the
  // engine at last answers 0.
  int rows = 0;
  for (ABBool more = engine.get_row_first(book, &cursor); more;
       more = engine.get_row_next(book, &cursor)) {
    ++rows;
  }
  return rows;
}

// With this switch on, every step answers 1. Four steps reach the four rows, the next step leaves
// a null record and is not counted, and every step after that is counted and reported as a call
// past the end.
TEST_F(StandinSwitches, RowsThatNeverEndAnswerOneWithAnEmptyCursor) {
  set("ADDRESSBOOK_STANDIN_ROWS_NEVER_END", "1");
  ASSERT_TRUE(initialize());
  const ABHandle book = open_book(101);
  ABRowCursor cursor{};
  ASSERT_EQ(engine_.get_row_first(book, &cursor), 1);
  for (int row = 2; row <= 4; ++row) ASSERT_EQ(engine_.get_row_next(book, &cursor), 1) << row;
  EXPECT_NE(cursor.pRecord, nullptr);
  EXPECT_EQ(engine_.get_row_next(book, &cursor), 1) << "past the last row";
  EXPECT_EQ(cursor.pRecord, nullptr);
  EXPECT_EQ(engine_.counts().calls_past_the_end, 0) << "one step past the end is fair";
  EXPECT_TRUE(reports_.empty());

  EXPECT_EQ(engine_.get_row_next(book, &cursor), 1);
  EXPECT_EQ(engine_.counts().calls_past_the_end, 1);
  EXPECT_EQ(reports_, std::vector<std::string>{
                          "addressbook stand-in engine: ABGetRowNext called after the walk had "
                          "ended"});
  // A walk from the first row starts afresh; a caller that never looks at the cursor is stopped
  // after the engine's patience runs out.
  EXPECT_EQ(rows_by_answers(engine_, book, cursor), 4 + kCallsPastTheEndBeforeGivingUp);
  // Both totals are written in terms of kCallsPastTheEndBeforeGivingUp, so changing that constant
  // moves the row count and the tally together.
  EXPECT_EQ(engine_.counts().calls_past_the_end, 1 + kCallsPastTheEndBeforeGivingUp);

  // With the switch on, even the empty book answers 1 from get_row_first, with a null record.
  const ABHandle empty = open_book(103);
  EXPECT_EQ(engine_.get_row_first(empty, &cursor), 1) << "even a book without rows";
  EXPECT_EQ(cursor.pRecord, nullptr);
  engine_.get_row_close(empty, &cursor);
  EXPECT_EQ(engine_.get_row_first(book, &cursor), 1);
  EXPECT_NE(cursor.pRecord, nullptr) << "a closed walk starts again from the first row";
  engine_.free_access(empty);
  engine_.free_access(book);
}

// When ABGetRowFirst fails, no rows are walked; when ABGetRowNext fails, only the first row is;
// with nothing failing, all four are. Each case initialises again so that the changed switch is
// read.
TEST_F(StandinSwitches, FailingWalkFindsNoRows) {
  struct Case {
    const char* failing;
    int rows_walked;
  };
  for (const Case& c : {Case{"ABGetRowFirst", 0}, Case{"ABGetRowNext", 1}, Case{"", 4}}) {
    set("ADDRESSBOOK_STANDIN_FAIL", c.failing);
    ASSERT_TRUE(initialize());
    const ABHandle book = open_book(101);
    ABRowCursor cursor{};
    int rows = 0;
    for (ABBool more = engine_.get_row_first(book, &cursor); more;
         more = engine_.get_row_next(book, &cursor)) {
      ++rows;
    }
    EXPECT_EQ(rows, c.rows_walked) << c.failing;
    engine_.get_row_close(book, &cursor);
    engine_.free_access(book);
  }
}

// Gives each test a fresh directory named after the process and the test, so no two tests share
// log files. Both log switches point into it before any initialize.
class StandinLogs : public StandinTest {
 protected:
  void SetUp() override {
    directory_ = std::filesystem::temp_directory_path() /
                 ("standin-logs-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(directory_);
    set("ADDRESSBOOK_STANDIN_LOG", (directory_ / "calls").string());
    set("ADDRESSBOOK_STANDIN_REQUEST_LOG", (directory_ / "requests").string());
  }
  // Removes the directory and its logs after each test.
  void TearDown() override { std::filesystem::remove_all(directory_); }

  std::filesystem::path directory_;
};

// Each entry point appends its name on every call, in call order. The request log gets the
// described request, then one line for each press made.
TEST_F(StandinLogs, EveryCallAppendsItsNameAndEveryDialogItsRequest) {
  set("ADDRESSBOOK_STANDIN_DIALOG", "press=dial,mail");
  ASSERT_TRUE(initialize());
  std::int32_t count = 0;
  ABIdent** books = engine_.get_address_books(&count);
  const ABHandle book = open_book(103);
  ABRowCursor cursor{};
  engine_.get_row_first(book, &cursor);
  engine_.get_row_next(book, &cursor);
  engine_.get_row_close(book, &cursor);
  engine_.free_access(book);
  // The first field, bDismiss, is 1, and there is no callback, so this press ends the dialog
  // without calling anything.
  ABButtonInfo dial{1, "Dial...", nullptr, nullptr};
  ABRequest request{};
  // books[0] is the Personal Address Book, so the request line shows 101 and its name.
  request.pBook = books[0];
  request.pDialButton = &dial;
  engine_.invoke_address_book(&request);
  engine_.free_full_reply(request.pReply);
  engine_.free_ident_array(books, count);
  engine_.deinitialize();

  EXPECT_EQ(read_lines(directory_ / "calls"),
            (std::vector<std::string>{"ABInitialize", "ABGetAddrBooks", "ABGetABAccess",
                                      "ABGetRowFirst", "ABGetRowNext", "ABGetRowClose",
                                      "ABFreeABAccess", "ABInvokeAddressBook", "ABFreeFullReply",
                                      "ABFreeABIdentArray", "ABDeinitialize"}));
  // The dismissing Dial button ends the presses; there is no Mail button record.
  EXPECT_EQ(read_lines(directory_ / "requests"),
            (std::vector<std::string>{
                "version=0x00000000\tflags=0x00000000\ttarget=0\tcaption=(null)\tclose=(null)"
                "\texit=(null)\tbook=101:Personal Address Book\treserved3=0"
                "\tdial=Dial...|1|no-callback\tmail=(none)",
                "press Dial"}));
}

// A failed ABInitialize is still logged. No dialog ran, so the request log file is never created.
TEST_F(StandinLogs, FailingInitializeIsLoggedToo) {
  set("ADDRESSBOOK_STANDIN_FAIL", "ABInitialize");
  EXPECT_FALSE(initialize());
  EXPECT_EQ(read_lines(directory_ / "calls"), std::vector<std::string>{"ABInitialize"});
  EXPECT_FALSE(std::filesystem::exists(directory_ / "requests"));
}

}  // namespace
}  // namespace tools::addressbook_engine
