#pragma once

#include <cstdint>
#include <vector>

namespace platform::sound {

// The WAV bytes of the system beep: a short sine tone made on the spot, 16-bit mono PCM.
std::vector<std::uint8_t> make_beep_wav();

}  // namespace platform::sound
