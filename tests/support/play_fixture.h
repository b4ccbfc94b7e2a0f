#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/board/board_form.h"
#include "game/menu/board_windows.h"
#include "game/play/board_play.h"
#include "game/sounds/sound_object.h"
#include "game/state/board_state.h"
#include "game/state/program_state.h"
#include "platform/loop/event_loop.h"
#include "platform/loop/manual_clock.h"
#include "platform/random/random_source.h"
#include "platform/sound/recording_sound_player.h"

namespace callora::play_testing {

// The value r that makes floor(range * r) + base give `integer`.
inline double value_giving(int integer, int range, int base) {
  return (static_cast<double>(integer - base) + 0.5) / static_cast<double>(range);
}

// A generator for tests: the values pushed in front come first; after them it runs through
// a fixed cycle, by default the fifteen values that give the offsets 0 to 14 of a card column
// in turn, so five draws in a row never repeat one another. Records every reseed.
class TestRandom : public platform::random::RandomSource {
 public:
  TestRandom() {
    for (int offset = 0; offset < 15; ++offset) cycle_.push_back(value_giving(offset, 15, 0));
  }

  double next() override {
    ++draws_;
    if (!front_.empty()) {
      const double value = front_.front();
      front_.pop_front();
      return value;
    }
    const double value = cycle_[position_ % cycle_.size()];
    ++position_;
    return value;
  }
  void reseed(double value) override { reseeds_.push_back(value); }
  void reseed_from_clock() override { ++clock_reseeds_; }

  void push(std::vector<double> values) {
    front_.insert(front_.end(), values.begin(), values.end());
  }
  std::size_t draws() const { return draws_; }
  const std::vector<double>& reseeds() const { return reseeds_; }
  int clock_reseeds() const { return clock_reseeds_; }

 private:
  std::vector<double> cycle_;
  std::deque<double> front_;
  std::size_t position_ = 0;
  std::size_t draws_ = 0;
  std::vector<double> reseeds_;
  int clock_reseeds_ = 0;
};

// A recording sound player that also tells a test the moment a clip is asked for, so the test
// can look at the board as it stands when a cue sounds.
class WatchedSoundPlayer : public platform::sound::RecordingSoundPlayer {
 public:
  using RecordingSoundPlayer::RecordingSoundPlayer;

  void play(std::string_view name) noexcept override {
    if (on_play) on_play(name);
    RecordingSoundPlayer::play(name);
  }

  std::function<void(std::string_view)> on_play;
};

// A board with the game's steps attached, without a display: a virtual clock, a loop on it, a
// recording sound player with the embedded clips and the generator `Random`.
template <class Random>
struct BasicPlayFixture {
  BasicPlayFixture() {
    register_embedded_clips(sound);
    boards.add_equipper([this](BoardForm& board) {
      auto part = std::make_unique<BoardPlay>(board);
      play = part.get();
      board.attach(std::move(part));
    });
  }

  BoardForm& open(GameId game) { return open(std::string(game_row(game).key)); }
  // A key as the menu records it; tests of keys that name no game use this one.
  BoardForm& open(const std::string& key) {
    program.GameKey = key;
    boards.show_board();
    return *boards.board();
  }
  BoardForm& board() { return *boards.board(); }

  void click(platform::forms::Control& control) {
    loop.post_click(control);
    loop.run_until_idle();
  }
  void choose(platform::forms::ListBox& list, int entry) {
    loop.post_list_click(list, entry);
    loop.run_until_idle();
  }
  // Lets the card generator tick until it stops; returns the number of its ticks.
  int generate() {
    BoardForm& form = board();
    int ticks = 0;
    auto deal = form.Timer3->on_tick;
    form.Timer3->on_tick = [&ticks, deal] {
      ++ticks;
      deal();
    };
    for (int guard = 0; guard < 2000 && form.Timer3->enabled(); ++guard) loop.run_for(15);
    form.Timer3->on_tick = deal;
    return ticks;
  }
  // Opens the board for `key` and goes through the choice of cards and players (list entries)
  // and the whole generation.
  BoardForm& deal(GameId game, int cards_entry, int players_entry) {
    return deal(std::string(game_row(game).key), cards_entry, players_entry);
  }
  BoardForm& deal(const std::string& key, int cards_entry, int players_entry) {
    BoardForm& form = open(key);
    click(*form.NumberCards);
    choose(*form.NumberofCards, cards_entry);
    click(*form.NumberPlayers[1]);
    choose(*form.NumberofPlayers, players_entry);
    generate();
    return form;
  }
  // One computer draw and the call of the number drawn; returns that number.
  int draw_and_call() {
    click(*board().CompGenNo);
    const int number = state.ComputerNumber;
    click(*board().BingoNumbers[number]);
    return number;
  }
  // The names of every clip the board asked to play, in order (those ignored included).
  std::vector<std::string> sounds_asked() const {
    std::vector<std::string> names;
    for (const auto& request : sound.requests()) names.push_back(request.name);
    return names;
  }

  platform::loop::ManualClock clock;
  WatchedSoundPlayer sound{clock};
  Random random;
  ProgramState program;
  BoardState state;
  platform::loop::EventLoop loop{clock};  // destroys the windows before the state goes
  BoardWindows boards{{program, state, loop, sound, random}};
  BoardPlay* play = nullptr;
};

// The tests' board: its generator runs through values the test chooses.
using PlayFixture = BasicPlayFixture<TestRandom>;

}  // namespace callora::play_testing
