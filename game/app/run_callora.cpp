#include "game/app/run_callora.h"

#include <cstdio>
#include <cstdlib>

#include "platform/loop/steady_clock.h"
#include "platform/loop/stop_signals.h"
#include "platform/qt/application.h"
#include "platform/qt/desktop_check.h"
#include "platform/qt/qt_backend.h"
#include "platform/random/generator.h"
#include "platform/sdl/sdl_sound_player.h"

namespace callora {

namespace {

constexpr const char* kProgramName = "callora";

const char* environment_variable(const char* name) {
  return std::getenv(name);
}

int run_in_windows(int argc, char** argv, const platform::loop::StopSignals& stop_signals,
                   const std::function<void(CalloraProgram&)>& started) {
  if (const auto missing = platform::qt::missing_desktop(kProgramName, environment_variable)) {
    std::fprintf(stderr, "%s\n", missing->c_str());
    return 1;
  }
  platform::qt::Application application(argc, argv, kProgramName);

  platform::loop::SteadyClock clock;
  platform::sdl::SdlSoundPlayer sound;
  platform::random::Generator random;
  random.reseed_from_clock();  // a different run of cards and draws every time

  CalloraProgram program(clock, sound, random);
  program.loop().quit_on(stop_signals);
  platform::qt::QtBackend backend(program.loop());
  program.Start();
  if (started) started(program);
  return backend.exec();
}

}  // namespace

CalloraEnd run_callora(int argc, char** argv, const std::function<void(CalloraProgram&)>& started) {
  // Caught from the very start: a signal that arrives while the program starts ends it as soon
  // as its loop runs.
  platform::loop::StopSignals stop_signals;
  CalloraEnd end;
  end.exit_code = run_in_windows(argc, argv, stop_signals, started);
  end.stop_signal = stop_signals.arrived_signal();
  return end;
}

}  // namespace callora
