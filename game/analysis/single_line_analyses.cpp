#include "game/analysis/analyses.h"
#include "game/analysis/analysis_rules.h"
#include "game/analysis/single_line_shapes.h"

namespace callora {

namespace {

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

constexpr AnalysisRules kSingleBingoRules = single_line_rules(kSingleBingoLines);
constexpr AnalysisRules kSingleHardwayRules = single_line_rules(kSingleHardwayLines);

}  // namespace

void Analyses::AnalyzeSingleBingo() {
  RunShapeAnalysis(kSingleBingoRules);
}

void Analyses::AnalyzeSingleHardway() {
  RunShapeAnalysis(kSingleHardwayRules);
}

}  // namespace callora
