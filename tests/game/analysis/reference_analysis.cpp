/*
 * Recomputes each game's analysis from plain data into a ReferenceState: per-combination counts,
 * group bests and aways, each card's best, the winner count, the cards-away levels, the four
 * status lines in text[2] to text[5], the top-ten ranking, the free-square cues and the covered
 * squares cleared afterwards. RunReferenceAnalysis sends double bingo and Reno, Las Vegas and the
 * three-line games to their own routines. Every other game it knows goes to RunShape, with the
 * data ShapeGameFor builds. It returns false when it has no model for the game. The state's
 * cards_in_play and covered must be set before the call, and each run resizes its tables.
 */
#include "reference_analysis.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace callora::testing {

namespace {

using Squares = std::vector<int>;

// Squares are numbered so that B holds 1 to 5, I 6 to 10 and so on. Rn takes the nth square of
// each letter, every fifth number from n, and D1 and D2 cross at 13. An unknown name gives no
// squares, so it adds nothing to a union.
Squares Line(const std::string& name) {
  if (name == "B") return {1, 2, 3, 4, 5};
  if (name == "I") return {6, 7, 8, 9, 10};
  if (name == "N") return {11, 12, 13, 14, 15};
  if (name == "G") return {16, 17, 18, 19, 20};
  if (name == "O") return {21, 22, 23, 24, 25};
  if (name == "D1") return {1, 7, 13, 19, 25};
  if (name == "D2") return {5, 9, 13, 17, 21};
  if (name == "K") return {1, 5, 21, 25};  // the four corners
  if (name.size() == 2 && name[0] == 'R') {
    // Only one digit is read, so R3 gives 3, 8, 13, 18, 23.
    const int r = name[1] - '0';
    return {r, r + 5, r + 10, r + 15, r + 20};
  }
  return {};
}

// "B+R2+D1" -> the union of the parts' squares.
Squares Union(const std::string& parts) {
  // A set drops the squares two parts share and sorts the result: D1+D2 gives nine squares, with
  // 13 once.
  std::set<int> squares;
  std::stringstream stream(parts);
  std::string part;
  while (std::getline(stream, part, '+')) {
    for (const int s : Line(part)) squares.insert(s);
  }
  return {squares.begin(), squares.end()};
}

// Each piece is trimmed of spaces at both ends and dropped if nothing is left. The ", " separated
// lists therefore read cleanly, and a trailing separator adds no item.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> items;
  std::stringstream stream(text);
  std::string item;
  while (std::getline(stream, item, separator)) {
    item.erase(0, item.find_first_not_of(' '));
    item.erase(item.find_last_not_of(' ') + 1);
    if (!item.empty()) items.push_back(item);
  }
  return items;
}

// The card array is indexed by square, 1 to 25, with slot 0 unused; only the value 1 counts as
// covered.
int Count(const std::array<int, 26>& card, const Squares& squares) {
  int count = 0;
  for (const int s : squares) {
    if (card[static_cast<std::size_t>(s)] == 1) ++count;
  }
  return count;
}

// A line is a space, the level's card count, a space and the label: 98 cards at level 12 give " 98
// Cards 12 Away".
std::string status_level_line(const ReferenceState& state, int level, const std::string& label) {
  return " " + std::to_string(state.cards_away[static_cast<std::size_t>(level)]) + " " + label;
}
std::string status_level_line(const ReferenceState& state, int level) {
  return status_level_line(state, level, "Cards " + std::to_string(level) + " Away");
}

// Each table has one column per card plus column 0, so card c indexes directly; group tables get
// one row more than there are groups, for the same reason. card_best starts at start: 0 where it
// grows to the largest covered count, or the farthest level where it shrinks to the fewest squares
// needed. assign replaces whatever an earlier run left.
void SizeTables(ReferenceState& state, int combinations, int start, int groups) {
  const auto entries = static_cast<std::size_t>(state.cards_in_play) + 1;
  state.card_best.assign(entries, start);
  state.combination_count.assign(static_cast<std::size_t>(combinations),
                                 std::vector<int>(entries, 0));
  state.group_best.assign(static_cast<std::size_t>(groups) + 1, std::vector<int>(entries, 0));
  state.group_away.assign(static_cast<std::size_t>(groups) + 1, std::vector<int>(entries, 0));
}

// Only levels 1 to z are zeroed. Higher levels keep their earlier counts, so some status lines
// show values set before the run.
void ClearLevels(ReferenceState& state, int z) {
  state.winner_count = 0;
  for (int k = 1; k <= z; ++k) state.cards_away[static_cast<std::size_t>(k)] = 0;
}

// The level most games scan their cards-away lines from.
constexpr int kUsualTop = 21;

