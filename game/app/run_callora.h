#pragma once

#include <functional>

#include "game/app/callora_program.h"

namespace callora {

// How the program ended: its exit code, and the stop signal that ended it (0 for none).
struct CalloraEnd {
  int exit_code = 0;
  int stop_signal = 0;
};

// The game program in its windows, from the start to the end: the stop signals caught, the Qt
// application, the real clock, the sound player, the random generator, the menu shown and the
// backend run until "Quit", a stop signal (SIGTERM, SIGINT, SIGHUP) or the last window closed.
// Without a desktop to show its windows on it says so in one line on standard error and ends with
// exit code 1. `started`, when given, runs once the menu is shown, before the event loop runs (a
// test drives the program from there). Everything the program made is gone when it returns; a
// program ended by a stop signal then ends its process by that signal
// (`platform::loop::end_by_signal`), so that whoever started it sees why.
CalloraEnd run_callora(int argc, char** argv,
                       const std::function<void(CalloraProgram&)>& started = {});

}  // namespace callora
