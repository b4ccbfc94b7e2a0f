#include "game/analysis/analysis_table.h"

#include <span>

#include "game/analysis/analyses.h"
#include "game/analysis/fixed_shapes.h"
#include "game/analysis/multi_line_rules.h"
#include "game/analysis/placement_shapes.h"
#include "game/analysis/single_line_shapes.h"

namespace callora {
namespace {

// The level the cards-away scan starts from unless a game's own status blocks write the three
// levels above a lower one: three below level 24, the highest, whose lines the blackout
// analysis writes in its blocks.
constexpr int kUsualTopLevel = 21;

constexpr AnalysisRules run_by(AnalysisProcedure procedure, AnalysisRules rules,
                               int cards_away_top_level = kUsualTopLevel) {
  rules.procedure = procedure;
  rules.cards_away_top_level = cards_away_top_level;
  return rules;
}

// ---- One line

// One complete line wins; the word lines name levels 1 to 4, and a card with no line square
// covered is on no level.
constexpr AnalysisRules single_line_rules(std::span<const SquareMask> lines) {
  AnalysisRules rules;
  rules.measure = Measure::most_covered;
  rules.combinations = lines;
  rules.size = kSingleLineSize;
  rules.counts_in_table = true;
  rules.cleared_levels = 5;
  rules.counted_levels = 4;
  rules.ranked_distances = kSingleLineSize;
  rules.word_lines = true;
  return rules;
}

constexpr AnalysisRules kSingleBingoRules =
    run_by(&Analyses::AnalyzeSingleBingo, single_line_rules(kSingleBingoLines));
constexpr AnalysisRules kSingleHardwayRules =
    run_by(&Analyses::AnalyzeSingleHardway, single_line_rules(kSingleHardwayLines));

// ---- One fixed shape

// Each fixed-shape game counts one combination, its shape; `CombinationCount` keeps that count.
constexpr AnalysisRules fixed_shape_rules(const SquareMask& shape, int size, int cleared_levels,
                                          int counted_levels) {
  AnalysisRules rules = shape_rules(std::span<const SquareMask>(&shape, 1), size, cleared_levels,
                                    counted_levels, counted_levels);
  rules.counts_in_table = true;
  return rules;
}

constexpr AnalysisRules kOldFashionedBORules =
    run_by(&Analyses::AnalyzeOldFashionedBO, fixed_shape_rules(kOldFashionedBOShape, 10, 10, 10));
constexpr AnalysisRules kLetterXRules =
    run_by(&Analyses::AnalyzeLetterX, fixed_shape_rules(kLetterXShape, 8, 10, 8));
constexpr AnalysisRules kLargeCrossRules =
    run_by(&Analyses::AnalyzeLargeCross, fixed_shape_rules(kLargeCrossShape, 8, 10, 8));
constexpr AnalysisRules kFieldGoalRules =
    run_by(&Analyses::AnalyzeFieldGoal, fixed_shape_rules(kFieldGoalShape, 10, 10, 10), 7);
constexpr AnalysisRules kLucky7Rules = [] {
  AnalysisRules rules = fixed_shape_rules(kLucky7Shape, 9, 9, 9);
  rules.covers_centre = true;
  rules.free_cue = FreeSquareCue::turn_on;
  return run_by(&Analyses::AnalyzeLucky7, rules);
}();
constexpr AnalysisRules kLargePictureFrameRules =
    run_by(&Analyses::AnalyzeLargePictureFrameBingo,
           fixed_shape_rules(kLargePictureFrameShape, 16, 16, 16), 13);
// No level 25: a card with nothing covered is on no level. Block A runs when level 24 has cards.
constexpr AnalysisRules kBlackOutRules = [] {
  AnalysisRules rules = fixed_shape_rules(kBlackoutShape, 25, 24, 24);
  set_usual_blocks(rules, 24, true);
  return run_by(&Analyses::AnalyzeBlackOutBingo, rules);
}();
constexpr AnalysisRules kLargeDiamondRules =
    run_by(&Analyses::AnalyzeLargeDiamond, fixed_shape_rules(kLargeDiamondShape, 8, 8, 8), 5);
// The small picture frame's ring, counted by the large diamond's procedure.
constexpr AnalysisRules kSmallPictureFrameRules =
    run_by(&Analyses::AnalyzeLargeDiamond, fixed_shape_rules(kSmallPictureFrameShape, 8, 8, 8));
constexpr AnalysisRules kLayerCakeRules = [] {
  AnalysisRules rules = fixed_shape_rules(kLayerCakeShape, 15, 15, 15);
  rules.free_cue = FreeSquareCue::turn_on;
  return run_by(&Analyses::AnalyzeLayerCake, rules);
}();

// ---- One shape in several placements

// A placement game keeps each card's best placement; its blocks write the farthest counted
// level and the two below it. The letters and the arrow clear, after the ranking, the squares
// that none of their placements holds.
constexpr AnalysisRules placement_rules(std::span<const SquareMask> placements, int size,
                                        int cleared_levels, int counted_levels,
                                        FreeSquareCue free_cue, SquareMask cleared_squares = 0) {
  AnalysisRules rules =
      shape_rules(placements, size, cleared_levels, counted_levels, counted_levels);
  rules.free_cue = free_cue;
  rules.cleared_squares = cleared_squares;
  return rules;
}

constexpr AnalysisRules kLetterHRules = run_by(
    &Analyses::AnalyzeLetterH, placement_rules(kLetterHPlacements, 13, 13, 12,
                                               FreeSquareCue::turn_on, kLetterHClearedSquares));
// The kite keeps its four placement counts in `CombinationCount`.
constexpr AnalysisRules kKiteWithTailRules = [] {
  AnalysisRules rules = placement_rules(kKitePlacements, 6, 6, 6, FreeSquareCue::none);
  rules.counts_in_table = true;
  return run_by(&Analyses::AnalyzeKiteWithTail, rules, 3);
}();
constexpr AnalysisRules kLetterTRules = run_by(
    &Analyses::AnalyzeLetterT,
    placement_rules(kLetterTPlacements, 9, 9, 9, FreeSquareCue::turn_on, kLetterTClearedSquares));
constexpr AnalysisRules kLetterLRules = run_by(
    &Analyses::AnalyzeLetterL,
    placement_rules(kLetterLPlacements, 9, 9, 9, FreeSquareCue::turn_on, kLetterLClearedSquares));
constexpr AnalysisRules kArrowRules = run_by(
    &Analyses::AnalyzeArrow,
    placement_rules(kArrowPlacements, 11, 11, 11, FreeSquareCue::turn_on, kArrowClearedSquares));
constexpr AnalysisRules kDoublePostageStampRules =
    run_by(&Analyses::AnalyzeDoublePostageStamp,
           placement_rules(kDoublePostageStampPlacements, 8, 8, 8, FreeSquareCue::turn_off), 5);
constexpr AnalysisRules kNinePackRules =
    run_by(&Analyses::AnalyzeNinePack,
           placement_rules(kNinePackPlacements, 9, 9, 9, FreeSquareCue::turn_on));
constexpr AnalysisRules kDoubleHorizontalRules = [] {
  AnalysisRules rules =
      placement_rules(kDoubleHorizontalPlacements, 10, 10, 9, FreeSquareCue::turn_on);
  rules.covers_centre = true;
  return run_by(&Analyses::AnalyzeDoubleHorizontal, rules, 6);
}();
constexpr AnalysisRules kSixPackRules =
    run_by(&Analyses::AnalyzeSixPack,
           placement_rules(kSixPackPlacements, 6, 8, 6, FreeSquareCue::turn_on));

// ---- Several lines

// Levels 1 to 6; no block for level 6 alone. Block B leaves `Text3` as it is, block C puts the
// empty text, not a blank, into `Text2`.
constexpr AnalysisRules kDoubleBingoRules = [] {
  AnalysisRules rules = fewest_needed_rules(6, 6, 10);
  rules.blocks = {{
      {5, true, {blank_line(), untouched_line(), level_line(5), level_line(6)}},
      {4, true, {empty_line(), level_line(4), level_line(5), level_line(6)}},
  }};
  rules.block_count = 2;
  return run_by(&Analyses::AnalyzeDoubleBingo, rules, 3);
}();
// Reno: two lines only; the combinations with the four corners stay 0.
constexpr AnalysisRules kRenoRules = [] {
  AnalysisRules rules = run_by(&Analyses::AnalyzeDoubleBingo, kDoubleBingoRules);
  rules.two_lines_only = true;
  return rules;
}();

// Levels 1 to 7 are tallied, 4 to 6 written; every block runs when its level has cards, and the
// line above a block's first level line gets the empty text.
constexpr AnalysisRules kLasVegasRules = [] {
  AnalysisRules rules = fewest_needed_rules(7, 7, 8);
  rules.blocks = {{
      {6, true, {blank_line(), blank_line(), empty_line(), level_line(6)}},
      {5, true, {blank_line(), empty_line(), level_line(5), level_line(6)}},
      {4, true, {empty_line(), level_line(4), level_line(5), level_line(6)}},
  }};
  rules.block_count = 3;
  return run_by(&Analyses::AnalyzeLasVegas, rules, 3);
}();

// Levels 1 to 13 are cleared and tallied, though no card is ever more than 11 away. No block
// for level 12 alone; the line above a block's first level line gets the empty text.
constexpr AnalysisRules kThreeLineRules = [] {
  AnalysisRules rules = fewest_needed_rules(11, 13, 12);
  rules.blocks = {{
      {11, true, {blank_line(), empty_line(), level_line(11), level_line(12)}},
      {10, true, {empty_line(), level_line(10), level_line(11), level_line(12)}},
  }};
  rules.block_count = 2;
  return run_by(&Analyses::AnalyzeCrazyReno, rules);
}();
constexpr AnalysisRules kCrazyRenoRules = run_by(&Analyses::AnalyzeCrazyReno, kThreeLineRules, 9);

constexpr AnalysisRules kNoAnalysis{};

}  // namespace

const AnalysisRules& analysis_rules(GameAnalysis analysis) {
  switch (analysis) {
    case GameAnalysis::none:
      return kNoAnalysis;
    case GameAnalysis::single_bingo:
      return kSingleBingoRules;
    case GameAnalysis::single_hardway:
      return kSingleHardwayRules;
    case GameAnalysis::las_vegas:
      return kLasVegasRules;
    case GameAnalysis::blackout_bingo:
      return kBlackOutRules;
    case GameAnalysis::old_fashioned_bo:
      return kOldFashionedBORules;
    case GameAnalysis::double_bingo:
      return kDoubleBingoRules;
    case GameAnalysis::reno:
      return kRenoRules;
    case GameAnalysis::double_horizontal:
      return kDoubleHorizontalRules;
    case GameAnalysis::six_pack:
      return kSixPackRules;
    case GameAnalysis::nine_pack:
      return kNinePackRules;
    case GameAnalysis::letter_t:
      return kLetterTRules;
    case GameAnalysis::letter_l:
      return kLetterLRules;
    case GameAnalysis::letter_h:
      return kLetterHRules;
    case GameAnalysis::arrow:
      return kArrowRules;
    case GameAnalysis::crazy_reno:
      return kCrazyRenoRules;
    case GameAnalysis::triple:
      return kThreeLineRules;
    case GameAnalysis::lucky7:
      return kLucky7Rules;
    case GameAnalysis::large_cross:
      return kLargeCrossRules;
    case GameAnalysis::large_picture_frame:
      return kLargePictureFrameRules;
    case GameAnalysis::letter_x:
      return kLetterXRules;
    case GameAnalysis::field_goal:
      return kFieldGoalRules;
    case GameAnalysis::large_diamond:
      return kLargeDiamondRules;
    case GameAnalysis::small_picture_frame:
      return kSmallPictureFrameRules;
    case GameAnalysis::double_postage_stamp:
      return kDoublePostageStampRules;
    case GameAnalysis::layer_cake:
      return kLayerCakeRules;
    case GameAnalysis::kite_with_tail:
      return kKiteWithTailRules;
  }
  return kNoAnalysis;
}

}  // namespace callora