// The cards-away lines, scanned from the game's top level down, each level with cards
// overwriting all four lines.
void WriteTextCardsAway(int top, ReferenceState& state) {
  // Scanning down, the lowest non-empty level at or below top writes last, filling its own line
  // and the three above it. With 98 cards at level 12 and one at level 1, the lines end as levels
  // 1 to 4. If no level up to top has cards, the block lines stay.
  for (int level = top; level >= 1; --level) {
    if (state.cards_away[static_cast<std::size_t>(level)] > 0) {
      for (int i = 0; i < 4; ++i)
        state.text[static_cast<std::size_t>(2 + i)] = status_level_line(state, level + i);
    }
  }
}

// Ranking by `CardBest` value from `from` to `to` (stepping down or up).
void Rank(ReferenceState& state, int from, int to) {
  // Cards with equal values keep card-number order. Filling ten positions or passing `to` ends the
  // walk, and positions no card reaches keep their earlier contents.
  int position = 1;
  // Shape games rank from their size down to 0, most covered first; the multi-line games rank from
  // 0 up, fewest needed first.
  const int step = from <= to ? 1 : -1;
  for (int v = from;; v += step) {
    for (int c = 1; c <= state.cards_in_play; ++c) {
      if (state.card_best[static_cast<std::size_t>(c)] == v) {
        state.top_cards[static_cast<std::size_t>(position)] = c;
        ++position;
        if (position == 11) return;
      }
    }
    if (v == to) return;
  }
}

// What a shape game does before it counts: nothing, a free-square cue on or off, or it covers
// every centre and then cues on.
enum class FirstStep { nothing, cue_on, cue_off, cover_then_cue_on };

// The shape games: one list of combinations, the largest covered count per card.
struct ShapeGame {
  // Each entry is a full winning set, and a card's count for it is the number of those squares it
  // has covered.
  std::vector<Squares> combinations;
  // Squares needed to win; a card whose best count is size minus k is k away.
  int size = 0;
  int cleared = 0;   // Z
  // A card farther away than counted lands in no level. Letter H counts 12, so a card with nothing
  // in either placement is not counted.
  int counted = 0;   // levels 1..counted
  // The base level of blocks A, B and C, which show F, F - 1 and F - 2.
  int farthest = 0;  // F
  // Block A then fires when level F has cards, instead of when it is empty.
  bool a_when_positive = false;
  // The single-line games write worded lines for levels 1 to 4 card by card, and skip the blocks
  // and the scan.
  bool word_lines = false;
  FirstStep first = FirstStep::nothing;
  // When false, the count table gets one row that is never written, and counts only feed
  // card_best.
  bool keep_counts = true;
  int top = kUsualTop;  // the cards-away scan's top level
  // Squares uncovered on every card in play after the ranking.
  Squares cleared_squares;
  std::string b_label;  // block B's label of level F - 1, when it differs
};

// Fields not passed keep their defaults: no first step, counts kept, scan from 21, no squares
// cleared.
ShapeGame MakeShape(std::vector<Squares> combinations, int size, int cleared, int counted,
                    int farthest) {
  ShapeGame game;
  game.combinations = std::move(combinations);
  game.size = size;
  game.cleared = cleared;
  game.counted = counted;
  game.farthest = farthest;
  return game;
}

