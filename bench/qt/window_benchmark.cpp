// The game in real windows on the offscreen platform, on a 1600 x 1000 screen:
// - the CPU time the program takes per second at the idle menu, where only the marquee moves
//   (its timer ticks every 15 ms on the real clock, and each tick repaints what moved);
// - one call at 25,088 cards: from the mouse release on the drawn number's panel, through the
//   event loop, the marking, the analysis and the status lines, to the window repainted.
// Each result prints what it repainted, so a change in how much is drawn shows next to the time.
// Under callgrind started with `--collect-atstart=no`, only the calls' own instructions are counted
// (the set-up and the deal are left out): a figure that the machine's load does not move.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTemporaryFile>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "game/app/callora_program.h"
#include "game/board/board_form.h"
#include "platform/loop/manual_clock.h"
#include "platform/loop/steady_clock.h"
#include "platform/qt/design_scale.h"
#include "platform/qt/form_canvas.h"
#include "platform/qt/list_geometry.h"
#include "platform/qt/qt_backend.h"
#include "platform/random/generator.h"
#include "platform/sound/recording_sound_player.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

namespace callora {
namespace {

constexpr int kLastCardsEntry = 249;  // "25000"
constexpr int kPlayersFor25088 = 97;  // 98 players raise 25,000 cards to 25,088

// Counts the paint events of a widget and the pixels they cover.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }

  std::int64_t paints = 0;
  std::int64_t pixels = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++paints;
      for (const QRect& rect : static_cast<QPaintEvent*>(event)->region()) {
        pixels += static_cast<std::int64_t>(rect.width()) * rect.height();
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double thread_cpu_ms() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Runs Qt's event loop for a while, the backend waking the program when its timers are due.
void run_qt_for(int ms) {
  QTimer::singleShot(ms, [] { QApplication::exit(0); });
  QApplication::exec();
}

void BM_IdleMenuCpu(benchmark::State& run) {
  platform::loop::SteadyClock clock;
  platform::sound::RecordingSoundPlayer sound{clock};
  platform::random::Generator random{0xC0FFEE};
  CalloraProgram program{clock, sound, random};
  platform::qt::QtBackend backend{program.loop()};
  program.Start();
  backend.pump();
  QWidget& canvas = *backend.window_of(program.menu())->centralWidget();
  run_qt_for(500);  // the first paint and the start-up settle
  PaintCounter counter{canvas};
  constexpr int kMeasuredMs = 3000;
  double cpu_share = 0;
  for (auto _ : run) {
    const double cpu_before = cpu_seconds();
    const auto start = std::chrono::steady_clock::now();
    run_qt_for(kMeasuredMs);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpu_share = (cpu_seconds() - cpu_before) / wall;
  }
  const double seconds = static_cast<double>(run.iterations()) * kMeasuredMs / 1000.0;
  run.counters["cpu_percent_of_core"] = cpu_share * 100.0;
  run.counters["paints_per_s"] = static_cast<double>(counter.paints) / seconds;
  run.counters["pixels_per_paint"] = counter.paints == 0 ? 0
                                                         : static_cast<double>(counter.pixels) /
                                                               static_cast<double>(counter.paints);
  run.counters["canvas_pixels"] = static_cast<double>(canvas.width()) * canvas.height();
}
BENCHMARK(BM_IdleMenuCpu)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A board of "BlackoutBingo" at 25,088 cards in its window; its pauses pass at once on a manual
// clock, so what is measured is the work of the call, not the game's deliberate waits.
class WindowedBoard {
 public:
  WindowedBoard() {
    program_.Start();
    auto& loop = program_.loop();
    loop.post_click(*program_.menu().game_panel("BlackoutBingo"));
    settle();
    BoardForm& board = *program_.boards().board();
    click(*board.NumberCards);
    click_entry(*board.NumberofCards, kLastCardsEntry);
    click(*board.NumberPlayers[1]);
    click_entry(*board.NumberofPlayers, kPlayersFor25088);
    // Between two of the deal's ticks Qt's loop runs, as it does between the real timer's.
    while (board.Timer3->enabled()) {
      clock_.advance(15);
      backend_.pump();
      QCoreApplication::processEvents();
    }
    settle();
  }

  BoardForm& board() { return *program_.boards().board(); }
  BoardState& state() { return program_.board_state(); }
  const CardTables& cards() { return program_.program().Cards; }
  QWidget& canvas() { return *backend_.window_of(board())->centralWidget(); }

  // Lets Qt deliver what is queued, repaints included, and the loop run.
  void settle() {
    for (int round = 0; round < 3; ++round) {
      QCoreApplication::processEvents();
      backend_.pump();
    }
  }

  QPointF place_of(const platform::forms::Control& control, int dx = -1, int dy = -1) {
    const platform::forms::Form& form = control.form();
    const platform::qt::DesignScale scale(form.design_width(), form.design_height(),
                                          canvas().width(), canvas().height());
    const platform::forms::Bounds bounds = control.bounds_on_form();
    return QPointF(scale.to_pixels(bounds.left + (dx < 0 ? bounds.width / 2 : dx)),
                   scale.to_pixels(bounds.top + (dy < 0 ? bounds.height / 2 : dy)));
  }

  // A press and a release at a place of the canvas, delivered as the window system does.
  void release_at(QPointF at) {
    QWidget& target = canvas();
    QMouseEvent press(QEvent::MouseButtonPress, at, target.mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, target.mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &release);
  }

  void click(const platform::forms::Control& control) {
    release_at(place_of(control));
    settle();
  }

  // Scrolls the list to the entry and clicks it.
  void click_entry(platform::forms::ListBox& list, int entry) {
    list.set_top_index(entry);
    settle();
    const platform::qt::ListGeometry geometry(list);
    const int row = entry - list.top_index();
    release_at(place_of(list, 400,
                        platform::qt::ListGeometry::kBorderTwips + row * geometry.row_height() +
                            geometry.row_height() / 2));
    settle();
  }

  platform::qt::QtBackend& backend() { return backend_; }
  std::uint64_t pictures_made() {
    return static_cast<platform::qt::FormCanvas&>(canvas()).panel_images().images_made();
  }

 private:
  platform::loop::ManualClock clock_;
  platform::sound::RecordingSoundPlayer sound_{clock_};
  platform::random::Generator random_{0xBEEF};
  CalloraProgram program_{clock_, sound_, random_};
  platform::qt::QtBackend backend_{program_.loop()};
};

void BM_CallAt25088CardsInAWindow(benchmark::State& run) {
  WindowedBoard windowed;
  BoardForm& board = windowed.board();
  PaintCounter counter{windowed.canvas()};
  std::vector<double> call_ms;
  std::vector<double> call_cpu_ms;
  std::uint64_t checksum = 0;
  std::int64_t pixels = 0;
  std::uint64_t pictures = 0;
  for (auto _ : run) {
    run.PauseTiming();
    windowed.click(*board.CompGenNo);  // the computer draws the next number
    const int number = windowed.state().ComputerNumber;
    const QPointF on_panel = windowed.place_of(*board.BingoNumbers[number]);
    const std::int64_t paints_before = counter.paints;
    const std::int64_t pixels_before = counter.pixels;
    const std::uint64_t pictures_before = windowed.pictures_made();
    run.ResumeTiming();

    const auto start = std::chrono::steady_clock::now();
    const double cpu_start = thread_cpu_ms();
    CALLGRIND_TOGGLE_COLLECT;
    windowed.release_at(on_panel);
    windowed.backend().pump();  // the call runs and the window marks what changed
    while (counter.paints == paints_before) QCoreApplication::processEvents();
    CALLGRIND_TOGGLE_COLLECT;
    const double cpu_end = thread_cpu_ms();
    const auto end = std::chrono::steady_clock::now();

    call_ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    call_cpu_ms.push_back(cpu_end - cpu_start);
    pixels += counter.pixels - pixels_before;
    pictures += windowed.pictures_made() - pictures_before;
    checksum = checksum * 31 + static_cast<std::uint64_t>(windowed.state().NumbersCalledCount) +
               static_cast<std::uint64_t>(windowed.state().TopCards[1]);
  }
  std::sort(call_ms.begin(), call_ms.end());
  std::sort(call_cpu_ms.begin(), call_cpu_ms.end());
  run.counters["cards"] = windowed.cards().in_play();
  run.counters["median_call_ms"] = call_ms.empty() ? 0 : call_ms[call_ms.size() / 2];
  // The thread's CPU time alone: what a loaded machine's waits add to the wall time is left out.
  run.counters["median_call_cpu_ms"] =
      call_cpu_ms.empty() ? 0 : call_cpu_ms[call_cpu_ms.size() / 2];
  // Panel pictures drawn during the calls (not those prepared while the board dealt).
  run.counters["pictures_per_call"] =
      static_cast<double>(pictures) /
      static_cast<double>(std::max<std::int64_t>(1, run.iterations()));
  run.counters["pixels_per_call"] =
      static_cast<double>(pixels) /
      static_cast<double>(std::max<std::int64_t>(1, run.iterations()));
  run.counters["canvas_pixels"] =
      static_cast<double>(windowed.canvas().width()) * windowed.canvas().height();
  run.counters["checksum"] = static_cast<double>(checksum % 1000003);
}
// 40 calls of one game: a blackout at 25,088 cards is not won that early.
BENCHMARK(BM_CallAt25088CardsInAWindow)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
}  // namespace callora

// The offscreen platform on a 1600 x 1000 screen, unless another platform is asked for.
int main(int argc, char** argv) {
  QTemporaryFile screens;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && screens.open()) {
    screens.write(R"({"windowFrameMargins": false, "screens": [{"name": "bench", "x": 0, "y": 0,
                      "width": 1600, "height": 1000, "logicalDpi": 96, "logicalBaseDpi": 96,
                      "dpr": 1}]})");
    screens.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toUtf8());
  }
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
