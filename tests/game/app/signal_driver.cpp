// The game as its program runs it, brought to where a test wants it: `menu` (the menu up and the
// event loop running), `pausing` (the menu up, then the event loop held in a pause of 4 s, as a
// board's pauses hold it; "ready" as the pause starts) or a game's key (that game's board up,
// after the menu's click on it). Writes "ready" on standard output once there, then runs until the
// program ends, and writes "ended" once everything the program made is gone (its windows, its audio
// device, the Qt application). Then it ends as the game does: by the stop signal that ended the
// program, if one did, else with the program's exit code; under the leak checker its check runs
// first, and leaks end it with exit code 3 instead. "no such game" on standard error and exit code
// 2 for an unknown key.
#include <poll.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "game/app/run_callora.h"
#include "platform/loop/stop_signals.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Whether the leak checker, where it runs, finds memory still held that nothing points to.
bool leaks_found() {
#if defined(__SANITIZE_ADDRESS__)
  return __lsan_do_recoverable_leak_check() != 0;
#else
  return false;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  const std::string where = argc > 1 ? argv[1] : "menu";
  // While the loop is held in its pause, a thread of the driver's own watches the wake-up pipe of
  // the stop signals (a copy of its reading end, valid after the program has closed its own): it
  // becomes readable once a handler has marked a signal.
  std::atomic<bool> watching{true};
  int wake = -1;
  std::thread signalled;
  const callora::CalloraEnd end =
      callora::run_callora(argc, argv, [&](callora::CalloraProgram& program) {
        const bool at_menu = where == "menu" || where == "pausing";
        if (!at_menu) {
          platform::forms::Panel3D* game = program.menu().game_panel(where);
          if (game == nullptr) {
            std::fputs("no such game\n", stderr);
            std::exit(2);
          }
          program.loop().post_click(*game);
        }
        // Looks from the running event loop, between the program's handlers.
        auto* watch = new QTimer(QApplication::instance());
        QObject::connect(watch, &QTimer::timeout, [watch, &program, at_menu, &where] {
          const callora::BoardForm* board = program.boards().board();
          if (!at_menu && (board == nullptr || !board->visible())) return;
          watch->stop();
          std::fputs("ready\n", stdout);
          std::fflush(stdout);
          if (where == "pausing") program.loop().pause(4000);
        });
        watch->start(10);
        if (where != "pausing") return;
        wake = ::dup(program.loop().wake_fd());
        signalled = std::thread([&watching, wake] {
          while (watching) {
            pollfd readable{wake, POLLIN, 0};
            if (::poll(&readable, 1, 20) == 1) {
              std::fputs("signalled\n", stdout);
              std::fflush(stdout);
              return;
            }
          }
        });
      });
  watching = false;
  if (signalled.joinable()) signalled.join();
  if (wake >= 0) ::close(wake);
  std::fputs("ended\n", stdout);
  std::fflush(stdout);
  if (end.stop_signal == 0) return end.exit_code;
  if (leaks_found()) return 3;
  platform::loop::end_by_signal(end.stop_signal);
}