void RunShape(const ShapeGame& game, ReferenceState& state) {
  const int k_count = static_cast<int>(game.combinations.size());
  SizeTables(state, game.keep_counts ? k_count : 1, 0, 0);
  // The centres are covered before counting, so they count in this call; lucky 7 and double
  // horizontal have 13 in their shapes.
  if (game.first == FirstStep::cover_then_cue_on) {
    for (int c = 1; c <= state.cards_in_play; ++c)
      state.covered[static_cast<std::size_t>(c)][13] = 1;
  }
  ClearLevels(state, game.cleared);
  // The cue goes out after the levels are cleared and before any counting.
  if (game.first == FirstStep::cue_on || game.first == FirstStep::cover_then_cue_on)
    state.free_cues.emplace_back("on");
  if (game.first == FirstStep::cue_off) state.free_cues.emplace_back("off");

  // Taking the largest count means a card that completes two placements is still one winner.
  for (int c = 1; c <= state.cards_in_play; ++c) {
    const auto& card = state.covered[static_cast<std::size_t>(c)];
    for (int k = 1; k <= k_count; ++k) {
      const int count = Count(card, game.combinations[static_cast<std::size_t>(k - 1)]);
      if (game.keep_counts)
        state.combination_count[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(c)] =
            count;
      if (count > state.card_best[static_cast<std::size_t>(c)])
        state.card_best[static_cast<std::size_t>(c)] = count;
    }
  }

  static const char* kWords[] = {"", "One", "Two", "Three", "Four"};
  for (int c = 1; c <= state.cards_in_play; ++c) {
    const int best = state.card_best[static_cast<std::size_t>(c)];
    if (best == game.size) ++state.winner_count;
    int raised = 0;
    // At most one k matches, so raised ends as the card's level, or 0 for a winner or for a card
    // past counted. Letter H: size 13 and best 1 give level 12.
    for (int k = 1; k <= game.counted; ++k) {
      if (best == game.size - k) {
        ++state.cards_away[static_cast<std::size_t>(k)];
        raised = k;
      }
    }
    // The line for the card's level is rewritten with the running total each time a card lands
    // there, so it ends with that level's full count. Any of levels 1 to 4 still empty becomes a
    // single space, which later cards may fill.
    if (game.word_lines) {
      if (raised >= 1 && raised <= 4) {
        state.text[static_cast<std::size_t>(raised + 1)] =
            status_level_line(state, raised, std::string("Cards ") + kWords[raised] + " Away");
      }
      for (int k = 1; k <= 4; ++k) {
        if (state.cards_away[static_cast<std::size_t>(k)] == 0)
          state.text[static_cast<std::size_t>(k + 1)] = " ";
      }
    }
  }

  // Blocks run A, then B, then C, each overwriting what the one before wrote, and the scan may
  // then overwrite all four. Kite, with F 6: 97 cards at level 6 stop A, level 5 fires B, and
  // level 4 fires C, giving blank, 4, 5, 6; the scan from 3 finds nothing.
  if (!game.word_lines) {
    const int f = game.farthest;
    const int a_count = state.cards_away[static_cast<std::size_t>(f)];
    // Blackout sets a_when_positive, so with F 24 block A shows only when some card is 24 away.
    if (game.a_when_positive ? a_count > 0 : a_count == 0) {
      state.text[2] = " ";
      state.text[3] = " ";
      state.text[4] = " ";
      state.text[5] = status_level_line(state, f);
    }
    if (state.cards_away[static_cast<std::size_t>(f - 1)] > 0) {
      state.text[2] = " ";
      state.text[3] = " ";
      state.text[4] = game.b_label.empty() ? status_level_line(state, f - 1)
                                           : status_level_line(state, f - 1, game.b_label);
      state.text[5] = status_level_line(state, f);
    }
    if (state.cards_away[static_cast<std::size_t>(f - 2)] > 0) {
      state.text[2] = " ";
      state.text[3] = status_level_line(state, f - 2);
      state.text[4] = status_level_line(state, f - 1);
      state.text[5] = status_level_line(state, f);
    }
    WriteTextCardsAway(game.top, state);
  }

  // Most covered first, from size down to 0.
  Rank(state, game.size, 0);
  // Clearing runs after the counts and the ranking, so the uncovered squares affect only later
  // calls.
  for (int c = 1; c <= state.cards_in_play; ++c) {
    for (const int s : game.cleared_squares)
      state.covered[static_cast<std::size_t>(c)][static_cast<std::size_t>(s)] = 0;
  }
}

// Each part string becomes the union of its lines.
std::vector<Squares> Lists(const std::vector<std::string>& parts) {
  std::vector<Squares> lists;
  for (const auto& p : parts) lists.push_back(Union(p));
  return lists;
}

// Removes the centre, so it counts toward no combination built from the result.
Squares Without13(Squares squares) {
  squares.erase(std::remove(squares.begin(), squares.end(), 13), squares.end());
  return squares;
}

// One shape, whose farthest level F is its last counted level.
ShapeGame Fixed(Squares shape, int size, int cleared, int counted) {
  ShapeGame game = MakeShape({std::move(shape)}, size, cleared, counted, counted);
  return game;
}

// Several placements, with no per-placement counts kept; F equals counted, and first says what
// happens before counting.
ShapeGame Placement(std::vector<Squares> placements, int size, int cleared, int counted,
                    FirstStep first) {
  ShapeGame game = MakeShape(std::move(placements), size, cleared, counted, counted);
  game.first = first;
  game.keep_counts = false;
  return game;
}

// Square c * 5 + r + 1 sits in letter c (B is 0) at position r, so columns run over letters and
// rows over positions. Block(0, 3, 0, 3) gives 1, 2, 3, 6, 7, 8, 11, 12, 13. The result is sorted.
Squares Block(int first_column, int columns, int first_row, int rows) {
  Squares squares;
  for (int c = first_column; c < first_column + columns; ++c) {
    for (int r = first_row; r < first_row + rows; ++r) squares.push_back(c * 5 + r + 1);
  }
  std::sort(squares.begin(), squares.end());
  return squares;
}

