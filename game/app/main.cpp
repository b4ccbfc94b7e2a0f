// The game program: the menu window on the Qt backend, the real clock, the sound player and the
// random generator.
#include "game/app/run_callora.h"
#include "platform/loop/stop_signals.h"

int main(int argc, char** argv) {
  const callora::CalloraEnd end = callora::run_callora(argc, argv);
  if (end.stop_signal != 0) platform::loop::end_by_signal(end.stop_signal);
  return end.exit_code;
}
