// One analysis call per game at the game's largest card count, on cards with 30 numbers called.
// Fixed seed; each benchmark reports a checksum of what the analysis left (winners, levels, top
// cards, status lines), so a speed change that changes behaviour shows at once.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <random>
#include <string>
#include <string_view>

#include "game/analysis/analyses.h"
#include "game/state/board_state.h"
#include "game/state/board_surfaces.h"
#include "game/state/program_state.h"

namespace callora {
namespace {

constexpr int kLargeGameCards = 25088;
constexpr int kMiddleGameCards = 3080;
constexpr int kThreeLineGameCards = 1089;
constexpr int kNumbersCalled = 30;
constexpr std::uint32_t kSeed = 20261214;

struct GameCase {
  std::string_view game_key;
  void (Analyses::*analyze)();
  int cards;
  // The checksum this benchmark has recorded for the game; a run that computes another reports
  // an error in place of its times, for the analysis no longer leaves what it left.
  std::uint32_t recorded_checksum;
};

constexpr GameCase kGames[] = {
    {"SingleBingo", &Analyses::AnalyzeSingleBingo, kMiddleGameCards, 0x78d91fa0},
    {"SingleHardway", &Analyses::AnalyzeSingleHardway, kMiddleGameCards, 0x5092247d},
    {"DoubleBingo", &Analyses::AnalyzeDoubleBingo, kMiddleGameCards, 0x24211df4},
    {"Reno", &Analyses::AnalyzeDoubleBingo, kMiddleGameCards, 0x8f89ab8c},
    {"LasVegas", &Analyses::AnalyzeLasVegas, kMiddleGameCards, 0x5318b457},
    {"CrazyReno", &Analyses::AnalyzeCrazyReno, kThreeLineGameCards, 0x7f442766},
    {"BackwardForward", &Analyses::AnalyzeCrazyReno, kThreeLineGameCards, 0x7f442766},
    {"Triple", &Analyses::AnalyzeCrazyReno, kThreeLineGameCards, 0x7f442766},
    {"BlackoutBingo", &Analyses::AnalyzeBlackOutBingo, kLargeGameCards, 0xd27dcc36},
    {"OddEvenBlackoutBingo", &Analyses::AnalyzeBlackOutBingo, kLargeGameCards, 0xd27dcc36},
    {"LetterH", &Analyses::AnalyzeLetterH, kLargeGameCards, 0x5ee31734},
    {"LetterL", &Analyses::AnalyzeLetterL, kLargeGameCards, 0x9c4e0f59},
    {"LetterT", &Analyses::AnalyzeLetterT, kLargeGameCards, 0x59dcbd9c},
    {"LetterX", &Analyses::AnalyzeLetterX, kLargeGameCards, 0x4af13134},
    {"LargeCross", &Analyses::AnalyzeLargeCross, kLargeGameCards, 0xdbb4e24c},
    {"LargeDiamond", &Analyses::AnalyzeLargeDiamond, kLargeGameCards, 0x91815adf},
    {"LargePictureFrameBingo", &Analyses::AnalyzeLargePictureFrameBingo, kLargeGameCards,
     0x3f65ed8b},
    {"SmallPictureFrame", &Analyses::AnalyzeLargeDiamond, kLargeGameCards, 0x82c6594d},
    {"LayerCake", &Analyses::AnalyzeLayerCake, kLargeGameCards, 0x7483704e},
    {"Lucky7", &Analyses::AnalyzeLucky7, kLargeGameCards, 0x8d36d281},
    {"Arrow", &Analyses::AnalyzeArrow, kLargeGameCards, 0x47d4eddb},
    {"KiteWithTail", &Analyses::AnalyzeKiteWithTail, kLargeGameCards, 0x2edb570c},
    {"FieldGoal", &Analyses::AnalyzeFieldGoal, kLargeGameCards, 0x8016bfb1},
    {"DoubleHorizontal", &Analyses::AnalyzeDoubleHorizontal, kLargeGameCards, 0x25f57e3a},
    {"DoublePostageStamp", &Analyses::AnalyzeDoublePostageStamp, kLargeGameCards, 0x5da37c26},
    {"SixPack", &Analyses::AnalyzeSixPack, kLargeGameCards, 0x676bc74a},
    {"NinePack", &Analyses::AnalyzeNinePack, kLargeGameCards, 0x10c4a48f},
    {"OldFashionedB&O", &Analyses::AnalyzeOldFashionedBO, kLargeGameCards, 0x4a1963fb},
};

// Keeps the status lines so they can enter the checksum.
class KeptSurface : public AnalysisSurface {
 public:
  std::array<std::string, 6> text{};
  void SetStatusText(int line, std::string_view value) override {
    text[static_cast<std::size_t>(line)] = std::string(value);
  }
  void TurnOnFree() override {}
  void TurnOffFree() override {}
};

// Deals every card (five different numbers per column from the column's fifteen), calls
// `kNumbersCalled` different numbers and covers them, with the centre covered on every card.
void DealAndCall(ProgramState& program, int cards, std::mt19937& random) {
  program.Cards.choose_count(cards);
  for (int card = 1; card <= cards; ++card) {
    for (int column = 0; column < 5; ++column) {
      std::array<int, 15> numbers{};
      std::iota(numbers.begin(), numbers.end(), column * 15 + 1);
      std::shuffle(numbers.begin(), numbers.end(), random);
      for (int row = 0; row < 5; ++row) {
        program.Cards.set_number(square_at(column, row), card,
                                 static_cast<std::int16_t>(numbers[static_cast<std::size_t>(row)]));
      }
    }
  }
  std::array<int, 75> draw{};
  std::iota(draw.begin(), draw.end(), 1);
  std::shuffle(draw.begin(), draw.end(), random);
  std::array<bool, 76> called{};
  for (int i = 0; i < kNumbersCalled; ++i)
    called[static_cast<std::size_t>(draw[static_cast<std::size_t>(i)])] = true;
  for (int card = 1; card <= cards; ++card) {
    for (int square = 1; square <= kSquares; ++square) {
      if (called[static_cast<std::size_t>(program.Cards.number(square, card))]) {
        program.Cards.set_covered(square, card, true);
      }
    }
    program.Cards.set_covered(kCentreSquare, card, true);
  }
}

std::uint32_t Checksum(const BoardState& board, const KeptSurface& surface) {
  std::uint32_t sum = 2166136261u;
  auto mix = [&sum](std::uint32_t value) { sum = (sum ^ value) * 16777619u; };
  mix(static_cast<std::uint32_t>(board.WinnerCount));
  // A 0 leads the levels and the slots, where the tables once kept an unused entry 0, so that
  // the checksums stay those recorded in `kGames`.
  mix(0u);
  for (const std::int16_t level : board.CardsAway) mix(static_cast<std::uint32_t>(level));
  mix(0u);
  for (const std::int16_t card : board.TopCards) mix(static_cast<std::uint32_t>(card));
  for (const std::string& line : surface.text) {
    for (const char ch : line) mix(static_cast<unsigned char>(ch));
    mix(0xFFu);
  }
  return sum;
}

void AnalyzeGame(benchmark::State& state, GameCase game) {
  std::mt19937 random(kSeed);
  ProgramState program;
  program.GameKey = std::string(game.game_key);
  program.ResolveGame();
  DealAndCall(program, game.cards, random);
  BoardState board;
  KeptSurface surface;
  Analyses analyses(program, board, surface);

  for (auto _ : state) {
    (analyses.*game.analyze)();
    benchmark::DoNotOptimize(board.TopCards);
  }
  state.counters["cards"] = game.cards;
  state.counters["winners"] = board.WinnerCount;
  const std::uint32_t checksum = Checksum(board, surface);
  char text[64];
  if (checksum != game.recorded_checksum) {
    std::snprintf(text, sizeof text, "checksum %08x, recorded %08x: the analysis changed", checksum,
                  game.recorded_checksum);
    state.SkipWithError(text);
    return;
  }
  std::snprintf(text, sizeof text, "checksum %08x", checksum);
  state.SetLabel(text);
}

int RegisterGames() {
  for (const GameCase& game : kGames) {
    benchmark::RegisterBenchmark(("Analyze/" + std::string(game.game_key)).c_str(), AnalyzeGame,
                                 game)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
  }
  return 0;
}

const int kRegistered = RegisterGames();

}  // namespace
}  // namespace callora

BENCHMARK_MAIN();
