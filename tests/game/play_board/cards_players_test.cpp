// Choosing the cards and the players, and dealing the cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "game/board/board_layout.h"
#include "tests/support/play_fixture.h"

namespace callora {
namespace {

using play_testing::PlayFixture;

int count_of(const std::vector<std::string>& names, const std::string& name) {
  return static_cast<int>(std::count(names.begin(), names.end(), name));
}

struct DealCase {
  std::string game;
  int cards_entry;
  int players_entry;
  int cards_in_play;
  int ticks;
  int generating_sounds;

  friend void PrintTo(const DealCase& c, std::ostream* out) {
    *out << c.game << ", " << c.cards_in_play << " cards";
  }
};

class Dealing : public ::testing::TestWithParam<DealCase> {};

TEST_P(Dealing, RaisesToAMultipleOfThePlayersAndDeals50ATick) {
  const DealCase& deal = GetParam();
  PlayFixture fixture;
  BoardForm& board = fixture.open(deal.game);
  fixture.click(*board.NumberCards);
  fixture.choose(*board.NumberofCards, deal.cards_entry);
  fixture.click(*board.NumberPlayers[1]);
  fixture.choose(*board.NumberofPlayers, deal.players_entry);
  EXPECT_EQ(fixture.program.Cards.in_play(), deal.cards_in_play);
  EXPECT_EQ(fixture.generate(), deal.ticks);
  EXPECT_EQ(count_of(fixture.sounds_asked(), "GeneratingCardsSound"), deal.generating_sounds);
  EXPECT_EQ(fixture.state.GenerationMark, deal.cards_in_play + 1);

  // Every card in play is dealt; nothing beyond them.
  const CardTables& cards = fixture.program.Cards;
  for (int card = 1; card <= deal.cards_in_play; ++card) {
    for (int column = 0; column < 5; ++column) {
      std::set<int> numbers;
      for (int row = 0; row < 5; ++row) numbers.insert(cards.number(square_at(column, row), card));
      ASSERT_EQ(numbers.size(), 5u) << "card " << card;
      ASSERT_GE(*numbers.begin(), 15 * column + 1);
      ASSERT_LE(*numbers.rbegin(), 15 * column + 15);
    }
  }
  if (deal.cards_in_play + 1 <= cards.card_capacity()) {
    EXPECT_EQ(cards.number(1, deal.cards_in_play + 1), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Counts, Dealing,
    testing::Values(
        // 1 player leaves the count; 1,000 cards take 20 ticks and a 21st that deals no card.
        DealCase{"BackwardForward", 9, 0, 1000, 21, 0},
        // 1,000 cards and 3 players give 1,002: the sound plays once, at card 1.
        DealCase{"Triple", 9, 2, 1002, 21, 1}, DealCase{"SingleBingo", 0, 2, 102, 3, 0},
        // 25,000 cards and 99 players give 25,047; the sound at card 1 and every 431st up to
        // 23,705.
        DealCase{"Arrow", 249, 98, 25047, 501, 56},
        DealCase{"BlackoutBingo", 249, 0, 25000, 501, 56}),
    [](const testing::TestParamInfo<DealCase>& info) {
      return info.param.game + std::to_string(info.param.cards_in_play);
    });

// When the deal starts the board tells its window what its squares will show in play: each
// square every number of its column (the centre "F"), covered and uncovered, enabled, in its own
// font and bevel.
TEST(Dealing, StartingTheDealForeseesEveryLookOfTheShownSquares) {
  PlayFixture fixture;
  BoardForm& board = fixture.open("SingleBingo");
  fixture.click(*board.NumberCards);
  fixture.choose(*board.NumberofCards, 0);
  fixture.click(*board.NumberPlayers[1]);
  (void)board.take_foreseen_looks();
  fixture.choose(*board.NumberofPlayers, 0);
  std::map<const platform::forms::Control*, std::set<std::tuple<std::string, int, int>>> looks;
  int in_another_font_bevel_or_state = 0;
  for (const platform::forms::ForeseenLooks& group : board.take_foreseen_looks()) {
    for (const platform::forms::Control* panel : group.panels) {
      for (const platform::forms::PanelLook& look : group.looks) {
        looks[panel].emplace(look.caption, look.back_color, look.fore_color);
        if (look.font != panel->font() || look.bevel != panel->look().bevel || !look.enabled) {
          ++in_another_font_bevel_or_state;
        }
      }
    }
  }
  EXPECT_EQ(looks.size(), 250u);
  EXPECT_EQ(in_another_font_bevel_or_state, 0);
  for (int slot = 1; slot <= 10; ++slot) {
    for (int square = 1; square <= kSquares; ++square) {
      std::set<std::tuple<std::string, int, int>> expected;
      const int column = column_of(square);
      for (int number = 15 * column + 1; number <= 15 * column + 15; ++number) {
        const std::string caption = square == kCentreSquare ? "F" : std::to_string(number);
        expected.emplace(caption, kUncoveredBackColor, kUncoveredForeColor);
        expected.emplace(caption, kCoveredBackColor, kCoveredForeColor);
      }
      EXPECT_EQ(looks[board.BingoCard[slot][square]], expected)
          << "slot " << slot << ", square " << square;
    }
  }
}

TEST(Dealing, OwnersAndCardsOfTheTenSlotsWithFourPlayers) {
  PlayFixture fixture;
  BoardForm& board = fixture.deal("LetterH", 0, 3);
  EXPECT_EQ(fixture.program.Cards.in_play(), 100);
  const std::array<int, 10> owners = {1, 2, 3, 4, 1, 2, 3, 4, 1, 2};
  for (std::size_t index = 0; index < 10; ++index) {
    EXPECT_EQ(board.PlayerNumber[index]->caption(), "Player " + std::to_string(owners[index]));
    EXPECT_EQ(board.Card[index]->caption(), "Card " + std::to_string(index + 1));
  }
  // Only captions change: the squares keep the colours of the set-up.
  EXPECT_EQ(board.BingoCard[4][13]->caption(), "F");
  EXPECT_EQ(board.BingoCard[4][13]->back_color(), 0xFF0000u);
  EXPECT_EQ(board.BingoCard[4][1]->caption(), std::to_string(fixture.program.Cards.number(1, 4)));
}

TEST(Dealing, TheCuesAndThePreviewStandStillWhileDealing) {
  PlayFixture fixture;
  BoardForm& board = fixture.open("SixPack");
  fixture.click(*board.NumberCards);
  fixture.choose(*board.NumberofCards, 19);
  fixture.click(*board.NumberPlayers[1]);
  fixture.choose(*board.NumberofPlayers, 0);
  EXPECT_EQ(fixture.state.StatusColorStep, 1);
  EXPECT_FALSE(board.NumberCards->enabled());
  EXPECT_FALSE(board.NumberPlayers[1]->enabled());
  fixture.loop.run_for(15);
  EXPECT_FALSE(board.Timer1->enabled());
  EXPECT_FALSE(board.Timer2->enabled());
  EXPECT_EQ(board.Text2->text(), "Generating Card # 50");
  fixture.loop.run_for(15);
  EXPECT_EQ(board.Text2->text(), "Generating Card # 100");
  fixture.generate();
  EXPECT_TRUE(board.Timer1->enabled());
  EXPECT_TRUE(board.Timer2->enabled());
  EXPECT_EQ(fixture.state.StatusColorStep, 5);
  EXPECT_EQ(fixture.state.CompGenNoBlink, 1);
  EXPECT_EQ(board.Text2->back_color(), 0xFFFFFFu);
}

// What the board shows and has done once the cards and players are chosen.
struct ChoiceOutcome {
  std::vector<platform::loop::PauseRecord> pauses;
  std::vector<std::string> sounds;
  int cards_in_play = 0;
  int players_in_play = 0;
  std::string cards_caption;
  std::string players_caption;
  std::string prompt;
  bool generating = false;

  friend bool operator==(const ChoiceOutcome&, const ChoiceOutcome&) = default;
};

ChoiceOutcome outcome_of(PlayFixture& fixture) {
  BoardForm& board = fixture.board();
  return {
      fixture.loop.pauses(),       fixture.sounds_asked(),       fixture.program.Cards.in_play(),
      fixture.state.PlayersInPlay, board.NumberCards->caption(), board.NumberPlayers[1]->caption(),
      board.Text2->text(),         board.Timer3->enabled()};
}

// 25,000 cards and 100 players, by keys on the lists: the list's scroll bar clicked (which gives
// it the keyboard), End, then Enter or Space.
TEST(ChoosingByKeys, RunsExactlyWhatClickingTheEntriesRuns) {
  using platform::forms::ListKey;
  PlayFixture clicked;
  BoardForm& by_click = clicked.open("Arrow");
  clicked.click(*by_click.NumberCards);
  clicked.choose(*by_click.NumberofCards, 249);
  clicked.click(*by_click.NumberPlayers[1]);
  clicked.choose(*by_click.NumberofPlayers, 99);

  PlayFixture keyed;
  BoardForm& by_keys = keyed.open("Arrow");
  keyed.click(*by_keys.NumberCards);
  by_keys.NumberofCards->take_keyboard();
  keyed.loop.post_key(by_keys, ListKey::end);
  keyed.loop.run_until_idle();
  // Moving to the entry chose nothing: the list still waits for the choice.
  EXPECT_EQ(by_keys.NumberofCards->current_index(), 249);
  EXPECT_TRUE(by_keys.NumberofCards->visible());
  EXPECT_EQ(by_keys.Text2->text(), "Choose Number of Cards.");
  const std::size_t pauses_before = keyed.loop.pauses().size();
  keyed.loop.post_key(by_keys, ListKey::choose);
  keyed.loop.run_until_idle();
  EXPECT_GT(keyed.loop.pauses().size(), pauses_before);
  keyed.click(*by_keys.NumberPlayers[1]);
  by_keys.NumberofPlayers->take_keyboard();
  keyed.loop.post_key(by_keys, ListKey::end);
  keyed.loop.post_key(by_keys, ListKey::choose);
  keyed.loop.run_until_idle();

  EXPECT_EQ(outcome_of(keyed), outcome_of(clicked));
  EXPECT_EQ(keyed.program.Cards.in_play(), 25000);
  EXPECT_EQ(keyed.state.PlayersInPlay, 100);
  EXPECT_TRUE(by_keys.Timer3->enabled());
}

// The choice of players starts the status line's colour cycle; a blink tick that falls due
// before the first generator tick colours the line, and the end of generation makes it white.
TEST(Dealing, TheEndOfGenerationMakesTheStatusLineWhiteAgain) {
  PlayFixture fixture;
  BoardForm& board = fixture.open("SingleBingo");
  fixture.click(*board.NumberCards);
  fixture.choose(*board.NumberofCards, 0);
  fixture.click(*board.NumberPlayers[1]);
  fixture.choose(*board.NumberofPlayers, 0);
  fixture.loop.dispatch(board.Timer2->on_tick);
  ASSERT_EQ(board.Text2->back_color(), 0xFF80FFu);
  fixture.generate();
  EXPECT_EQ(board.Text2->back_color(), 0xFFFFFFu);
}

// Every generator tick, before its batch, reseeds the generator with the whole part of
// 1,000,000 r, plus 1, r being the generator's next value.
TEST(Dealing, EveryTickReseedsFromTheGeneratorsNextValue) {
  PlayFixture fixture;
  BoardForm& board = fixture.open("SingleBingo");
  fixture.click(*board.NumberCards);
  fixture.choose(*board.NumberofCards, 1);  // 200 cards: four ticks deal, a fifth completes
  fixture.click(*board.NumberPlayers[1]);
  fixture.choose(*board.NumberofPlayers, 0);
  const std::vector<std::pair<double, double>> cases = {
      {0.0, 1}, {0.25, 250'001}, {0.1234567, 123'457}, {0.5, 500'001}, {0.9999995, 1'000'000}};
  for (const auto& [value, seed] : cases) {
    const std::size_t reseeds_before = fixture.random.reseeds().size();
    fixture.random.push({value});
    fixture.loop.run_for(15);
    ASSERT_EQ(fixture.random.reseeds().size(), reseeds_before + 1) << value;
    EXPECT_EQ(fixture.random.reseeds().back(), seed) << value;
  }
  EXPECT_FALSE(board.Timer3->enabled());  // the fifth tick completed the generation
}

TEST(Dealing, WildGamesArmTheWildDrawInstead) {
  for (const std::string game : {"OddEvenBlackoutBingo", "Reno", "CrazyReno", "BackwardForward"}) {
    PlayFixture fixture;
    BoardForm& board = fixture.deal(game, 0, 0);
    EXPECT_TRUE(board.WildNumber->enabled()) << game;
    EXPECT_FALSE(board.CompGenNo->enabled()) << game;
    EXPECT_EQ(fixture.state.WildNumberBlink, 1);
    EXPECT_EQ(fixture.state.CompGenNoBlink, 5);
    EXPECT_EQ(fixture.sounds_asked().back(), "ClickWild");
    EXPECT_EQ(fixture.loop.pauses().back().length_ms, 2000);
  }
}

TEST(Dealing, ANewBoardSizesTheTablesAfresh) {
  PlayFixture fixture;
  fixture.deal("SingleBingo", 1, 0);
  fixture.draw_and_call();
  fixture.program.Cards.set_covered_mask(150, kAllSquares);
  fixture.boards.unload_board();
  fixture.loop.run_until_idle();

  BoardForm& board = fixture.open("LetterT");
  fixture.click(*board.NumberCards);
  fixture.choose(*board.NumberofCards, 0);
  EXPECT_EQ(fixture.program.Cards.card_capacity(), 200);
  for (int card = 1; card <= 200; ++card) {
    ASSERT_EQ(fixture.program.Cards.covered_mask(card), 0u);
    ASSERT_EQ(fixture.program.Cards.number(1, card), 0);
  }
}

TEST(Dealing, TheCardsPanelMayBeClickedAgainBeforeChoosing) {
  PlayFixture fixture;
  BoardForm& board = fixture.open("Lucky7");
  fixture.click(*board.NumberCards);
  fixture.click(*board.NumberCards);
  EXPECT_EQ(count_of(fixture.sounds_asked(), "SelectCardsSound"), 2);
  EXPECT_TRUE(board.NumberofCards->visible());
  EXPECT_EQ(fixture.state.NumberCardsBlink, 5);
}

}  // namespace
}  // namespace callora
