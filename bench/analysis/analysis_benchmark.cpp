// One analysis call per game at the game's largest card count, on cards with 30 numbers called.
// Fixed seed; each benchmark reports a checksum of what the analysis left (winners, levels, top
// cards, status lines), so a speed change that changes behaviour shows at once.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <numeric>
#include <random>
#include <string>
#include <string_view>

#include "game/analysis/analyses.h"
#include "game/analysis/analysis_table.h"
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

// What is recorded for one game of the game table; the analysis run is the one its row names.
struct GameCase {
  GameId game;
  int cards;
  // The checksum this benchmark has recorded for the game; a run that computes another reports
  // an error in place of its times, for the analysis no longer leaves what it left.
  std::uint32_t recorded_checksum;
};

constexpr GameCase kGames[] = {
    {GameId::single_bingo, kMiddleGameCards, 0x78d91fa0},
    {GameId::single_hardway, kMiddleGameCards, 0x5092247d},
    {GameId::double_bingo, kMiddleGameCards, 0x24211df4},
    {GameId::reno, kMiddleGameCards, 0x8f89ab8c},
    {GameId::las_vegas, kMiddleGameCards, 0x5318b457},
    {GameId::crazy_reno, kThreeLineGameCards, 0x7f442766},
    {GameId::backward_forward, kThreeLineGameCards, 0x7f442766},
    {GameId::triple, kThreeLineGameCards, 0x7f442766},
    {GameId::blackout_bingo, kLargeGameCards, 0xd27dcc36},
    {GameId::odd_even_blackout_bingo, kLargeGameCards, 0xd27dcc36},
    {GameId::letter_h, kLargeGameCards, 0x5ee31734},
    {GameId::letter_l, kLargeGameCards, 0x9c4e0f59},
    {GameId::letter_t, kLargeGameCards, 0x59dcbd9c},
    {GameId::letter_x, kLargeGameCards, 0x4af13134},
    {GameId::large_cross, kLargeGameCards, 0xdbb4e24c},
    {GameId::large_diamond, kLargeGameCards, 0x91815adf},
    {GameId::large_picture_frame, kLargeGameCards, 0x3f65ed8b},
    {GameId::small_picture_frame, kLargeGameCards, 0x82c6594d},
    {GameId::layer_cake, kLargeGameCards, 0x7483704e},
    {GameId::lucky7, kLargeGameCards, 0x8d36d281},
    {GameId::arrow, kLargeGameCards, 0x47d4eddb},
    {GameId::kite_with_tail, kLargeGameCards, 0x2edb570c},
    {GameId::field_goal, kLargeGameCards, 0x8016bfb1},
    {GameId::double_horizontal, kLargeGameCards, 0x25f57e3a},
    {GameId::double_postage_stamp, kLargeGameCards, 0x5da37c26},
    {GameId::six_pack, kLargeGameCards, 0x676bc74a},
    {GameId::nine_pack, kLargeGameCards, 0x10c4a48f},
    {GameId::old_fashioned_bo, kLargeGameCards, 0x4a1963fb},
};

// Keeps the status lines so they can enter the checksum.
class KeptSurface : public AnalysisSurface {
 public:
  std::array<std::string, 6> text{};
  void set_status_text(int line, std::string_view value) override {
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
  std::array<int, kNumbers> draw{};
  std::iota(draw.begin(), draw.end(), 1);
  std::shuffle(draw.begin(), draw.end(), random);
  std::array<bool, kNumbers + 1> called{};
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
  program.GameKey = std::string(game_row(game.game).key);
  program.resolve_game();
  DealAndCall(program, game.cards, random);
  BoardState board;
  KeptSurface surface;
  Analyses analyses(program, board, surface);

  const AnalysisProcedure analyze = analysis_rules(program.game().analysis).procedure;
  for (auto _ : state) {
    (analyses.*analyze)();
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

void NothingRecorded(benchmark::State& state) {
  for (auto _ : state) {
  }
  state.SkipWithError("no checksum recorded for this game");
}

// One benchmark for every game of the game table.
int RegisterGames() {
  for (const GameRow& row : kGameTable) {
    const std::string name = "Analyze/" + std::string(row.key);
    const auto recorded =
        std::find_if(std::begin(kGames), std::end(kGames),
                     [&row](const GameCase& game) { return game.game == row.id; });
    if (recorded == std::end(kGames)) {
      benchmark::RegisterBenchmark(name.c_str(), NothingRecorded);
      continue;
    }
    benchmark::RegisterBenchmark(name.c_str(), AnalyzeGame, *recorded)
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