// The multi-line games and any id without a case return an empty game, which RunReferenceAnalysis
// reads as no model.
ShapeGame ShapeGameFor(GameId id) {
  switch (id) {
    case GameId::single_bingo:
    case GameId::single_hardway: {
      // Hardway leaves out N, R3 and both diagonals, the four lines through the centre: eight
      // lines instead of twelve.
      const auto lines =
          id == GameId::single_bingo
              ? Lists({"B", "I", "N", "G", "O", "R1", "R2", "R3", "R4", "R5", "D1", "D2"})
              : Lists({"B", "I", "G", "O", "R1", "R2", "R4", "R5"});
      // Five squares win, levels 1 to 5 are cleared and 1 to 4 counted; F is 0, which the worded
      // path never reads.
      ShapeGame game = MakeShape(lines, 5, 5, 4, 0);
      game.word_lines = true;
      return game;
    }
    case GameId::old_fashioned_bo:
      return Fixed({1, 2, 3, 4, 5, 21, 22, 23, 24, 25}, 10, 10, 10);
    case GameId::letter_x:
      return Fixed({1, 5, 7, 9, 17, 19, 21, 25}, 8, 10, 8);
    case GameId::large_cross:
      return Fixed({3, 8, 11, 12, 14, 15, 18, 23}, 8, 10, 8);
    case GameId::field_goal: {
      ShapeGame game = Fixed({1, 2, 3, 8, 14, 15, 18, 21, 22, 23}, 10, 10, 10);
      game.top = 7;
      return game;
    }
    case GameId::lucky7: {
      ShapeGame game = Fixed({1, 6, 11, 16, 21, 17, 13, 9, 5}, 9, 9, 9);
      game.first = FirstStep::cover_then_cue_on;
      return game;
    }
    case GameId::large_picture_frame: {
      ShapeGame game =
          Fixed({1, 2, 3, 4, 5, 21, 22, 23, 24, 25, 6, 11, 16, 10, 15, 20}, 16, 16, 16);
      game.top = 13;
      return game;
    }
    case GameId::blackout_bingo:
    case GameId::odd_even_blackout_bingo: {
      Squares all;
      for (int s = 1; s <= 25; ++s) all.push_back(s);
      // Every square wins. Level 25 is neither cleared nor counted, so a card with nothing covered
      // lands in no level.
      ShapeGame game = Fixed(all, 25, 24, 24);
      game.a_when_positive = true;
      return game;
    }
    case GameId::large_diamond: {
      ShapeGame game = Fixed({3, 7, 9, 11, 15, 17, 19, 23}, 8, 8, 8);
      game.top = 5;
      return game;
    }
    case GameId::small_picture_frame:
      return Fixed({7, 8, 9, 12, 14, 17, 18, 19}, 8, 8, 8);
    case GameId::layer_cake: {
      ShapeGame game = Fixed({1, 3, 5, 6, 8, 10, 11, 13, 15, 16, 18, 20, 21, 23, 25}, 15, 15, 15);
      game.first = FirstStep::cue_on;
      game.b_label = "Cards 14Away";
      return game;
    }
    case GameId::letter_h: {
      // The two placements are B and O joined by R3's middle squares, and R1 and R5 joined by N.
      // Counting stops at level 12, though 13 levels are cleared.
      ShapeGame game = Placement({{1, 2, 3, 4, 5, 8, 13, 18, 21, 22, 23, 24, 25},
                                  {1, 5, 6, 10, 11, 12, 13, 14, 15, 16, 20, 21, 25}},
                                 13, 13, 12, FirstStep::cue_on);
      // 7, 9, 17 and 19 lie in neither placement.
      game.cleared_squares = {7, 9, 17, 19};
      game.b_label = "Cards 11Away";
      return game;
    }
    case GameId::kite_with_tail: {
      // Four stamp-and-tail placements, none through 13. The kite keeps its counts and scans from
      // level 3.
      ShapeGame game = Placement({{1, 2, 6, 7, 19, 25},
                                  {1, 7, 19, 20, 24, 25},
                                  {4, 5, 9, 10, 17, 21},
                                  {5, 9, 16, 17, 21, 22}},
                                 6, 6, 6, FirstStep::nothing);
      game.keep_counts = true;
      game.top = 3;
      return game;
    }
    case GameId::letter_t: {
      ShapeGame game = Placement({{1, 2, 3, 4, 5, 8, 13, 18, 23},
                                  {1, 6, 11, 12, 13, 14, 15, 16, 21},
                                  {3, 8, 13, 18, 21, 22, 23, 24, 25},
                                  {5, 10, 11, 12, 13, 14, 15, 20, 25}},
                                 9, 9, 9, FirstStep::cue_on);
      game.cleared_squares = {7, 9, 17, 19};
      return game;
    }
    case GameId::letter_l: {
      ShapeGame game = Placement({{1, 2, 3, 4, 5, 10, 15, 20, 25},
                                  {5, 10, 15, 20, 21, 22, 23, 24, 25},
                                  {1, 6, 11, 16, 21, 22, 23, 24, 25},
                                  {1, 2, 3, 4, 5, 6, 11, 16, 21}},
                                 9, 9, 9, FirstStep::cue_on);
      // The nine inner squares, 13 among them, are in no L.
      game.cleared_squares = {7, 8, 9, 12, 13, 14, 17, 18, 19};
      return game;
    }
    case GameId::arrow: {
      ShapeGame game = Placement({{5, 9, 13, 17, 21, 6, 11, 16, 22, 23, 24},
                                  {5, 9, 13, 17, 21, 2, 3, 4, 10, 15, 20},
                                  {1, 7, 13, 19, 25, 22, 23, 24, 10, 15, 20},
                                  {1, 7, 13, 19, 25, 2, 3, 4, 6, 11, 16}},
                                 11, 11, 11, FirstStep::cue_on);
      // The squares beside the centre on N and R3 are in no arrow.
      game.cleared_squares = {8, 18, 12, 14};
      return game;
    }
    case GameId::double_postage_stamp: {
      const Squares tl = {1, 2, 6, 7}, bl = {4, 5, 9, 10}, tr = {16, 17, 21, 22},
                    br = {19, 20, 24, 25};
      auto join = [](Squares a, const Squares& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
      };
      // All six pairs of the four corner stamps. Square 13 is in none, so the cue is off, and a
      // card is 8 away until it covers a stamp square.
      ShapeGame game = Placement(
          {join(tl, bl), join(tl, tr), join(tl, br), join(bl, tr), join(bl, br), join(tr, br)}, 8,
          8, 8, FirstStep::cue_off);
      game.top = 5;
      return game;
    }
    case GameId::nine_pack: {
      std::vector<Squares> blocks;
      // All nine 3 x 3 blocks, with three starting positions each way.
      for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) blocks.push_back(Block(column, 3, row, 3));
      }
      return Placement(blocks, 9, 9, 9, FirstStep::cue_on);
    }
    case GameId::double_horizontal: {
      // Every pair of the five R lines, ten placements of ten squares. Counted stops at 9 because
      // the covered centre, on R3, gives each card at least one square.
      ShapeGame game = Placement(Lists({"R1+R2", "R1+R3", "R1+R4", "R1+R5", "R2+R3", "R2+R4",
                                        "R2+R5", "R3+R4", "R3+R5", "R4+R5"}),
                                 10, 10, 9, FirstStep::cover_then_cue_on);
      game.top = 6;
      return game;
    }
    case GameId::six_pack: {
      std::vector<Squares> blocks;
      // Twelve blocks three letters by two positions, then twelve two by three. Levels 7 and 8 are
      // cleared, although a card is at most 6 away.
      for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) blocks.push_back(Block(column, 3, row, 2));
      }
      for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 3; ++row) blocks.push_back(Block(column, 2, row, 3));
      }
      return Placement(blocks, 6, 8, 6, FirstStep::cue_on);
    }
    case GameId::double_bingo:
    case GameId::reno:
    case GameId::las_vegas:
    case GameId::crazy_reno:
    case GameId::backward_forward:
    case GameId::triple:
      // These games have their own routines and get the empty game.
      break;
  }
  return ShapeGame{};
}

