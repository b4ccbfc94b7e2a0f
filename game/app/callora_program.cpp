/*
 * Builds the program state, loop, board windows and menu in member order, registers the embedded
 * clips and gives the board windows `equip_board`; `Start` shows the menu.
 */
#include "game/app/callora_program.h"

#include "game/sounds/sound_object.h"

namespace callora {

CalloraProgram::CalloraProgram(platform::loop::Clock& clock, platform::sound::SoundPlayer& sound,
                               platform::random::RandomSource& random)
    : loop_(clock),
      boards_(BoardServices{program_, board_state_, loop_, sound, random}),
      menu_(loop_.open<MenuForm>(MenuServices{program_, loop_, sound, boards_})) {
  register_embedded_clips(sound);
  boards_.add_equipper(equip_board);
}

void CalloraProgram::Start() {
  menu_.show();
}

}  // namespace callora
