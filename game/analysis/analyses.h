#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/state/board_state.h"
#include "game/state/board_surfaces.h"
#include "game/state/one_based.h"
#include "game/state/program_state.h"
#include "game/state/squares.h"

namespace callora {

struct AnalysisRules;
struct CombinationGroup;

// The card evaluation of every game: after each call (and after the wild draw) the chosen game's
// analysis looks at every card in play, works out how near each card is to winning, and leaves
// `WinnerCount`, `CardsAway`, `TopCards` and the four status lines on the board.
//
// Every analysis runs the same skeleton (size the working tables, reset the results, count the
// combinations, keep each card's best, tally the levels, write the status lines, rank the ten
// cards to display); each game supplies its combinations, levels, status blocks and ranking
// direction as data. The working tables belong to this object and are sized afresh by every
// call; they keep the meaning their names give them, so the fill-in procedures that add into
// `CombinationCount` and the analyses that read it afterwards agree.
class Analyses {
 public:
  Analyses(ProgramState& program, BoardState& board, AnalysisSurface& surface);

  // Single-line games: one complete line.
  void AnalyzeSingleBingo();
  void AnalyzeSingleHardway();

  // Fixed-shape games: one shape in one placement.
  void AnalyzeOldFashionedBO();
  void AnalyzeLetterX();
  void AnalyzeLargeCross();
  void AnalyzeFieldGoal();
  void AnalyzeLucky7();  // covers the centre of every card
  void AnalyzeLargePictureFrameBingo();
  void AnalyzeBlackOutBingo();
  void AnalyzeLargeDiamond();  // the small picture frame's ring for that game
  void AnalyzeLayerCake();

  // Placement games: one shape in any of several placements.
  void AnalyzeLetterH();  // clears the squares in no placement, after the ranking
  void AnalyzeKiteWithTail();
  void AnalyzeLetterT();  // clears the squares in no placement, after the ranking
  void AnalyzeLetterL();  // clears the squares in no placement, after the ranking
  void AnalyzeArrow();    // clears the squares in no placement, after the ranking
  void AnalyzeDoublePostageStamp();
  void AnalyzeNinePack();
  void AnalyzeDoubleHorizontal();  // covers the centre of every card
  void AnalyzeSixPack();

  // Two lines, or a line and the four corners ("DoubleBingo", "Reno").
  void AnalyzeDoubleBingo();
  // Its fill-in: adds every card's covered squares into `CombinationCount`, which the caller
  // has sized for the 70 combinations and set to 0.
  void AnalyzeDoubleBingo2();

  // A line and a corner stamp.
  void AnalyzeLasVegas();

  // Three lines ("CrazyReno", "BackwardForward", "Triple").
  void AnalyzeCrazyReno();
  // Its four fill-ins, for the covered squares 1-8, 9-16, 17-24 and 25: each adds one to
  // `CombinationCount` for every combination holding such a square. They expect the table
  // sized for the 220 combinations and set to 0 by their caller.
  void AnalyzeCrazyReno1();
  void AnalyzeCrazyReno1a();
  void AnalyzeCrazyReno1b();
  void AnalyzeCrazyReno1c();

  // Fills `Text2` to `Text5` from the lowest level with cards, at or below the top level of the
  // game's analysis.
  void WriteTextCardsAway();

  // The working tables as the last analysis left them (combinations, cards and groups from 1).
  int combination_rows() const { return combination_rows_; }
  std::int16_t CombinationCount(int combination, int card) const;
  std::int16_t CardBest(int card) const;
  std::int16_t GroupBest(int group, int card) const;
  std::int16_t GroupAway(int group, int card) const;

 private:
  // The common skeleton. Begin: size the working tables, set the start values, reset the
  // winners and the cleared levels, and the centre and free-square steps that come first.
  void begin_analysis(const AnalysisRules& rules, int combination_rows, int group_tables);
  // The shape games' count: each card's largest covered count of any of its combinations.
  void count_most_covered(const AnalysisRules& rules);
  // Finish: tally the levels, write the status lines, rank the ten cards, clear squares.
  void finish_analysis(const AnalysisRules& rules);
  void write_word_lines();
  void write_status_blocks(const AnalysisRules& rules);
  void clear_squares_on_every_card(SquareMask squares);
  void cover_centre_on_every_card();
  // Adds, for every card, its covered squares among `squares` into every three-line count.
  void add_three_line_squares(SquareMask squares);
  // The multi-line games' best: per card, each size group's largest count (`GroupBest`), the
  // squares it still needs (`GroupAway`), and the fewest of them, at most the start value.
  void keep_fewest_needed(std::span<const CombinationGroup> groups, std::int16_t start_value);
  bool combination_table_holds(int combination_rows) const;
  std::string status_level_line(int level) const;

  // The settings a procedure runs with: the game's own where the game runs this procedure (a
  // procedure may serve games with different settings), else those of `own`.
  const AnalysisRules& rules_for(GameAnalysis own) const;
  void run_shape_analysis(const AnalysisRules& rules);
  int cards_in_play() const;
  std::int16_t* counts_of_card(int card) { return combination_count_.row(card); }

  ProgramState& program_;
  BoardState& board_;
  AnalysisSurface& surface_;

  // `CombinationCount`(k, c) is entry k - 1 of card c's row: one card's counts lie together.
  int combination_rows_ = 0;
  OneBasedRows<std::int16_t> combination_count_;
  OneBasedVector<std::int16_t> card_best_;
  OneBased<OneBasedVector<std::int16_t>, 5> group_best_;  // groups 1..5
  OneBased<OneBasedVector<std::int16_t>, 5> group_away_;  // groups 1..5
};

}  // namespace callora
