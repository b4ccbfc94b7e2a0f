#pragma once

#include <array>
#include <string_view>

#include "game/menu/marquee.h"
#include "game/menu/menu_panels.h"
#include "game/sounds/sound_object.h"
#include "game/state/program_state.h"
#include "platform/forms/form.h"
#include "platform/forms/menu_item.h"
#include "platform/forms/panel3d.h"
#include "platform/forms/timer.h"

namespace platform::loop {
class EventLoop;
}

namespace callora {

class BoardWindows;

// What the menu window works with: the program's state, the event loop (for the blocking
// pause and to end the program), the sound player and the way to the game board.
struct MenuServices {
  ProgramState& program;
  platform::loop::EventLoop& loop;
  platform::sound::SoundPlayer& sound;
  BoardWindows& boards;
};

// The game menu window, `Form1`: a panel for every game under a scrolling title, and "Quit". It is
// loaded when the program starts and stays loaded until the program ends.
class MenuForm : public platform::forms::Form {
 public:
  using Panel3D = platform::forms::Panel3D;

  explicit MenuForm(MenuServices services);

  // The menu's load: plays the opening cue and starts the marquee's first pass.
  void Form_Load();
  // One marquee step.
  void Timer1_Timer();
  // A game panel: closes any open board, records the game's key and opens a new board.
  void GamePanel_Click(std::string_view key);
  // Ends the program at once.
  void Quit_Click();

  // The game panel of a key, or null.
  Panel3D* game_panel(std::string_view key) const;
  const MarqueeState& marquee() const { return marquee_; }

  platform::forms::MenuItem* Quit = nullptr;
  Panel3D* Marquee = nullptr;
  platform::forms::Timer* Timer1 = nullptr;
  std::array<Panel3D*, kMenuPanels.size()> GamePanels{};  // in the order of kMenuPanels
  SoundObject PlayBingo;
  SoundObject PleaseWait;

 private:
  void build_game_panels();

  MenuServices services_;
  MarqueeState marquee_;
};

}  // namespace callora
