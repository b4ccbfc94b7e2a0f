#include "game/app/run_callora.h"

#include <QApplication>
#include <QTimer>

#include "platform/loop/steady_clock.h"
#include "platform/loop/stop_signals.h"
#include "platform/qt/qt_backend.h"
#include "platform/random/generator.h"
#include "platform/sdl/sdl_sound_player.h"

namespace callora {

int RunCallora(int argc, char** argv, const std::function<void(CalloraProgram&)>& started) {
  // Caught from the very start: a signal that arrives while the program starts ends it as soon
  // as its loop runs.
  platform::loop::StopSignals stop_signals;
  // On X a window's pixels reach the server in the requests themselves, not through shared
  // memory: with shared memory Qt waits for the server before each paint (a round trip, and a
  // wake of its event thread, for each of the marquee's 66 steps a second). A setting of the
  // user's own wins.
  if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
  QApplication application(argc, argv);
  QApplication::setApplicationName("callora");

  platform::loop::SteadyClock clock;
  platform::sdl::SdlSoundPlayer sound;
  platform::random::Generator random;
  random.reseed_from_clock();  // a different run of cards and draws every time

  // While no clip plays the audio output rests; a play wakes it at once.
  QTimer sound_rest;
  QObject::connect(&sound_rest, &QTimer::timeout, [&sound] { sound.rest_if_silent(); });
  sound_rest.start(250);

  CalloraProgram program(clock, sound, random);
  program.loop().quit_on(stop_signals);
  platform::qt::QtBackend backend(program.loop());
  program.Start();
  if (started) started(program);
  return backend.exec();
}

}  // namespace callora
