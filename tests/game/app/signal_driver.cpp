// The game as its program runs it, brought to where a test wants it: `menu` (the menu up and the
// event loop running) or a game's key (that game's board up, after the menu's click on it).
// Writes "ready" on standard output once there, then runs until the program ends, and writes
// "ended" once everything the program made is gone (its windows, its audio device, the Qt
// application), before the process's own exit (a sanitizer's leak check, which can take long on
// a loaded machine). "no such game" on standard error and exit code 2 for an unknown key.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/app/run_callora.h"

int main(int argc, char** argv) {
  const std::string where = argc > 1 ? argv[1] : "menu";
  const int exit_code = callora::RunCallora(argc, argv, [&where](callora::CalloraProgram& program) {
    if (where != "menu") {
      platform::forms::Panel3D* game = program.menu().game_panel(where);
      if (game == nullptr) {
        std::fputs("no such game\n", stderr);
        std::exit(2);
      }
      program.loop().post_click(*game);
    }
    // Looks from the running event loop, between the program's handlers.
    auto* watch = new QTimer(QApplication::instance());
    QObject::connect(watch, &QTimer::timeout, [watch, &program, menu = where == "menu"] {
      const callora::BoardForm* board = program.boards().board();
      if (!menu && (board == nullptr || !board->visible())) return;
      watch->stop();
      std::fputs("ready\n", stdout);
      std::fflush(stdout);
    });
    watch->start(10);
  });
  std::fputs("ended\n", stdout);
  std::fflush(stdout);
  return exit_code;
}
