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
};

constexpr GameCase kGames[] = {
    {"SingleBingo", &Analyses::AnalyzeSingleBingo, kMiddleGameCards},
    {"SingleHardway", &Analyses::AnalyzeSingleHardway, kMiddleGameCards},
    {"DoubleBingo", &Analyses::AnalyzeDoubleBingo, kMiddleGameCards},
    {"Reno", &Analyses::AnalyzeDoubleBingo, kMiddleGameCards},
    {"LasVegas", &Analyses::AnalyzeLasVegas, kMiddleGameCards},
    {"CrazyReno", &Analyses::AnalyzeCrazyReno, kThreeLineGameCards},
    {"BackwardForward", &Analyses::AnalyzeCrazyReno, kThreeLineGameCards},
    {"Triple", &Analyses::AnalyzeCrazyReno, kThreeLineGameCards},
    {"BlackoutBingo", &Analyses::AnalyzeBlackOutBingo, kLargeGameCards},
    {"OddEvenBlackoutBingo", &Analyses::AnalyzeBlackOutBingo, kLargeGameCards},
    {"LetterH", &Analyses::AnalyzeLetterH, kLargeGameCards},
    {"LetterL", &Analyses::AnalyzeLetterL, kLargeGameCards},
    {"LetterT", &Analyses::AnalyzeLetterT, kLargeGameCards},
    {"LetterX", &Analyses::AnalyzeLetterX, kLargeGameCards},
    {"LargeCross", &Analyses::AnalyzeLargeCross, kLargeGameCards},
    {"LargeDiamond", &Analyses::AnalyzeLargeDiamond, kLargeGameCards},
    {"LargePictureFrameBingo", &Analyses::AnalyzeLargePictureFrameBingo, kLargeGameCards},
    {"SmallPictureFrame", &Analyses::AnalyzeLargeDiamond, kLargeGameCards},
    {"LayerCake", &Analyses::AnalyzeLayerCake, kLargeGameCards},
    {"Lucky7", &Analyses::AnalyzeLucky7, kLargeGameCards},
    {"Arrow", &Analyses::AnalyzeArrow, kLargeGameCards},
    {"KiteWithTail", &Analyses::AnalyzeKiteWithTail, kLargeGameCards},
    {"FieldGoal", &Analyses::AnalyzeFieldGoal, kLargeGameCards},
    {"DoubleHorizontal", &Analyses::AnalyzeDoubleHorizontal, kLargeGameCards},
    {"DoublePostageStamp", &Analyses::AnalyzeDoublePostageStamp, kLargeGameCards},
    {"SixPack", &Analyses::AnalyzeSixPack, kLargeGameCards},
    {"NinePack", &Analyses::AnalyzeNinePack, kLargeGameCards},
    {"OldFashionedB&O", &Analyses::AnalyzeOldFashionedBO, kLargeGameCards},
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
  // the checksums stay those of the figures already recorded.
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
  char checksum[16];
  std::snprintf(checksum, sizeof checksum, "%08x", Checksum(board, surface));
  state.SetLabel(std::string("checksum ") + checksum);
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