// Double bingo and Reno.
// Reno leaves out the combinations with the four corners.
enum class Corners { counted, left_out };

void RunDoubleBingo(Corners corners, int top, ReferenceState& state) {
  static const std::vector<std::string> kCombinations = Split(
      "D1+K, D2+K, B+K, O+K, R1+K, R5+K, D1+D2, B+D2, B+D1, B+R3, I+D1, I+D2, I+R3, N+R3, N+D1, "
      "N+D2, N+R1, N+R2, N+R4, N+R5, N+K, R3+K, G+D2, G+D1, G+R3, O+D2, O+D1, O+R3, R1+D1, R1+D2, "
      "R2+D2, R2+D1, R3+D2, R3+D1, R4+D2, R4+D1, R5+D2, R5+D1, I+K, G+K, R2+K, R4+K, B+R1, B+R2, "
      "B+R4, B+R5, I+R1, I+R2, I+R4, I+R5, G+R1, G+R2, G+R4, G+R5, O+R1, O+R2, O+R4, O+R5, B+I, "
      "B+G, B+O, I+G, G+O, R1+R2, R1+R4, R1+R5, R2+R4, R2+R5, R4+R5, I+O",
      ',');
  struct Group {
    int first, last, size;
  };
  // Group g covers combinations first to last, all of one size once 13 is out: D1+K is 6, B+K 7,
  // D1+D2 8, I+K 9 and B+I 10.
  static const Group kGroups[] = {{1, 2, 6}, {3, 6, 7}, {7, 38, 8}, {39, 58, 9}, {59, 70, 10}};

  // Built once on first call and reused, like kCombinations.
  static const std::vector<Squares> kSquares = [] {
    std::vector<Squares> lists;
    for (const auto& parts : kCombinations) lists.push_back(Without13(Union(parts)));
    return lists;
  }();
  SizeTables(state, 70, 6, 5);
  ClearLevels(state, 6);
  for (int c = 1; c <= state.cards_in_play; ++c) {
    for (int k = 1; k <= 70; ++k) {
      const std::string& parts = kCombinations[static_cast<std::size_t>(k - 1)];
      const bool with_corners = parts.find("+K") != std::string::npos;
      // Reno skips every combination with K. Their counts stay 0 from SizeTables, so for Reno
      // group 1 is always 6 away and group 2 is 7 away.
      if (with_corners && corners == Corners::left_out) continue;
      state.combination_count[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(c)] = Count(
          state.covered[static_cast<std::size_t>(c)], kSquares[static_cast<std::size_t>(k - 1)]);
    }
  }
  for (int c = 1; c <= state.cards_in_play; ++c) {
    const auto cc = static_cast<std::size_t>(c);
    for (int g = 1; g <= 5; ++g) {
      const Group& group = kGroups[g - 1];
      for (int k = group.first; k <= group.last; ++k) {
        state.group_best[static_cast<std::size_t>(g)][cc] =
            std::max(state.group_best[static_cast<std::size_t>(g)][cc],
                     state.combination_count[static_cast<std::size_t>(k - 1)][cc]);
      }
      state.group_away[static_cast<std::size_t>(g)][cc] =
          group.size - state.group_best[static_cast<std::size_t>(g)][cc];
      // card_best starts at 6 and takes the smallest group away. With 1, 5, 7, 19, 21 and 25
      // covered, double bingo completes D1+K, 0 away; Reno reaches only 6 of D1+D2's 8 squares, 2
      // away.
      state.card_best[cc] =
          std::min(state.card_best[cc], state.group_away[static_cast<std::size_t>(g)][cc]);
    }
  }
  for (int c = 1; c <= state.cards_in_play; ++c) {
    const int best = state.card_best[static_cast<std::size_t>(c)];
    if (best == 0) ++state.winner_count;
    if (best >= 1 && best <= 6) ++state.cards_away[static_cast<std::size_t>(best)];
  }
  // Block B leaves text[3] as it was. Block C, for level 4, then replaces all four lines, starting
  // with the empty text.
  if (state.cards_away[5] > 0) {
    state.text[2] = " ";
    state.text[4] = status_level_line(state, 5);
    state.text[5] = status_level_line(state, 6);
  }
  if (state.cards_away[4] > 0) {
    state.text[2] = "";
    state.text[3] = status_level_line(state, 4);
    state.text[4] = status_level_line(state, 5);
    state.text[5] = status_level_line(state, 6);
  }
  // Double bingo scans from 3 and Reno from 21, so Reno's scan replaces the block lines whenever
  // levels 4 to 6 have cards.
  WriteTextCardsAway(top, state);
  Rank(state, 0, 10);
}

