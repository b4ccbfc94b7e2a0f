// The menu and a board drawn offscreen: each panel's colour lies where the model places the
// panel, at two window sizes, and the rest of the window shows the form's back colour.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>

#include "game/app/callora_program.h"
#include "platform/loop/manual_clock.h"
#include "platform/qt/render_to_png.h"
#include "platform/random/scripted_random.h"
#include "platform/sound/recording_sound_player.h"

namespace callora {
namespace {

using platform::forms::Bounds;
using platform::forms::Control;
using platform::forms::Form;

QRgb to_rgb(Color color) {
  return qRgb(platform::forms::red_of(color), platform::forms::green_of(color),
              platform::forms::blue_of(color));
}

struct WindowSize {
  int width;
  int height;

  friend void PrintTo(const WindowSize& c, std::ostream* out) {
    *out << c.width << "x" << c.height;
  }
};

// Pixels per twip when the design area is fitted into the window, anchored top-left.
double fitted_scale(const Form& form, WindowSize size) {
  return std::min(static_cast<double>(size.width) / form.design_width(),
                  static_cast<double>(size.height) / form.design_height());
}

// The share of the pixels inside a control's area (its edges left out) that show `color`.
double share_of_colour(const QImage& image, const Control& control, double scale, Color color) {
  const Bounds place = control.bounds_on_form();
  const int left = static_cast<int>(place.left * scale) + 3;
  const int top = static_cast<int>(place.top * scale) + 3;
  const int right = static_cast<int>((place.left + place.width) * scale) - 3;
  const int bottom = static_cast<int>((place.top + place.height) * scale) - 3;
  int matching = 0;
  int all = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      ++all;
      matching += (image.pixel(x, y) & 0xFFFFFF) == (to_rgb(color) & 0xFFFFFF) ? 1 : 0;
    }
  }
  return all == 0 ? 0.0 : static_cast<double>(matching) / all;
}

// Where the fitted design area leaves room, the window shows the form's back colour.
void expect_margin_in_back_colour(const QImage& image, const Form& form, double scale) {
  const int design_right = static_cast<int>(form.design_width() * scale);
  const int design_bottom = static_cast<int>(form.design_height() * scale);
  if (image.width() - design_right > 4) {
    EXPECT_EQ(image.pixel(image.width() - 2, image.height() / 2) & 0xFFFFFF,
              to_rgb(form.back_color()) & 0xFFFFFF);
  }
  if (image.height() - design_bottom > 4) {
    EXPECT_EQ(image.pixel(image.width() / 2, image.height() - 2) & 0xFFFFFF,
              to_rgb(form.back_color()) & 0xFFFFFF);
  }
}

// Writes the image for a look at it when CALLORA_RENDER_DIR names a folder.
void keep_for_a_look(const QImage& image, const std::string& name) {
  if (const char* folder = std::getenv("CALLORA_RENDER_DIR")) {
    image.save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
  }
}

class RenderTest : public ::testing::TestWithParam<WindowSize> {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "callora_render_tests";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) application_ = new QApplication(argc, argv);
  }

  platform::loop::ManualClock clock;
  platform::sound::RecordingSoundPlayer sound{clock};
  platform::random::ScriptedRandom random{{0.5}};
  CalloraProgram program{clock, sound, random};

 private:
  static inline QApplication* application_ = nullptr;
};

TEST_P(RenderTest, MenuPanelsShowTheirBackColoursWhereTheModelPlacesThem) {
  const WindowSize size = GetParam();
  program.Start();
  MenuForm& menu = program.menu();
  const QImage image = platform::qt::render_form(menu, size.width, size.height);
  ASSERT_EQ(image.width(), size.width);
  keep_for_a_look(image, "menu-" + std::to_string(size.width));
  const double scale = fitted_scale(menu, size);
  for (const auto* panel : menu.GamePanels) {
    EXPECT_GT(share_of_colour(image, *panel, scale, panel->back_color()), 0.5) << panel->name();
  }
  expect_margin_in_back_colour(image, menu, scale);
}

TEST_P(RenderTest, BoardControlsShowTheirBackColoursWhereTheModelPlacesThem) {
  const WindowSize size = GetParam();
  program.Start();
  program.program().GameKey = "OldFashionedB&O";
  program.boards().show_board();
  BoardForm* board = program.boards().board();
  ASSERT_NE(board, nullptr);
  const QImage image = platform::qt::render_form(*board, size.width, size.height);
  keep_for_a_look(image, "board-" + std::to_string(size.width));
  const double scale = fitted_scale(*board, size);

  for (int number : {1, 15, 61, 75}) {
    const auto* panel = board->BingoNumbers[number];
    EXPECT_GT(share_of_colour(image, *panel, scale, panel->back_color()), 0.5) << number;
  }
  // A hidden number panel shows the backing panel behind it.
  EXPECT_GT(share_of_colour(image, *board->BingoNumbers[30], scale, 0xFFFFC0), 0.9);
  for (const Control* control : std::initializer_list<const Control*>{
           board->NumberCards, board->CompGenNo, board->WildNumber, board->Bingo_G,
           board->ShowGeneratedNumber, board->BingoCard[10][1], board->BingoCard[1][13],
           board->PossibleCombinations, board->Card[9]}) {
    EXPECT_GT(share_of_colour(image, *control, scale, control->back_color()), 0.5)
        << control->name() << "(" << control->index() << ")";
  }
  expect_margin_in_back_colour(image, *board, scale);
}

// A caption a little wider than its panel (the preview's "FREE" in the stand-in for MS Sans
// Serif) stays whole up to the panel's own edges instead of being cut where its bevel ends.
TEST_P(RenderTest, ACaptionWiderThanItsPanelStillReachesThePanelsEdges) {
  const WindowSize size = GetParam();
  program.Start();
  program.program().GameKey = "SingleBingo";
  program.boards().show_board();
  BoardForm* board = program.boards().board();
  ASSERT_NE(board, nullptr);
  const QImage image = platform::qt::render_form(*board, size.width, size.height);
  const double scale = fitted_scale(*board, size);
  const auto* free_square = board->BingoCombinations[13];
  ASSERT_EQ(free_square->caption(), "FREE");

  const Bounds place = free_square->bounds_on_form();
  const int left = static_cast<int>(std::lround(place.left * scale));
  const int right = static_cast<int>(std::lround((place.left + place.width) * scale));
  const int top = static_cast<int>(std::lround(place.top * scale));
  const int bottom = static_cast<int>(std::lround((place.top + place.height) * scale));
  const int edge = std::max(1, static_cast<int>(free_square->bevel_width() * scale * 15 + 0.5));
  const QRgb back = to_rgb(free_square->back_color()) & 0xFFFFFF;
  // Caption pixels in the columns just inside the bevel, on the left and on the right.
  auto caption_pixels = [&](int first_column, int last_column) {
    int found = 0;
    for (int y = top + edge; y < bottom - edge; ++y) {
      for (int x = first_column; x < last_column; ++x) {
        const QRgb pixel = image.pixel(x, y) & 0xFFFFFF;
        found += pixel != back && pixel != 0xFFFFFF ? 1 : 0;
      }
    }
    return found;
  };
  EXPECT_GT(caption_pixels(left + edge, left + 2 * edge), 0);
  EXPECT_GT(caption_pixels(right - 2 * edge, right - edge), 0);
}

INSTANTIATE_TEST_SUITE_P(TwoWindowSizes, RenderTest,
                         ::testing::Values(WindowSize{1600, 900}, WindowSize{900, 900}),
                         [](const ::testing::TestParamInfo<WindowSize>& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace callora
