// The game program: the menu window on the Qt backend, the real clock, the sound player and the
// random generator.
#include <QApplication>
#include <QTimer>

#include "game/app/callora_program.h"
#include "platform/loop/steady_clock.h"
#include "platform/qt/qt_backend.h"
#include "platform/random/generator.h"
#include "platform/sdl/sdl_sound_player.h"

int main(int argc, char** argv) {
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

  callora::CalloraProgram program(clock, sound, random);
  platform::qt::QtBackend backend(program.loop());
  program.Start();
  return backend.exec();
}
