/*
 * Builds the game menu window and handles its events. The constructor lays out the marquee, one
 * panel for each entry of kMenuPanels, a Quit item and a timer, and wires each of them to a
 * handler. The timer moves the marquee through marquee_step, which keeps its place in marquee_. A
 * panel click writes the game's key into the program state before asking BoardWindows for a new
 * board, so the board's set-up reads that key.
 */
#include "game/menu/menu_form.h"

#include <string>

#include "game/menu/board_windows.h"
#include "platform/loop/event_loop.h"

namespace callora {

using platform::forms::Bevel;
using platform::forms::Font;
using platform::forms::MousePointer;
using platform::forms::Panel3D;

namespace {

constexpr Color kMenuBackColor = 0x80FF80;
constexpr int kGamePanelPauseMs = 2000;

const Font kMenuWindowFont{"Arial", kMenuWindowFontSize, true, false};
const Font kMarqueeFont{"Arial", 27, true, true};

}  // namespace

MenuForm::MenuForm(MenuServices services)
    : Form("Form1"),
      PlayBingo(services.sound, "PlayBingo"),
      PleaseWait(services.sound, "PleaseWait"),
      services_(services) {
  set_caption("JUBILO BINGO");
  set_design_size(kMenuDesignWidth, kMenuDesignHeight);
  set_maximized(true);
  set_back_color(kMenuBackColor);
  set_font(kMenuWindowFont);

  Quit = &add_menu("Quit", "Quit");
  Quit->on_click = [this] { Quit_Click(); };

  Marquee = &add<Panel3D>("Marquee");
  Marquee->move(180, 0, 6825, kMarqueeStripHeight);
  Marquee->set_caption("Jubilo Bingo");
  Marquee->set_fore_color(kButtonTextColor);
  Marquee->set_back_color(kMenuBackColor);
  Marquee->set_font(kMarqueeFont);
  Marquee->set_bevel_outer(Bevel::none);

  build_game_panels();

  Timer1 = &add_timer("Timer1", 1, true);
  Timer1->on_tick = [this] { Timer1_Timer(); };
  on_load = [this] { Form_Load(); };
}

void MenuForm::build_game_panels() {
  for (std::size_t i = 0; i < kMenuPanels.size(); ++i) {
    const MenuPanel& design = kMenuPanels[i];
    Panel3D& panel = add<Panel3D>(std::string(design.name));
    panel.move(design.left, design.top, kMenuPanelWidth, kMenuPanelHeight);
    panel.set_caption(std::string(design.caption));
    panel.set_fore_color(design.fore);
    panel.set_back_color(design.back);
    panel.set_font(Font{"Arial", design.font_size, true, false});
    // Each panel captures its own game's key when it is built, so the click handler needs no
    // lookup.
    panel.on_click = [this, key = game_row(design.game).key] { GamePanel_Click(key); };
    GamePanels[i] = &panel;
  }
}

void MenuForm::Form_Load() {
  // Every step here is passed over when it fails; a clip that cannot play stays silent.
  PlayBingo.Play();
  set_mouse_pointer(MousePointer::arrow);
  // Only the position restarts on each load; MarqueeColorStep carries on from earlier passes.
  marquee_.MarqueeLeft = kMarqueeLoadLeft;
}

void MenuForm::Timer1_Timer() {
  if (auto colour = marquee_step(marquee_)) Marquee->set_fore_color(*colour);
  Marquee->set_left(marquee_.MarqueeLeft);
}

void MenuForm::GamePanel_Click(std::string_view key) {
  set_mouse_pointer(MousePointer::hourglass);
  // A blocking pause under the hourglass, before the wait cue plays and the board is replaced.
  services_.loop.pause(kGamePanelPauseMs);
  // From here on a step that fails is passed over.
  PleaseWait.Play();
  // The old board goes first and the key is written before show_board, because the new board's
  // set-up reads GameKey.
  services_.boards.unload_board();
  set_mouse_pointer(MousePointer::hourglass);
  services_.program.GameKey = std::string(key);
  services_.boards.show_board();
  set_mouse_pointer(MousePointer::arrow);
}

void MenuForm::Quit_Click() {
  services_.loop.quit();
}

Panel3D* MenuForm::game_panel(std::string_view key) const {
  for (std::size_t i = 0; i < kMenuPanels.size(); ++i) {
    // The index that matches the key also indexes GamePanels, which build_game_panels fills in
    // kMenuPanels order.
    if (game_row(kMenuPanels[i].game).key == key) return GamePanels[i];
  }
  return nullptr;
}

}  // namespace callora
