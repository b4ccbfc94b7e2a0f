#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "game/sounds/sound_object.h"
#include "game/state/board_state.h"
#include "game/state/board_surfaces.h"
#include "game/state/one_based.h"
#include "game/state/program_state.h"
#include "game/state/squares.h"
#include "platform/forms/form.h"
#include "platform/forms/frame.h"
#include "platform/forms/frame3d.h"
#include "platform/forms/list_box.h"
#include "platform/forms/menu_item.h"
#include "platform/forms/panel3d.h"
#include "platform/forms/text_box.h"
#include "platform/forms/timer.h"

namespace platform::loop {
class EventLoop;
}
namespace platform::random {
class RandomSource;
}

namespace callora {

// What a board works with besides its own controls: the program's and the board's state (both
// outlive the window), the event loop (for the blocking pauses), the sound player that its
// sound objects play through, and the program's random generator.
struct BoardServices {
  ProgramState& program;
  BoardState& state;
  platform::loop::EventLoop& loop;
  platform::sound::SoundPlayer& sound;
  platform::random::RandomSource& random;
};

// Something that works on one board and lives exactly as long as it, such as the game's steps or
// the pattern preview: it holds a reference to the board and sets the `on_click` and `on_tick`
// handlers of its controls. The board owns its parts and destroys them before its controls.
class BoardPart {
 public:
  virtual ~BoardPart() = default;
};

// The game board window, `form2`: one life of it is one game. Its controls are public so that
// the parts of the game can reach them by their names; the board builds them, sets itself up for
// `GameKey` when it loads, and offers the ways back to the menu.
//
// Control arrays keep the game's indices: `BingoNumbers`[1..75], `BingoCard`[slot 1..10][square
// 1..25], `BingoCombinations`[1..25]; `BingoWord`, `PlayerNumber` and `Card` [0..9];
// `BingoCaption1`[0..49]; `NumberPlayers` is element 1 of its array.
class BoardForm : public platform::forms::Form,
                  public AnalysisSurface,
                  public SlotSurface,
                  public PreviewSurface {
 public:
  using Panel3D = platform::forms::Panel3D;
  using Frame3D = platform::forms::Frame3D;
  using Frame = platform::forms::Frame;
  using TextBox = platform::forms::TextBox;
  using ListBox = platform::forms::ListBox;
  using MenuItem = platform::forms::MenuItem;
  using Timer = platform::forms::Timer;

  explicit BoardForm(BoardServices services);
  ~BoardForm() override;

  ProgramState& program() const { return services_.program; }
  BoardState& state() const { return services_.state; }
  platform::loop::EventLoop& loop() const { return services_.loop; }
  platform::sound::SoundPlayer& sound() const { return services_.sound; }
  platform::random::RandomSource& random() const { return services_.random; }

  // Hands a part of the game to the board, which keeps it until the board is destroyed.
  void attach(std::unique_ptr<BoardPart> part);

  // The set-up (the board's load): prepares the board for `GameKey`. Runs when the board loads.
  void Form_Load();
  // Hides the whole board, but for the end panels, the lists, the menus and the timers.
  void TurnOffBingoObjects();
  // Hides the number panels of `game`'s numbers out of play, and nothing else.
  void TurnOffBingoObjects(const GameRow& game);
  // Colour the centre square of all ten display slots covered or uncovered.
  void TurnOnFree() override;
  void TurnOffFree() override;
  // "Return to Main Menu" in the File menu: clears `UsedNumbers` and closes the board.
  void End_Form_Click();
  // The "Return to Main Menu" panel shown after a win: closes the board.
  void ReturnMain_Click();

  // --- AnalysisSurface, SlotSurface, PreviewSurface ---
  void set_status_text(int line, std::string_view text) override;
  void set_square_colors(int slot, int square, Color fore, Color back) override;
  void set_preview_square_back_color(int square, Color back) override;

  // `Text2`..`Text5` by line number 2..5; null for any other line.
  TextBox* status_line(int line) const;

  // --- the menu bar ---
  MenuItem* File = nullptr;
  MenuItem* End_Form = nullptr;  // "Return to Main Menu"
  MenuItem* Options = nullptr;
  MenuItem* FontSizes = nullptr;
  MenuItem* BingoCardNumbers = nullptr;
  MenuItem* EightPoint = nullptr;
  MenuItem* NinePoint = nullptr;
  MenuItem* TenPoint = nullptr;
  MenuItem* ElevenPoint = nullptr;
  MenuItem* TwelvePoint = nullptr;
  MenuItem* ThirteenPoint = nullptr;
  MenuItem* FourteenPoint = nullptr;
  MenuItem* FifteenPoint = nullptr;
  MenuItem* Window = nullptr;

  // --- the number board ---
  Panel3D* BingoNumbersBackColor = nullptr;
  OneBased<Panel3D*, kNumbers> BingoNumbers;
  Panel3D* Bingo_B = nullptr;
  Panel3D* Bingo_I = nullptr;
  Panel3D* Bingo_N = nullptr;
  Panel3D* Bingo_G = nullptr;
  Panel3D* Bingo_O = nullptr;

  // --- the game's steps ---
  Panel3D* WildNumber = nullptr;
  Panel3D* NumberCards = nullptr;
  OneBased<Panel3D*, 1> NumberPlayers;
  Panel3D* NumbersCalled = nullptr;
  Panel3D* CompGenNo = nullptr;
  ListBox* NumberofCards = nullptr;
  ListBox* NumberofPlayers = nullptr;
  TextBox* Text1 = nullptr;  // the rules

  // --- the status frame ---
  Frame* Frame2 = nullptr;
  TextBox* Text2 = nullptr;
  TextBox* Text3 = nullptr;
  TextBox* Text4 = nullptr;
  TextBox* Text5 = nullptr;
  Panel3D* ShowGeneratedNumber = nullptr;
  TextBox* Text7 = nullptr;  // "Last # Called:"

  // --- the ten display slots ---
  std::array<Frame3D*, kShownSlots> BingoWord{};                  // slot k is BingoWord[k - 1]
  OneBased<OneBased<Panel3D*, kSquares>, kShownSlots> BingoCard;  // [slot][square]
  std::array<Panel3D*, 50> BingoCaption1{};                       // column headers, five per slot
  std::array<Panel3D*, kShownSlots> PlayerNumber{};
  std::array<Panel3D*, kShownSlots> Card{};

  // --- the pattern preview ---
  Frame3D* Combinations = nullptr;
  OneBased<Panel3D*, kSquares> BingoCombinations;
  Panel3D* PossibleCombinations = nullptr;

  // --- shown at the end of a game ---
  Panel3D* ReturnMain = nullptr;
  Panel3D* TotalNumbersCalledEnd = nullptr;
  Panel3D* LastNumberCalled = nullptr;

  // --- timers ---
  Timer* Timer1 = nullptr;  // the preview, 1014 ms, running
  Timer* Timer2 = nullptr;  // the blink cues, 123 ms, running
  Timer* Timer3 = nullptr;  // the card generator, 3 ms, stopped
  Timer* Timer5 = nullptr;  // the celebration, 50 ms, stopped

  // --- sound objects ---
  SoundObject ClickCardSound;
  SoundObject SelectCardsSound;
  SoundObject ClickPlayersSound;
  SoundObject SelectPlayersSound;
  SoundObject GeneratingCardsSound;
  SoundObject ClickWild;
  SoundObject ClickComputerNumberSound;
  SoundObject Boing;
  SoundObject bingosound;

 private:
  void build_menus();
  void build_number_board();
  void build_step_panels();
  void build_status_frame();
  void build_display_slots();
  void build_preview();
  void build_lists();
  void build_end_panels();
  void build_timers();
  void colour_centres(Color fore, Color back);

  BoardServices services_;
  std::vector<std::unique_ptr<BoardPart>> parts_;  // destroyed before the controls
};

}  // namespace callora
