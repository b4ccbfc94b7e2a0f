#include "game/analysis/analysis_table.h"

#include <bit>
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

// ---- Shape games: one shape, in one placement or in several

// Stands for the number of squares in the game's shape.
constexpr int kShapeSize = -1;

// What a shape game sets beyond its shape. `CardsAway`(1) to (cleared_levels) are set to 0;
// distances 1 to counted_levels are tallied, and the blocks write the farthest counted level
// and the two below it.
struct ShapeGame {
  AnalysisProcedure procedure = nullptr;
  int cleared_levels = kShapeSize;
  int counted_levels = kShapeSize;
  FreeSquareCue free_cue = FreeSquareCue::none;
  SquareMask cleared_squares = 0;  // the squares in no placement, cleared after the ranking
  bool counts_in_table = false;    // keeps each placement's count in `CombinationCount`
  bool covers_centre = false;
  int cards_away_top_level = kUsualTopLevel;
};

// A shape game's rules: every combination has the size of the first.
constexpr AnalysisRules shape_game_rules(std::span<const SquareMask> combinations,
                                         const ShapeGame& game) {
  const int size = std::popcount(combinations.front());
  const int counted_levels = game.counted_levels == kShapeSize ? size : game.counted_levels;
  AnalysisRules rules = shape_rules(combinations, size,
                                    game.cleared_levels == kShapeSize ? size : game.cleared_levels,
                                    counted_levels, counted_levels);
  rules.free_cue = game.free_cue;
  rules.cleared_squares = game.cleared_squares;
  rules.counts_in_table = game.counts_in_table;
  rules.covers_centre = game.covers_centre;
  return run_by(game.procedure, rules, game.cards_away_top_level);
}

// Each fixed-shape game counts one combination, its shape; `CombinationCount` keeps that count.
constexpr AnalysisRules fixed_shape_rules(const SquareMask& shape, ShapeGame game) {
  game.counts_in_table = true;
  return shape_game_rules(std::span<const SquareMask>(&shape, 1), game);
}

constexpr AnalysisRules kOldFashionedBORules =
    fixed_shape_rules(kOldFashionedBOShape, {.procedure = &Analyses::AnalyzeOldFashionedBO});
constexpr AnalysisRules kLetterXRules = fixed_shape_rules(
    kLetterXShape, {.procedure = &Analyses::AnalyzeLetterX, .cleared_levels = 10});
constexpr AnalysisRules kLargeCrossRules = fixed_shape_rules(
    kLargeCrossShape, {.procedure = &Analyses::AnalyzeLargeCross, .cleared_levels = 10});
constexpr AnalysisRules kFieldGoalRules = fixed_shape_rules(
    kFieldGoalShape, {.procedure = &Analyses::AnalyzeFieldGoal, .cards_away_top_level = 7});
constexpr AnalysisRules kLucky7Rules =
    fixed_shape_rules(kLucky7Shape, {.procedure = &Analyses::AnalyzeLucky7,
                                     .free_cue = FreeSquareCue::turn_on,
                                     .covers_centre = true});
constexpr AnalysisRules kLargePictureFrameRules = fixed_shape_rules(
    kLargePictureFrameShape,
    {.procedure = &Analyses::AnalyzeLargePictureFrameBingo, .cards_away_top_level = 13});
// No level 25: a card with nothing covered is on no level. Block A runs when level 24 has cards.
constexpr AnalysisRules kBlackOutRules = [] {
  AnalysisRules rules = fixed_shape_rules(
      kBlackoutShape,
      {.procedure = &Analyses::AnalyzeBlackOutBingo, .cleared_levels = 24, .counted_levels = 24});
  set_usual_blocks(rules, 24, BlockAWhen::level_has_cards);
  return rules;
}();
constexpr AnalysisRules kLargeDiamondRules = fixed_shape_rules(
    kLargeDiamondShape, {.procedure = &Analyses::AnalyzeLargeDiamond, .cards_away_top_level = 5});
