// Speed and memory of the game's steps at the largest deals, without a display and without the
// timers' pacing: dealing 25,000 cards, one call at 25,088 cards (marking, analysis, status
// lines, ranking and the repaint of the board's model), and the peak memory of a whole
// headless 25,000-card game. Fixed seeds; each result prints a checksum of what it computed.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/app/callora_program.h"
#include "game/board/board_form.h"
#include "game/menu/board_windows.h"
#include "game/play/board_play.h"
#include "game/play/card_generation.h"
#include "game/sounds/sound_object.h"
#include "platform/loop/event_loop.h"
#include "platform/loop/manual_clock.h"
#include "platform/random/generator.h"
#include "platform/sound/recording_sound_player.h"
#include "tests/support/play_fixture.h"

namespace callora {
namespace {

constexpr int kLastCardsEntry = 249;  // "25000"

// A headless board with the game's steps attached, the tests' board on the program's own
// generator with a fixed seed, driven by calling the handlers directly.
struct Bench : play_testing::BasicPlayFixture<platform::random::Generator> {
  Bench() { random = platform::random::Generator{0xC0FFEE}; }

  // Chooses the list entries for cards and players, as the operator does.
  void choose(BoardForm& board, int cards_entry, int players_entry) {
    board.NumberofCards->set_list_index(cards_entry);
    play->NumberofCards_Click();
    board.NumberofPlayers->set_list_index(players_entry);
    play->numberofplayers_Click();
  }