void RunLasVegas(ReferenceState& state) {
  const Squares tl = {1, 2, 6, 7}, bl = {4, 5, 9, 10}, tr = {16, 17, 21, 22}, br = {19, 20, 24, 25};
  // Each stamp is joined first with the five lines that cross it, two shared squares and 7 in all,
  // then with the seven that miss it, 9 in all. That gives 20 and then 28 combinations, 48 in
  // total.
  const std::vector<std::pair<Squares, std::string>> runs = {
      {tl, "B I R1 R2 D1"},      {bl, "B I R4 R5 D2"},      {tr, "G O R1 R2 D2"},
      {br, "G O R4 R5 D1"},      {tl, "N G O R3 R4 R5 D2"}, {bl, "N G O R1 R2 R3 D1"},
      {tr, "B I N R3 R4 R5 D1"}, {br, "B I N R1 R2 R3 D2"}};
  std::vector<Squares> combinations;
  for (const auto& [stamp, lines] : runs) {
    for (const auto& line : Split(lines, ' ')) {
      // A set merges the stamp and line squares. Square 13 is kept, so the centre counts here.
      std::set<int> squares(stamp.begin(), stamp.end());
      for (const int s : Line(line)) squares.insert(s);
      combinations.emplace_back(squares.begin(), squares.end());
    }
  }
  // card_best starts at 7, the most a card can be away.
  SizeTables(state, 48, 7, 2);
  ClearLevels(state, 7);
  for (int c = 1; c <= state.cards_in_play; ++c) {
    const auto cc = static_cast<std::size_t>(c);
    for (int k = 1; k <= 48; ++k) {
      state.combination_count[static_cast<std::size_t>(k - 1)][cc] =
          Count(state.covered[cc], combinations[static_cast<std::size_t>(k - 1)]);
    }
    // Combinations 1 to 20 need 7 squares, and 21 to 48 need 9.
    for (int k = 1; k <= 20; ++k)
      state.group_best[1][cc] = std::max(
          state.group_best[1][cc], state.combination_count[static_cast<std::size_t>(k - 1)][cc]);
    for (int k = 21; k <= 48; ++k)
      state.group_best[2][cc] = std::max(
          state.group_best[2][cc], state.combination_count[static_cast<std::size_t>(k - 1)][cc]);
    state.group_away[1][cc] = 7 - state.group_best[1][cc];
    state.group_away[2][cc] = 9 - state.group_best[2][cc];
    if (state.group_away[1][cc] < state.card_best[cc])
      state.card_best[cc] = state.group_away[1][cc];
    if (state.group_away[2][cc] < state.card_best[cc])
      state.card_best[cc] = state.group_away[2][cc];
    const int best = state.card_best[cc];
    if (best == 0) ++state.winner_count;
    // Cards up to 7 away are counted, though the lines show at most level 6.
    if (best >= 1 && best <= 7) ++state.cards_away[static_cast<std::size_t>(best)];
  }
  // The blocks for levels 6, 5 and 4 run in that order, each overwriting the last. The scan from 3
  // then replaces them if levels 1 to 3 have cards.
  if (state.cards_away[6] > 0) {
    state.text[2] = " ";
    state.text[3] = " ";
    state.text[4] = "";
    state.text[5] = status_level_line(state, 6);
  }
  if (state.cards_away[5] > 0) {
    state.text[2] = " ";
    state.text[3] = "";
    state.text[4] = status_level_line(state, 5);
    state.text[5] = status_level_line(state, 6);
  }
  if (state.cards_away[4] > 0) {
    state.text[2] = "";
    state.text[3] = status_level_line(state, 4);
    state.text[4] = status_level_line(state, 5);
    state.text[5] = status_level_line(state, 6);
  }
  WriteTextCardsAway(3, state);
  Rank(state, 0, 8);
}

