// The program's two windows rendered offscreen: every visible panel shows its back colour where
// the model places it, at two window sizes.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "game/app/callora_program.h"
#include "platform/forms/panel3d.h"
#include "platform/loop/manual_clock.h"
#include "platform/qt/design_scale.h"
#include "platform/qt/qt_style.h"
#include "platform/qt/render_to_png.h"
#include "platform/random/scripted_random.h"
#include "platform/sound/recording_sound_player.h"
#include "tests/support/qsize_print.h"

namespace platform::qt {
namespace {

// The panels whose colour a point near their top-left corner shows: visible, big enough, and
// not covered there by another control.
struct Sample {
  const forms::Panel3D* panel;
  int x_px;
  int y_px;
};

std::vector<Sample> samples(const forms::Form& form, const QImage& image) {
  const DesignScale scale(form.design_width(), form.design_height(), image.width(), image.height());
  std::vector<Sample> found;
  for (const auto& control : form.controls()) {
    if (control->kind() != forms::ControlKind::panel_3d || !control->shown()) continue;
    const PixelRect rect = scale.to_pixels(control->bounds_on_form());
    if (rect.width < 12 || rect.height < 12) continue;
    const int x = rect.left + 4;
    const int y = rect.top + 4;
    const int x_twips = static_cast<int>(scale.to_twips(x) + 0.5);
    const int y_twips = static_cast<int>(scale.to_twips(y) + 0.5);
    if (form.control_at(x_twips, y_twips) != control.get()) continue;
    found.push_back(Sample{static_cast<const forms::Panel3D*>(control.get()), x, y});
  }
  return found;
}

// Checks every sample; returns how many panels were checked.
int expect_panel_colours(const forms::Form& form, const QImage& image) {
  int checked = 0;
  for (const Sample& sample : samples(form, image)) {
    EXPECT_EQ(image.pixelColor(sample.x_px, sample.y_px), to_qcolor(sample.panel->back_color()))
        << form.name() << "." << sample.panel->name() << "(" << sample.panel->index() << ") at "
        << image.width() << "x" << image.height();
    ++checked;
  }
  return checked;
}

class WindowRenderTest : public ::testing::TestWithParam<QSize> {
 protected:
  WindowRenderTest() { program.Start(); }

  QImage render(const forms::Form& form) const {
    return render_form(form, GetParam().width(), GetParam().height());
  }

  loop::ManualClock clock;
  sound::RecordingSoundPlayer sound{clock};
  random::ScriptedRandom random{{0.5}};
  callora::CalloraProgram program{clock, sound, random};
};

TEST_P(WindowRenderTest, TheMenuShowsItsGamePanelsInTheirColours) {
  const QImage image = render(program.menu());
  EXPECT_EQ(expect_panel_colours(program.menu(), image), 28 + 1);  // the panels and the marquee
  // Beyond the design area the window shows the menu's back colour.
  EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1),
            to_qcolor(program.menu().back_color()));
}

TEST_P(WindowRenderTest, ABoardShowsItsPanelsInTheirColours) {
  auto& loop = program.loop();
  loop.post_click(*program.menu().game_panel("SmallPictureFrame"));
  loop.run_until_idle();
  callora::BoardForm* board = program.boards().board();
  ASSERT_NE(board, nullptr);
  const QImage image = render(*board);
  EXPECT_GT(expect_panel_colours(*board, image), 250);
  // Out-of-play number panels are hidden: the back panel shows through.
  const DesignScale scale(board->design_width(), board->design_height(), image.width(),
                          image.height());
  const forms::Bounds one = board->BingoNumbers[1]->bounds_on_form();
  EXPECT_EQ(image.pixelColor(scale.to_pixels(one.left + 60), scale.to_pixels(one.top + 60)),
            to_qcolor(board->BingoNumbersBackColor->back_color()));
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, WindowRenderTest,
                         ::testing::Values(QSize(1024, 700), QSize(1920, 1040)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                           return std::to_string(info.param.width()) + "x" +
                                  std::to_string(info.param.height());
                         });

}  // namespace
}  // namespace platform::qt