// The small picture frame's ring, counted by the large diamond's procedure.
constexpr AnalysisRules kSmallPictureFrameRules =
    fixed_shape_rules(kSmallPictureFrameShape, {.procedure = &Analyses::AnalyzeLargeDiamond});
constexpr AnalysisRules kLayerCakeRules = fixed_shape_rules(
    kLayerCakeShape,
    {.procedure = &Analyses::AnalyzeLayerCake, .free_cue = FreeSquareCue::turn_on});

// A placement game keeps each card's best placement. The letters and the arrow clear, after the
// ranking, the squares that none of their placements holds.
constexpr AnalysisRules kLetterHRules =
    shape_game_rules(kLetterHPlacements, {.procedure = &Analyses::AnalyzeLetterH,
                                          .counted_levels = 12,
                                          .free_cue = FreeSquareCue::turn_on,
                                          .cleared_squares = kLetterHClearedSquares});
// The kite keeps its four placement counts in `CombinationCount`.
constexpr AnalysisRules kKiteWithTailRules =
    shape_game_rules(kKitePlacements, {.procedure = &Analyses::AnalyzeKiteWithTail,
                                       .counts_in_table = true,
                                       .cards_away_top_level = 3});
constexpr AnalysisRules kLetterTRules =
    shape_game_rules(kLetterTPlacements, {.procedure = &Analyses::AnalyzeLetterT,
                                          .free_cue = FreeSquareCue::turn_on,
                                          .cleared_squares = kLetterTClearedSquares});
constexpr AnalysisRules kLetterLRules =
    shape_game_rules(kLetterLPlacements, {.procedure = &Analyses::AnalyzeLetterL,
                                          .free_cue = FreeSquareCue::turn_on,
                                          .cleared_squares = kLetterLClearedSquares});
constexpr AnalysisRules kArrowRules =
    shape_game_rules(kArrowPlacements, {.procedure = &Analyses::AnalyzeArrow,
                                        .free_cue = FreeSquareCue::turn_on,
                                        .cleared_squares = kArrowClearedSquares});
constexpr AnalysisRules kDoublePostageStampRules = shape_game_rules(
    kDoublePostageStampPlacements, {.procedure = &Analyses::AnalyzeDoublePostageStamp,
                                    .free_cue = FreeSquareCue::turn_off,
                                    .cards_away_top_level = 5});
constexpr AnalysisRules kNinePackRules =
    shape_game_rules(kNinePackPlacements,
                     {.procedure = &Analyses::AnalyzeNinePack, .free_cue = FreeSquareCue::turn_on});
constexpr AnalysisRules kDoubleHorizontalRules =
    shape_game_rules(kDoubleHorizontalPlacements, {.procedure = &Analyses::AnalyzeDoubleHorizontal,
                                                   .counted_levels = 9,
                                                   .free_cue = FreeSquareCue::turn_on,
                                                   .covers_centre = true,
                                                   .cards_away_top_level = 6});
constexpr AnalysisRules kSixPackRules =
    shape_game_rules(kSixPackPlacements, {.procedure = &Analyses::AnalyzeSixPack,
                                          .cleared_levels = 8,
                                          .free_cue = FreeSquareCue::turn_on});

// ---- Several lines

// Levels 1 to 6; no block for level 6 alone. Block B leaves `Text3` as it is, block C puts the
// empty text, not a blank, into `Text2`.
constexpr AnalysisRules kDoubleBingoRules = [] {
  AnalysisRules rules =
      fewest_needed_rules({.start_value = 6, .levels = 6, .ranked_distances = 10});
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
  AnalysisRules rules = fewest_needed_rules({.start_value = 7, .levels = 7, .ranked_distances = 8});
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
  AnalysisRules rules =
      fewest_needed_rules({.start_value = 11, .levels = 13, .ranked_distances = 12});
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
