// Writes PNG pictures of the menu window and of one game's board, for looking at them:
//   callora_window_snapshots <folder> [game key] [width] [height]
#include <QApplication>
#include <cstdio>
#include <string>

#include "game/app/callora_program.h"
#include "platform/loop/manual_clock.h"
#include "platform/qt/render_to_png.h"
#include "platform/random/scripted_random.h"
#include "platform/sound/recording_sound_player.h"

int main(int argc, char** argv) {
  // Falls back to Qt's offscreen platform so the tool runs without a display; a QT_QPA_PLATFORM
  // already set in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <folder> [game key] [width] [height]\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  const std::string key = argc > 2 ? argv[2] : "SingleBingo";
  // std::atoi gives 0 for text that isn't a number, and that 0 is passed on as the picture size.
  const int width = argc > 3 ? std::atoi(argv[3]) : 1366;
  const int height = argc > 4 ? std::atoi(argv[4]) : 768;

  platform::loop::ManualClock clock;
  platform::sound::RecordingSoundPlayer sound{clock};
  platform::random::ScriptedRandom random{{0.5}};
  callora::CalloraProgram program{clock, sound, random};
  program.Start();
  // Advances the manual clock by three seconds before capturing the menu, so its timers have run
  // that long.
  program.loop().run_for(3000);
  bool written = platform::qt::render_to_png(program.menu(), folder + "/menu.png", width, height);

  platform::forms::Panel3D* panel = program.menu().game_panel(key);
  if (panel == nullptr) {
    std::fprintf(stderr, "no game panel for key %s\n", key.c_str());
    return 2;
  }
  program.loop().post_click(*panel);
  program.loop().run_until_idle();
  // After the click's events are drained, another 1100 ms pass before the board is captured.
  program.loop().run_for(1100);
  // With no open board no board.png is written, and the exit code then depends only on the menu
  // picture.
  if (callora::BoardForm* board = program.boards().board()) {
    written = platform::qt::render_to_png(*board, folder + "/board.png", width, height) && written;
  }
  // 0 means every picture attempted was written and 1 that one failed; 2 is kept for bad usage and
  // an unknown game key.
  return written ? 0 : 1;
}
