#include <span>

#include "game/analysis/analyses.h"
#include "game/analysis/analysis_rules.h"
#include "game/analysis/fixed_shapes.h"

namespace callora {

namespace {

// Each fixed-shape game counts one combination, its shape; `CombinationCount` keeps that count.
constexpr AnalysisRules fixed_shape_rules(const SquareMask& shape, int size, int cleared_levels,
                                          int counted_levels) {
  AnalysisRules rules = shape_rules(std::span<const SquareMask>(&shape, 1), size, cleared_levels,
                                    counted_levels, counted_levels);
  rules.counts_in_table = true;
  return rules;
}

constexpr AnalysisRules kOldFashionedBORules = fixed_shape_rules(kOldFashionedBOShape, 10, 10, 10);
constexpr AnalysisRules kLetterXRules = fixed_shape_rules(kLetterXShape, 8, 10, 8);
constexpr AnalysisRules kLargeCrossRules = fixed_shape_rules(kLargeCrossShape, 8, 10, 8);
constexpr AnalysisRules kFieldGoalRules = fixed_shape_rules(kFieldGoalShape, 10, 10, 10);
constexpr AnalysisRules kLucky7Rules = [] {
  AnalysisRules rules = fixed_shape_rules(kLucky7Shape, 9, 9, 9);
  rules.covers_centre = true;
  rules.free_cue = FreeSquareCue::turn_on;
  return rules;
}();
constexpr AnalysisRules kLargePictureFrameRules =
    fixed_shape_rules(kLargePictureFrameShape, 16, 16, 16);
// No level 25: a card with nothing covered is on no level. Block A runs when level 24 has cards.
constexpr AnalysisRules kBlackOutRules = [] {
  AnalysisRules rules = fixed_shape_rules(kBlackoutShape, 25, 24, 24);
  set_usual_blocks(rules, 24, true);
  return rules;
}();
constexpr AnalysisRules kLargeDiamondRules = fixed_shape_rules(kLargeDiamondShape, 8, 8, 8);
constexpr AnalysisRules kSmallPictureFrameRules =
    fixed_shape_rules(kSmallPictureFrameShape, 8, 8, 8);
constexpr AnalysisRules kLayerCakeRules = [] {
  AnalysisRules rules = fixed_shape_rules(kLayerCakeShape, 15, 15, 15);
  rules.free_cue = FreeSquareCue::turn_on;
  return rules;
}();

}  // namespace

void Analyses::AnalyzeOldFashionedBO() {
  RunShapeAnalysis(kOldFashionedBORules);
}
void Analyses::AnalyzeLetterX() {
  RunShapeAnalysis(kLetterXRules);
}
void Analyses::AnalyzeLargeCross() {
  RunShapeAnalysis(kLargeCrossRules);
}
void Analyses::AnalyzeFieldGoal() {
  RunShapeAnalysis(kFieldGoalRules);
}
void Analyses::AnalyzeLucky7() {
  RunShapeAnalysis(kLucky7Rules);
}
void Analyses::AnalyzeLargePictureFrameBingo() {
  RunShapeAnalysis(kLargePictureFrameRules);
}
void Analyses::AnalyzeBlackOutBingo() {
  RunShapeAnalysis(kBlackOutRules);
}
void Analyses::AnalyzeLayerCake() {
  RunShapeAnalysis(kLayerCakeRules);
}

void Analyses::AnalyzeLargeDiamond() {
  RunShapeAnalysis(program_.game().small_frame_shape ? kSmallPictureFrameRules
                                                     : kLargeDiamondRules);
}

}  // namespace callora