// The 220 three-line combinations as the numbering lists them.
std::vector<std::vector<std::string>> ThreeLineNumbering() {
  std::vector<std::vector<std::string>> triples;
  const std::vector<std::string> column_pairs = {"B+I", "B+N", "B+G", "B+O", "I+N",
                                                 "I+G", "I+O", "N+G", "N+O", "G+O"};
  // Combinations 1 to 70: each column pair with one row or diagonal.
  for (const auto& pair : column_pairs) {
    // B+O lists D2 before D1; every other column pair lists D1 first.
    const std::string third = pair == "B+O" ? "R1 R2 R3 R4 R5 D2 D1" : "R1 R2 R3 R4 R5 D1 D2";
    for (const auto& line : Split(third, ' ')) {
      auto parts = Split(pair, '+');
      parts.push_back(line);
      triples.push_back(parts);
    }
  }
  const std::vector<std::string> row_pairs = {"R1+R2", "R1+R3", "R1+R4", "R1+R5", "R2+R3",
                                              "R2+R4", "R2+R5", "R3+R4", "R3+R5", "R4+R5"};
  // Combinations 71 to 140: each row pair with one column or diagonal.
  for (const auto& pair : row_pairs) {
    for (const auto& line : Split("B I N G O D1 D2", ' ')) {
      auto parts = Split(pair, '+');
      parts.push_back(line);
      triples.push_back(parts);
    }
  }
  const std::string listed =
      "141 B+R2+D1, 142 B+R3+D1, 143 B+R4+D1, 144 B+R5+D1, 145 I+R1+D1, 146 I+R3+D1, 147 "
      "I+R4+D1, 148 I+R5+D1, 149 N+R1+D1, 150 N+R2+D1, 151 N+R4+D1, 152 N+R5+D1, 153 G+R1+D1, "
      "154 G+R2+D1, 155 G+R3+D1, 156 G+R5+D1, 157 G+R1+D2, 158 G+R3+D2, 159 G+R4+D2, 160 "
      "G+R5+D2, 161 O+R2+D2, 162 O+R3+D2, 163 O+R4+D2, 164 O+R5+D2, 165 R1+D1+D2, 166 R2+D1+D2, "
      "167 R4+D1+D2, 168 R5+D1+D2, 169 B+D1+D2, 170 I+D1+D2, 171 G+D1+D2, 172 O+D1+D2, 173 "
      "O+R1+D1, 174 O+R2+D1, 175 O+R3+D1, 176 O+R4+D1, 177 B+R1+D2, 178 B+R2+D2, 179 B+R3+D2, "
      "180 B+R4+D2, 181 I+R1+D2, 182 I+R2+D2, 183 I+R3+D2, 184 I+R5+D2, 185 N+R1+D2, 186 "
      "N+R2+D2, 187 N+R4+D2, 188 N+R5+D2, 189 I+R2+D1, 190 B+R5+D2, 191 N+R3+D1, 192 I+R4+D2, "
      "193 G+R4+D1, 194 N+R3+D2, 195 O+R5+D1, 196 G+R2+D2, 197 B+R1+D1, 198 O+R1+D2, 199 "
      "R3+D1+D2, 200 N+D1+D2, 201 R1+R2+R3, 202 R1+R2+R4, 203 R1+R2+R5, 204 R1+R3+R4, 205 "
      "R1+R3+R5, 206 R1+R4+R5, 207 R2+R3+R4, 208 R2+R3+R5, 209 R3+R4+R5, 210 R2+R4+R5, 211 "
      "B+I+N, 212 B+I+G, 213 B+I+O, 214 B+N+G, 215 B+N+O, 216 B+G+O, 217 I+N+G, 218 I+N+O, 219 "
      "N+G+O, 220 I+G+O";
  // Entries 141 to 220 are read for their lines only. The written number is skipped, so position
  // in the list alone numbers them.
  for (const auto& entry : Split(listed, ',')) {
    const auto number_and_lines = Split(entry, ' ');
    triples.push_back(Split(number_and_lines[1], '+'));
  }
  return triples;
}

