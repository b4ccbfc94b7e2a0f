// The cost of repainting a window whose form keeps printing, as a won board does with its
// "BINGO"s: one print and one repaint per step, after 1,000 and after 100,000 earlier prints.
// A repaint through the window's printed-text image should cost the same at both; the one-off
// drawing of everything (what a picture of the form does) is there to compare. Fixed spread of
// prints; each result prints a checksum of the picture and the texts drawn per repaint.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <array>
#include <cstdint>

#include "platform/forms/form.h"
#include "platform/forms/panel3d.h"
#include "platform/qt/form_painter.h"
#include "platform/qt/paint_caches.h"

namespace platform::qt {
namespace {

constexpr std::array<forms::Color, 4> kPalette = {0x000000FF, 0x00008000, 0x00FF0000, 0x00000000};
const QSize kClient(1280, 900);

// A board-like form: a 5 by 5 grid of panels over part of its design area.
class PrintingForm {
 public:
  PrintingForm() {
    form_.set_design_size(18000, 12700);
    form_.set_back_color(0x00FFFF80);
    for (int square = 0; square < 25; ++square) {
      auto& panel = form_.add_element<forms::Panel3D>("Square", square);
      panel.move(600 + square / 5 * 900, 600 + square % 5 * 900, 840, 840);
      panel.set_back_color(0x00FFFFFF);
      panel.set_caption(std::to_string(square + 1));
    }
  }

  // Prints the next of a fixed spread of "BINGO"s over the design area, 1 to 72 points.
  void print_next() {
    const int number = printed_++;
    form_.set_font_bold(number % 2 == 0);
    form_.set_font_italic(number % 2 == 0);
    form_.print_text(number * 3701 % 17000 + 1, number * 2903 % 12000 + 1, "BINGO", number % 72 + 1,
                     kPalette[static_cast<std::size_t>(number) % kPalette.size()], "MS Sans Serif");
  }

  const forms::Form& form() const { return form_; }

 private:
  forms::Form form_{"form2"};
  int printed_ = 0;
};

// A sparse sum of the picture's pixels, so a change in what is drawn shows in the results.
double checksum(const QImage& image) {
  std::uint64_t sum = 0;
  for (int y = 0; y < image.height(); y += 7) {
    for (int x = 0; x < image.width(); x += 5) sum += image.pixel(x, y) & 0x00FFFFFFu;
  }
  return static_cast<double>(sum % 1'000'003u);
}

void BM_RepaintWhilePrinting(benchmark::State& state) {
  PrintingForm printing;
  for (std::int64_t i = 0; i < state.range(0); ++i) printing.print_next();
  QImage window(kClient, QImage::Format_RGB32);
  PaintCaches caches;
  {
    QPainter painter(&window);
    paint_form(painter, printing.form(), kClient, caches);
  }
  std::int64_t texts_drawn = 0;
  for (auto _ : state) {
    printing.print_next();
    QPainter painter(&window);
    paint_form(painter, printing.form(), kClient, caches);
    texts_drawn += static_cast<std::int64_t>(caches.printed.texts_drawn_last());
  }
  state.counters["texts_per_repaint"] =
      static_cast<double>(texts_drawn) / static_cast<double>(state.iterations());
  state.counters["model_bytes"] =
      static_cast<double>(printing.form().printed().capacity() * sizeof(forms::PrintedText));
  state.counters["checksum"] = checksum(window);
}
// A fixed count of steps: the set-up (drawing every earlier print once) is run only once.
BENCHMARK(BM_RepaintWhilePrinting)
    ->Arg(1'000)
    ->Arg(100'000)
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

void BM_DrawEverythingPrinted(benchmark::State& state) {
  PrintingForm printing;
  for (std::int64_t i = 0; i < state.range(0); ++i) printing.print_next();
  QImage picture(kClient, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&picture);
    paint_form(painter, printing.form(), kClient);
  }
  state.counters["checksum"] = checksum(picture);
}
BENCHMARK(BM_DrawEverythingPrinted)->Arg(1'000)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace platform::qt

// Painting text needs the application object; no window is shown.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
