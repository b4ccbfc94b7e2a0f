/*
 * Builds the board window's controls in code. The constructor binds each named sound to the shared
 * sound player and sets the form's look. It then builds, in order, the menus, number board, step
 * panels, status frame, ten display slots, preview grid, lists, end panels and timers, and finally
 * binds the load and click handlers. File-local helpers place each control and style every
 * `Panel3D` from a `DesignLook`. Attached parts live in `parts_` and are released before the
 * form's own members. The status and colour setters ignore out-of-range positions.
 */
#include "game/board/board_form.h"

#include <string>
#include <utility>

#include "game/board/board_layout.h"

namespace callora {

using platform::forms::Control;
using platform::forms::Font;
using platform::forms::Frame;
using platform::forms::Frame3D;
using platform::forms::kButtonTextColor;
using platform::forms::ListBox;
using platform::forms::Panel3D;
using platform::forms::TextBox;

namespace {

// What a panel looks like at design time.
struct DesignLook {
  std::string caption;
  Color fore = kButtonTextColor;
  Color back = 0;
  // Every panel in this file passes its own back colour, while the font stays at this default
  // unless a fourth value is given, as for the row letters and the end panels.
  Font font = kBoardControlFont;
};

// Returns the same control so that it can wrap an `add` call and keep the typed reference.
template <class T>
T& place(T& control, const Rect& rect) {
  control.move(rect.left, rect.top, rect.width, rect.height);
  return control;
}

// `look` is taken by value so its caption can be moved into the panel.
Panel3D& style(Panel3D& panel, const Rect& rect, DesignLook look) {
  place(panel, rect);
  panel.set_caption(std::move(look.caption));
  panel.set_fore_color(look.fore);
  panel.set_back_color(look.back);
  panel.set_font(look.font);
  return panel;
}

Panel3D& add_panel(BoardForm& board, std::string name, const Rect& rect, DesignLook look,
                   Control* container = nullptr) {
  return style(board.add<Panel3D>(std::move(name), container), rect, std::move(look));
}

// Adds one element, at `index`, of the control array called `name`.
Panel3D& add_panel_element(BoardForm& board, std::string name, int index, const Rect& rect,
                           DesignLook look, Control* container = nullptr) {
  return style(board.add_element<Panel3D>(std::move(name), index, container), rect,
               std::move(look));
}

TextBox& add_text_box(BoardForm& board, std::string name, const Rect& rect, Control* container) {
  TextBox& box = place(board.add<TextBox>(std::move(name), container), rect);
  box.set_font(kBoardControlFont);
  return box;
}

}  // namespace

// Each sound object is bound to `services.sound` under its own name.
BoardForm::BoardForm(BoardServices services)
    : Form("form2"),
      ClickCardSound(services.sound, "ClickCardSound"),
      SelectCardsSound(services.sound, "SelectCardsSound"),
      ClickPlayersSound(services.sound, "ClickPlayersSound"),
      SelectPlayersSound(services.sound, "SelectPlayersSound"),
      GeneratingCardsSound(services.sound, "GeneratingCardsSound"),
      ClickWild(services.sound, "ClickWild"),
      ClickComputerNumberSound(services.sound, "ClickComputerNumberSound"),
      Boing(services.sound, "Boing"),
      bingosound(services.sound, "bingosound"),
      services_(services) {
  set_caption(" ");
  set_design_size(kBoardDesignWidth, kBoardDesignHeight);
  set_maximized(true);
  set_back_color(kBoardBackColor);
  set_font(kBoardWindowFont);

  // Each container (`Frame2`, every slot's `BingoWord` frame, `Combinations`) is made in the same
  // step as, and before, the controls placed inside it.
  build_menus();
  build_number_board();
  build_step_panels();
  build_status_frame();
  build_display_slots();
  build_preview();
  build_lists();
  build_end_panels();
  build_timers();

  // Bound after building, since `End_Form` and `ReturnMain` are only set by `build_menus` and
  // `build_end_panels`.
  on_load = [this] { Form_Load(); };
  End_Form->on_click = [this] { End_Form_Click(); };
  ReturnMain->on_click = [this] { ReturnMain_Click(); };
}

// Clearing in the body destroys every attached part while the form's controls, timers and sounds
// still exist. A part such as the preview holds the board and sets a `Timer1` handler.
BoardForm::~BoardForm() {
  parts_.clear();
}

// A null part is ignored, and parts keep the order they were attached in.
void BoardForm::attach(std::unique_ptr<BoardPart> part) {
  if (part) parts_.push_back(std::move(part));
}

// The items nest: `FontSizes` sits under `Options`, `BingoCardNumbers` under `FontSizes`, and the
// eight point sizes under `BingoCardNumbers`.
void BoardForm::build_menus() {
  File = &add_menu("File", "File");
  End_Form = &File->add_item("End_Form", "Return to Main Menu");
  Options = &add_menu("Options", "Options");
  FontSizes = &Options->add_item("FontSizes", "Font Sizes");
  BingoCardNumbers = &FontSizes->add_item("BingoCardNumbers", "Bingo Card Numbers");
  EightPoint = &BingoCardNumbers->add_item("EightPoint", "8 Point");
  NinePoint = &BingoCardNumbers->add_item("NinePoint", "9 Point");
  TenPoint = &BingoCardNumbers->add_item("TenPoint", "10 Point ");
  ElevenPoint = &BingoCardNumbers->add_item("ElevenPoint", "11 Point");
  TwelvePoint = &BingoCardNumbers->add_item("TwelvePoint", "12 Point");
  ThirteenPoint = &BingoCardNumbers->add_item("ThirteenPoint", "13 Point  (Default)");
  FourteenPoint = &BingoCardNumbers->add_item("FourteenPoint", "14 Point");
  FifteenPoint = &BingoCardNumbers->add_item("FifteenPoint", "15 Point");
  Window = &add_menu("Window", "Window");
}

void BoardForm::build_number_board() {
  // Added before the number panels that lie on it.
  BingoNumbersBackColor = &add_panel(*this, "BingoNumbersBackColor", kNumberBoardBacking,
                                     {"", kButtonTextColor, 0xFFFFC0});
  // Each number's panel takes the colour of its column and is created disabled.
  for (int number = 1; number <= kNumbers; ++number) {
    Panel3D& panel = add_panel(
        *this, "BingoNumbers" + std::to_string(number), number_panel_rect(number),
        {std::to_string(number), kButtonTextColor, column_color(column_of_number(number))});
    panel.set_enabled(false);
    BingoNumbers[number] = &panel;
  }
  // Row 0 to 4 picks the letter, its colour and the member that receives the panel.
  std::array<Panel3D**, 5> letters{&Bingo_B, &Bingo_I, &Bingo_N, &Bingo_G, &Bingo_O};
  for (int row = 0; row < 5; ++row) {
    const std::string letter(1, kColumnLetters[static_cast<std::size_t>(row)]);
    *letters[static_cast<std::size_t>(row)] =
        &add_panel(*this, "Bingo_" + letter, row_letter_rect(row),
                   {letter, 0x000000, column_color(row), kRowLetterFont});
  }
}

void BoardForm::build_step_panels() {
  WildNumber =
      &add_panel(*this, "WildNumber", kWildNumberRect, {"Wild Number", kButtonTextColor, 0xC0FFC0});
  NumberCards =
      &add_panel(*this, "NumberCards", kNumberCardsRect, {"# Cards", kButtonTextColor, 0xFF80FF});
  // Only element 1 of the `NumberPlayers` array is made here.
  NumberPlayers[1] = &add_panel_element(*this, "NumberPlayers", 1, kNumberPlayersRect,
                                        {"# Players", kButtonTextColor, 0xFF8080});
  NumbersCalled = &add_panel(*this, "NumbersCalled", kNumbersCalledRect,
                             {"#'s Called:", kButtonTextColor, 0x00FF00});
  NumbersCalled->set_enabled(false);
  CompGenNo =
      &add_panel(*this, "CompGenNo", kCompGenNoRect, {"Computer #", kButtonTextColor, 0xC0FFFF});
  CompGenNo->set_enabled(false);
  // A null container puts `Text1` on the form itself.
  Text1 = &add_text_box(*this, "Text1", kText1Rect, nullptr);
}

void BoardForm::build_status_frame() {
  Frame2 = &place(add<Frame>("Frame2"), kFrame2Rect);
  Frame2->set_font(kBoardControlFont);
  std::array<TextBox**, 4> lines{&Text2, &Text3, &Text4, &Text5};
  for (int line = 0; line < 4; ++line) {
    TextBox& box =
        add_text_box(*this, "Text" + std::to_string(line + 2), status_line_rect(line), Frame2);
    box.set_borderless(true);
    *lines[static_cast<std::size_t>(line)] = &box;
  }
  ShowGeneratedNumber = &add_panel(*this, "ShowGeneratedNumber", kShowGeneratedNumberRect,
                                   {"?", 0x80FFFF, 0xFFC0C0, kShowGeneratedNumberFont}, Frame2);
  Text7 = &add_text_box(*this, "Text7", kText7Rect, Frame2);
  Text7->set_text("Last # Called:");
  Text7->set_enabled(false);
}

void BoardForm::build_display_slots() {
  // Slots run 1 to `kShownSlots`. `BingoWord`, `PlayerNumber` and `Card` are indexed by `slot -
  // 1`, while `BingoCard` is indexed by the slot itself.
  for (int slot = 1; slot <= kShownSlots; ++slot) {
    const auto frame_index = static_cast<std::size_t>(slot - 1);
    Frame3D& frame = place(add_element<Frame3D>("BingoWord", slot - 1), slot_frame_rect(slot));
    frame.set_font(kBoardControlFont);
    BingoWord[frame_index] = &frame;
    for (int column = 0; column < 5; ++column) {
      // Each slot owns five header elements: slot 3, column 2 gives index 12.
      const int index = 5 * (slot - 1) + column;
      BingoCaption1[static_cast<std::size_t>(index)] =
          &add_panel_element(*this, "BingoCaption1", index, column_header_rect(column),
                             {std::string(1, kColumnLetters[static_cast<std::size_t>(column)]),
                              kButtonTextColor, column_color(column)},
                             &frame);
    }
    auto& squares = BingoCard[slot];
    for (int square = 1; square <= kSquares; ++square) {
      // The centre starts covered, showing "F"; every other square shows "?".
      const bool centre = square == kCentreSquare;
      // The array name carries the slot number, so each slot's squares form their own array,
      // indexed 1 to 25.
      Panel3D& panel = add_panel_element(
          *this, "BingoCard" + std::to_string(slot), square, card_square_rect(square),
          centre ? DesignLook{"F", kCoveredForeColor, kCoveredBackColor}
                 : DesignLook{"?", kButtonTextColor, kUncoveredBackColor},
          &frame);
      panel.set_enabled(false);
      squares[square] = &panel;
    }
    PlayerNumber[frame_index] =
        &add_panel_element(*this, "PlayerNumber", slot - 1, kPlayerNumberRect,
                           {"Player", kButtonTextColor, 0x80C0FF}, &frame);
    Card[frame_index] = &add_panel_element(*this, "Card", slot - 1, kCardRect,
                                           {"Card", 0x000000, 0xFF00FF}, &frame);
  }
}

void BoardForm::build_preview() {
  Combinations = &place(add<Frame3D>("Combinations"), kCombinationsRect);
  Combinations->set_font(kBoardControlFont);
  for (int square = 1; square <= kSquares; ++square) {
    Panel3D& panel =
        add_panel_element(*this, "BingoCombinations", square, preview_square_rect(square),
                          {"", kButtonTextColor, 0xFFFFC0}, Combinations);
    // The centre preview square reads "FREE" in regular weight.
    if (square == kCentreSquare) {
      panel.set_caption("FREE");
      panel.set_font_bold(false);
    }
    panel.set_enabled(false);
    BingoCombinations[square] = &panel;
  }
  PossibleCombinations =
      &add_panel(*this, "PossibleCombinations", kPossibleCombinationsRect,
                 {"Possible Bingo Combinations", 0x000000, 0xFF00FF}, Combinations);
  PossibleCombinations->set_enabled(false);
}

void BoardForm::build_lists() {
  // Made after the display slots so that an open list lies over them.
  NumberofCards = &place(add<ListBox>("NumberofCards"), kNumberofCardsRect);
  NumberofPlayers = &place(add<ListBox>("NumberofPlayers"), kNumberofPlayersRect);
  for (ListBox* list : {NumberofCards, NumberofPlayers}) {
    list->set_font(kListFont);
    list->set_visible(false);
  }
}

void BoardForm::build_end_panels() {
  ReturnMain = &add_panel(*this, "ReturnMain", kReturnMainRect,
                          {"Return to Main Menu", 0xFFFFFF, 0x0000C0, kReturnMainFont});
  TotalNumbersCalledEnd =
      &add_panel(*this, "TotalNumbersCalledEnd", kTotalNumbersCalledEndRect,
                 {"Total Numbers Called:", kButtonTextColor, 0x00FFFF, kTotalsFont});
  LastNumberCalled = &add_panel(*this, "LastNumberCalled", kLastNumberCalledRect,
                                {"Last Number Called:", kButtonTextColor, 0x80FF80, kTotalsFont});
  for (Panel3D* panel : {ReturnMain, TotalNumbersCalledEnd, LastNumberCalled}) {
    panel->set_visible(false);
  }
}

// `equip_board`'s preview part takes over the tick of `Timer1`.
void BoardForm::build_timers() {
  Timer1 = &add_timer("Timer1", 1014, true);
  Timer2 = &add_timer("Timer2", 123, true);
  Timer3 = &add_timer("Timer3", 3, false);
  Timer5 = &add_timer("Timer5", 50, false);
}

TextBox* BoardForm::status_line(int line) const {
  switch (line) {
    case 2:
      return Text2;
    case 3:
      return Text3;
    case 4:
      return Text4;
    case 5:
      return Text5;
    default:
      return nullptr;
  }
}

// A line without a box changes nothing.
void BoardForm::set_status_text(int line, std::string_view text) {
  if (TextBox* box = status_line(line)) box->set_text(std::string(text));
}

void BoardForm::set_square_colors(int slot, int square, Color fore, Color back) {
  // Outside slots 1 to 10 and squares 1 to 25 nothing changes; slot 11, for example, is ignored.
  if (slot < 1 || slot > 10 || square < 1 || square > 25) return;
  Panel3D* panel = BingoCard[slot][square];
  panel->set_fore_color(fore);
  panel->set_back_color(back);
}

// Squares outside 1 to 25 are ignored.
void BoardForm::set_preview_square_back_color(int square, Color back) {
  if (square < 1 || square > 25) return;
  BingoCombinations[square]->set_back_color(back);
}

}  // namespace callora
