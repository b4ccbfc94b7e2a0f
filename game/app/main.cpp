// The game program: the menu window on the Qt backend, the real clock, the sound player and the
// random generator.
#include "game/app/run_callora.h"

int main(int argc, char** argv) {
  return callora::RunCallora(argc, argv);
}