void RunCrazyReno(int top, ReferenceState& state) {
  // through[k][s]: combination k has one of its three lines through square s.
  static const std::vector<std::array<bool, 26>> kThrough = [] {
    std::vector<std::array<bool, 26>> through;
    for (const auto& triple : ThreeLineNumbering()) {
      std::array<bool, 26> squares{};
      for (const auto& line : triple) {
        for (const int s : Line(line)) squares[static_cast<std::size_t>(s)] = true;
      }
      through.push_back(squares);
    }
    return through;
  }();
  // card_best starts at 11. A card with nothing covered is 11 away through group 2, so no card is
  // ever 12 or 13 away.
  SizeTables(state, 220, 11, 4);
  ClearLevels(state, 13);
  // Each covered square adds one to every combination that has a line through it.
  for (int c = 1; c <= state.cards_in_play; ++c) {
    const auto cc = static_cast<std::size_t>(c);
    for (int s = 1; s <= 25; ++s) {
      if (state.covered[cc][static_cast<std::size_t>(s)] != 1) continue;
      for (std::size_t k = 0; k < kThrough.size(); ++k) {
        if (kThrough[k][static_cast<std::size_t>(s)]) ++state.combination_count[k][cc];
      }
    }
  }
  for (int c = 1; c <= state.cards_in_play; ++c) {
    const auto cc = static_cast<std::size_t>(c);
    // The largest count among combinations first to last, never below start.
    auto most = [&](int first, int last, int start) {
      int best = start;
      for (int k = first; k <= last; ++k) {
        if (state.combination_count[static_cast<std::size_t>(k - 1)][cc] > best)
          best = state.combination_count[static_cast<std::size_t>(k - 1)][cc];
      }
      return best;
    };
    state.group_best[1][cc] = most(1, 140, 0);
    state.group_best[2][cc] = most(141, 188, 0);
    // Combinations 189 to 200 join group 1, continuing from its best over 1 to 140.
    state.group_best[1][cc] = most(189, 200, state.group_best[1][cc]);
    // Row and column triples go in group_best[4], and their away in group_away[3]; group_best[3]
    // stays 0.
    state.group_best[4][cc] = most(201, 220, 0);
    // A group 1 triple needs 13 squares, those of 141 to 188 need 12, and three parallel lines
    // need 15. With only the centre covered, the groups are 12, 11 and 14 away, so the card is 11
    // away.
    state.group_away[1][cc] = 13 - state.group_best[1][cc];
    state.group_away[2][cc] = 12 - state.group_best[2][cc];
    state.group_away[3][cc] = 15 - state.group_best[4][cc];
    for (int g = 1; g <= 3; ++g) {
      if (state.group_away[static_cast<std::size_t>(g)][cc] < state.card_best[cc])
        state.card_best[cc] = state.group_away[static_cast<std::size_t>(g)][cc];
    }
    const int best = state.card_best[cc];
    if (best == 0) ++state.winner_count;
    if (best >= 1 && best <= 13) ++state.cards_away[static_cast<std::size_t>(best)];
  }
  // Block B for level 11 runs first, then block C for level 10 replaces it.
  if (state.cards_away[11] > 0) {
    state.text[2] = " ";
    state.text[3] = "";
    state.text[4] = status_level_line(state, 11);
    state.text[5] = status_level_line(state, 12);
  }
  if (state.cards_away[10] > 0) {
    state.text[2] = "";
    state.text[3] = status_level_line(state, 10);
    state.text[4] = status_level_line(state, 11);
    state.text[5] = status_level_line(state, 12);
  }
  // Crazy Reno scans from 9 and keeps the blocks when no card is 1 to 9 away; triple and
  // backward-forward scan from 21.
  WriteTextCardsAway(top, state);
  Rank(state, 0, 12);
}

}  // namespace

// The multi-line games go to their routines with their scan tops; every other id is tried as a
// shape game.
bool RunReferenceAnalysis(GameId game, ReferenceState& state) {
  switch (game) {
    case GameId::double_bingo:
      RunDoubleBingo(Corners::counted, 3, state);
      return true;
    case GameId::reno:
      RunDoubleBingo(Corners::left_out, kUsualTop, state);
      return true;
    case GameId::las_vegas:
      RunLasVegas(state);
      return true;
    case GameId::crazy_reno:
      RunCrazyReno(9, state);
      return true;
    case GameId::backward_forward:
    case GameId::triple:
      RunCrazyReno(kUsualTop, state);
      return true;
    default:
      break;
  }
  const ShapeGame shape_game = ShapeGameFor(game);
  // False when ShapeGameFor has no case for the game; the state is then left as it was.
  if (shape_game.combinations.empty()) return false;
  RunShape(shape_game, state);
  return true;
}

}  // namespace callora::testing
