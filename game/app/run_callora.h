#pragma once

#include <functional>

#include "game/app/callora_program.h"

namespace callora {

// The game program in its windows, from the start to the end: the stop signals caught, the Qt
// application, the real clock, the sound player, the random generator, the menu shown and the
// backend run until "Quit", a stop signal (SIGTERM, SIGINT, SIGHUP) or the last window closed.
// Returns the exit code. `started`, when given, runs once the menu is shown, before the event
// loop runs (a test drives the program from there).
int RunCallora(int argc, char** argv, const std::function<void(CalloraProgram&)>& started = {});

}  // namespace callora
