#include "game/analysis/analyses.h"
#include "game/analysis/analysis_rules.h"
#include "game/analysis/placement_shapes.h"

namespace callora {

namespace {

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

constexpr AnalysisRules kLetterHRules =
    placement_rules(kLetterHPlacements, 13, 13, 12, FreeSquareCue::turn_on, kLetterHClearedSquares);
// The kite keeps its four placement counts in `CombinationCount`.
constexpr AnalysisRules kKiteWithTailRules = [] {
  AnalysisRules rules = placement_rules(kKitePlacements, 6, 6, 6, FreeSquareCue::none);
  rules.counts_in_table = true;
  return rules;
}();
constexpr AnalysisRules kLetterTRules =
    placement_rules(kLetterTPlacements, 9, 9, 9, FreeSquareCue::turn_on, kLetterTClearedSquares);
constexpr AnalysisRules kLetterLRules =
    placement_rules(kLetterLPlacements, 9, 9, 9, FreeSquareCue::turn_on, kLetterLClearedSquares);
constexpr AnalysisRules kArrowRules =
    placement_rules(kArrowPlacements, 11, 11, 11, FreeSquareCue::turn_on, kArrowClearedSquares);
constexpr AnalysisRules kDoublePostageStampRules =
    placement_rules(kDoublePostageStampPlacements, 8, 8, 8, FreeSquareCue::turn_off);
constexpr AnalysisRules kNinePackRules =
    placement_rules(kNinePackPlacements, 9, 9, 9, FreeSquareCue::turn_on);
constexpr AnalysisRules kDoubleHorizontalRules = [] {
  AnalysisRules rules =
      placement_rules(kDoubleHorizontalPlacements, 10, 10, 9, FreeSquareCue::turn_on);
  rules.covers_centre = true;
  return rules;
}();
constexpr AnalysisRules kSixPackRules =
    placement_rules(kSixPackPlacements, 6, 8, 6, FreeSquareCue::turn_on);

}  // namespace

void Analyses::AnalyzeLetterH() {
  RunShapeAnalysis(kLetterHRules);
}
void Analyses::AnalyzeKiteWithTail() {
  RunShapeAnalysis(kKiteWithTailRules);
}
void Analyses::AnalyzeLetterT() {
  RunShapeAnalysis(kLetterTRules);
}
void Analyses::AnalyzeLetterL() {
  RunShapeAnalysis(kLetterLRules);
}
void Analyses::AnalyzeArrow() {
  RunShapeAnalysis(kArrowRules);
}
void Analyses::AnalyzeDoublePostageStamp() {
  RunShapeAnalysis(kDoublePostageStampRules);
}
void Analyses::AnalyzeNinePack() {
  RunShapeAnalysis(kNinePackRules);
}
void Analyses::AnalyzeDoubleHorizontal() {
  RunShapeAnalysis(kDoubleHorizontalRules);
}
void Analyses::AnalyzeSixPack() {
  RunShapeAnalysis(kSixPackRules);
}

}  // namespace callora