  // Runs the generator's ticks back to back until the deal is complete; returns the ticks.
  int deal_all(BoardForm& board) {
    int ticks = 0;
    while (board.Timer3->enabled()) {
      play->Timer3_Timer();
      ++ticks;
    }
    return ticks;
  }
};

std::uint64_t checksum_of_cards(const CardTables& cards, int count) {
  std::uint64_t sum = 0;
  for (int card = 1; card <= count; ++card) {
    for (int square = 1; square <= kSquares; ++square) {
      sum = sum * 31 + static_cast<std::uint64_t>(cards.number(square, card));
    }
  }
  return sum;
}

// Dealing a 25,000-card game: every generator tick back to back (cards, reseeds, texts and the
// captions of the first ten cards).
void BM_Deal25000Cards(benchmark::State& run) {
  Bench bench;
  BoardForm& board = bench.open("BlackoutBingo");
  bench.choose(board, kLastCardsEntry, 0);
  int ticks = 0;
  for (auto _ : run) {
    run.PauseTiming();
    bench.random = platform::random::Generator{0xC0FFEE};  // every deal the same
    bench.state.GenerateFrom = 1;
    bench.state.GenerateTo = 50;
    bench.state.GenerationMark = 1;
    board.Timer3->set_enabled(true);
    run.ResumeTiming();
    ticks = bench.deal_all(board);
  }
  run.counters["cards"] = bench.program.Cards.in_play();
  run.counters["ticks"] = ticks;
  run.counters["checksum"] = static_cast<double>(
      checksum_of_cards(bench.program.Cards, bench.program.Cards.in_play()) % 1000003);
}
BENCHMARK(BM_Deal25000Cards)->Unit(benchmark::kMillisecond);

// The same deal as the column draws alone.
void BM_DrawCards25000(benchmark::State& run) {
  CardTables cards;
  cards.resize(25'000 + 100);
  OneBased<std::int16_t, 5> column_draws;
  for (auto _ : run) {
    platform::random::Generator random{0xC0FFEE};
    for (int card = 1; card <= 25'000; ++card) draw_card(random, cards, card, column_draws);
    benchmark::DoNotOptimize(cards.numbers_of(25'000));
  }
  run.counters["checksum"] = static_cast<double>(checksum_of_cards(cards, 25'000) % 1000003);
}
BENCHMARK(BM_DrawCards25000)->Unit(benchmark::kMillisecond);

// One call at 25,088 cards of "SingleBingo": from the click on the drawn number's panel through
// the event loop to the repainted model. Every ten calls the board starts afresh, so the calls
// measured are those of an early game. Reports the median of the single calls.
void BM_CallAt25088Cards(benchmark::State& run) {
  Bench bench;
  BoardForm& board = bench.open("SingleBingo");
  bench.program.Cards.choose_count(25'000);
  board.NumberofPlayers->set_list_index(97);  // 98 players raise 25,000 cards to 25,088
  bench.play->numberofplayers_Click();
  bench.deal_all(board);

  constexpr std::array<int, 10> kCalls = {7, 22, 38, 51, 64, 12, 29, 44, 58, 71};
  std::vector<double> call_ms;
  std::uint64_t checksum = 0;
  std::size_t call = 0;
  for (auto _ : run) {
    run.PauseTiming();
    if (call % kCalls.size() == 0) {
      for (int card = 1; card <= bench.program.Cards.in_play(); ++card) {
        bench.program.Cards.set_covered_mask(card, 0);
      }
      bench.state.UsedNumbers.fill(0);
      bench.state.NumbersCalledCount = 0;
    }
    const int number = kCalls[call % kCalls.size()];
    bench.state.ComputerNumber = static_cast<std::int16_t>(number);
    auto* panel = board.BingoNumbers[number];
    panel->set_visible(true);
    bench.play->TurnOnBingoNumbers();
    bench.loop.post_click(*panel);
    run.ResumeTiming();

    const auto start = std::chrono::steady_clock::now();
    bench.loop.run_until_idle();
    const auto end = std::chrono::steady_clock::now();
    call_ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    if (call < kCalls.size()) {  // the first ten calls, whatever the number of iterations
      checksum = checksum * 31 + static_cast<std::uint64_t>(bench.state.TopCards[1]) +
                 static_cast<std::uint64_t>(bench.state.WinnerCount);
    }
    ++call;
  }
  std::sort(call_ms.begin(), call_ms.end());
  run.counters["cards"] = bench.program.Cards.in_play();
  run.counters["median_call_ms"] = call_ms.empty() ? 0 : call_ms[call_ms.size() / 2];
  run.counters["checksum"] = static_cast<double>(checksum % 1000003);
}
BENCHMARK(BM_CallAt25088Cards)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A whole headless game of 25,000 cards through the program as the operator plays it: the menu,
// the board's set-up, the choices, the deal on the virtual clock, then draws and calls until a
// card wins. Reports the process's peak resident memory afterwards.
void BM_Headless25000CardGame(benchmark::State& run) {
  int calls = 0;
  int winners = 0;
  for (auto _ : run) {
    platform::loop::ManualClock clock;
    platform::sound::RecordingSoundPlayer sound{clock};
    platform::random::Generator random{0xBEEF};
    CalloraProgram program{clock, sound, random};
    program.Start();
    auto& loop = program.loop();
    loop.post_click(*program.menu().game_panel("Arrow"));
    loop.run_until_idle();
    BoardForm& board = *program.boards().board();
    loop.post_click(*board.NumberCards);
    loop.post_list_click(*board.NumberofCards, kLastCardsEntry);
    loop.post_click(*board.NumberPlayers[1]);
    loop.post_list_click(*board.NumberofPlayers, 0);
    loop.run_until_idle();
    while (board.Timer3->enabled()) loop.run_for(15);
    const BoardState& state = program.board_state();
    for (calls = 0; calls < kNumbers && state.WinnerCount == 0; ++calls) {
      loop.post_click(*board.CompGenNo);
      loop.run_until_idle();
      loop.post_click(*board.BingoNumbers[state.ComputerNumber]);
      loop.run_until_idle();
    }
    winners = state.WinnerCount;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  run.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  run.counters["calls"] = calls;
  run.counters["checksum"] = winners;
}
BENCHMARK(BM_Headless25000CardGame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace callora

BENCHMARK_MAIN();
