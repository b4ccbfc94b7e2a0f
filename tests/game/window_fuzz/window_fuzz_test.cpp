// A bounded fuzz run of the whole program in real (offscreen) windows: the Qt backend and the
// event loop with the menu and a game's board, and random window-system events at random places
// over every open window (presses, releases, double clicks, wheel turns, keys, closes, resizes),
// some of them arriving in bursts while a pause of the program blocks, with the timers ticking in
// between. Under the sanitizers nothing may crash or touch a form that is gone, and the board's
// invariants hold after every step.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/app/callora_program.h"
#include "game/state/game_table.h"
#include "platform/loop/clock.h"
#include "platform/qt/design_scale.h"
#include "platform/qt/list_geometry.h"
#include "platform/qt/qt_backend.h"
#include "platform/random/generator.h"
#include "platform/sound/recording_sound_player.h"
#include "tests/support/board_invariants.h"
#include "tests/support/game_test_name.h"

namespace callora {
namespace {

using platform::qt::FormWindow;

constexpr int kSteps = 70;

// A clock whose pauses end at once, but not before the operator's events that arrive meanwhile
// are queued in Qt's queue, as they are while a real pause blocks the thread.
class BurstClock : public platform::loop::Clock {
 public:
  std::int64_t now_ms() const override { return now_ms_; }
  void sleep_ms(std::int64_t ms) override {
    if (during_pause) during_pause();
    advance(ms);
  }
  void advance(std::int64_t ms) {
    if (ms > 0) now_ms_ += ms;
  }

  std::function<void()> during_pause;

 private:
  std::int64_t now_ms_ = 0;
};

enum class Action {
  kPress,
  kRelease,
  kClick,
  kDoubleClick,
  kWheel,
  kKey,
  kClose,
  kResize,
  kTime,
  kSetUp
};

class WindowFuzz : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    program.Start();
    backend = std::make_unique<platform::qt::QtBackend>(program.loop());
    backend->pump();
    clock.during_pause = [this] { queue_burst(); };
    // The game's panel on the menu, clicked as the operator does.
    post_mouse(*backend->window_of(program.menu()), *program.menu().game_panel(GetParam()),
               Action::kClick);
    settle();
  }

  void TearDown() override { clock.during_pause = nullptr; }

  std::size_t pick(std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(choices);
  }

  // The windows of the forms that are open now.
  std::vector<FormWindow*> open_windows() const {
    std::vector<FormWindow*> windows;
    for (platform::forms::Form* form : program_forms()) {
      if (FormWindow* window = backend->window_of(*form)) windows.push_back(window);
    }
    return windows;
  }
  std::vector<platform::forms::Form*> program_forms() const {
    return const_cast<CalloraProgram&>(program).loop().forms();
  }

  // A place on the window's canvas: the middle of one of its form's controls most of the time
  // (the drawn number's panel or the draw button often, so games go on to their wins), else
  // anywhere.
  QPointF place_on(FormWindow& window) {
    QWidget& canvas = *window.centralWidget();
    platform::forms::Form* form = window.form();
    if (form == nullptr || pick(10) < 3) {
      return QPointF(static_cast<double>(pick(static_cast<std::size_t>(canvas.width()) + 1)),
                     static_cast<double>(pick(static_cast<std::size_t>(canvas.height()) + 1)));
    }
    const platform::forms::Control* target = form->controls()[pick(form->controls().size())].get();
    if (BoardForm* board = program.boards().board(); board == form && pick(3) == 0) {
      target = board->CompGenNo;
      for (int number = 1; number <= 75; ++number) {
        const auto* panel = board->BingoNumbers[number];
        if (panel->visible() && panel->enabled()) target = panel;
      }
    }
    const platform::qt::DesignScale scale(form->design_width(), form->design_height(),
                                          canvas.width(), canvas.height());
    const platform::forms::Bounds bounds = target->bounds_on_form();
    return QPointF(scale.to_pixels(bounds.left + bounds.width / 2),
                   scale.to_pixels(bounds.top + bounds.height / 2));
  }

  void post_mouse_at(QWidget& canvas, QPointF at, QEvent::Type type, Qt::MouseButtons held) {
    QCoreApplication::postEvent(&canvas, new QMouseEvent(type, at, canvas.mapToGlobal(at),
                                                         Qt::LeftButton, held, Qt::NoModifier));
  }

  // Queues one event of the window system for the window, as it would arrive from the screen.
  void post_event(FormWindow& window, Action action) {
    QWidget& canvas = *window.centralWidget();
    const QPointF at = place_on(window);
    switch (action) {
      case Action::kPress:
        post_mouse_at(canvas, at, QEvent::MouseButtonPress, Qt::LeftButton);
        break;
      case Action::kRelease:
        post_mouse_at(canvas, at, QEvent::MouseButtonRelease, Qt::NoButton);
        break;
      case Action::kClick:
        post_mouse_at(canvas, at, QEvent::MouseButtonPress, Qt::LeftButton);
        post_mouse_at(canvas, at, QEvent::MouseButtonRelease, Qt::NoButton);
        break;
      case Action::kDoubleClick:
        post_mouse_at(canvas, at, QEvent::MouseButtonPress, Qt::LeftButton);
        post_mouse_at(canvas, at, QEvent::MouseButtonRelease, Qt::NoButton);
        post_mouse_at(canvas, at, QEvent::MouseButtonDblClick, Qt::LeftButton);
        post_mouse_at(canvas, at, QEvent::MouseButtonRelease, Qt::NoButton);
        break;
      case Action::kWheel: {
        const int notches = static_cast<int>(pick(7)) - 3;
        QCoreApplication::postEvent(
            &canvas, new QWheelEvent(at, canvas.mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
        break;
      }
      case Action::kKey: {
        static constexpr Qt::Key kKeys[] = {Qt::Key_Up,       Qt::Key_Down, Qt::Key_PageUp,
                                            Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End,
                                            Qt::Key_Return,   Qt::Key_Space};
        QCoreApplication::postEvent(
            &canvas,
            new QKeyEvent(QEvent::KeyPress, kKeys[pick(std::size(kKeys))], Qt::NoModifier));
        break;
      }
      case Action::kClose:
        QCoreApplication::postEvent(&window, new QCloseEvent());
        break;
      case Action::kResize:
        window.resize(200 + static_cast<int>(pick(1400)), 150 + static_cast<int>(pick(850)));
        break;
      case Action::kTime:
      case Action::kSetUp:
        break;
    }
  }

  void post_mouse(FormWindow& window, const platform::forms::Control& control, Action action) {
    QWidget& canvas = *window.centralWidget();
    const platform::forms::Form& form = control.form();
    const platform::qt::DesignScale scale(form.design_width(), form.design_height(), canvas.width(),
                                          canvas.height());
    const platform::forms::Bounds bounds = control.bounds_on_form();
    const QPointF at(scale.to_pixels(bounds.left + bounds.width / 2),
                     scale.to_pixels(bounds.top + bounds.height / 2));
    if (action == Action::kClick)
      post_mouse_at(canvas, at, QEvent::MouseButtonPress, Qt::LeftButton);
    post_mouse_at(canvas, at, QEvent::MouseButtonRelease, Qt::NoButton);
  }

  // A click at a place of the form in twips, delivered at once, then the loop runs.
  void click_at(FormWindow& window, int x, int y) {
    QWidget& canvas = *window.centralWidget();
    const platform::forms::Form& form = *window.form();
    const platform::qt::DesignScale scale(form.design_width(), form.design_height(), canvas.width(),
                                          canvas.height());
    const QPointF at(scale.to_pixels(x), scale.to_pixels(y));
    post_mouse_at(canvas, at, QEvent::MouseButtonPress, Qt::LeftButton);
    post_mouse_at(canvas, at, QEvent::MouseButtonRelease, Qt::NoButton);
    settle();
  }
  void click_on(const platform::forms::Control& control) {
    FormWindow* window = backend->window_of(control.form());
    if (window == nullptr) return;
    const platform::forms::Bounds bounds = control.bounds_on_form();
    click_at(*window, bounds.left + bounds.width / 2, bounds.top + bounds.height / 2);
  }
  void click_entry(const platform::forms::ListBox& list, int entry) {
    FormWindow* window = backend->window_of(list.form());
    if (window == nullptr || !list.shown()) return;
    const platform::forms::Bounds bounds = list.bounds_on_form();
    const platform::qt::ListGeometry geometry(list);
    const int row = std::min(entry - list.top_index(), geometry.visible_rows() - 1);
    click_at(*window, bounds.left + platform::qt::ListGeometry::kBorderTwips + 60,
             bounds.top + platform::qt::ListGeometry::kBorderTwips + row * geometry.row_height() +
                 geometry.row_height() / 2);
  }

  // The operator's choice of cards and players, click by click on the board's window, so that
  // games get to their calls and wins.
  void set_up_board() {
    BoardForm* board = program.boards().board();
    if (board == nullptr) return;
    click_on(*board->NumberCards);
    if (program.boards().board() != board) return;
    click_entry(*board->NumberofCards, static_cast<int>(pick(3)));
    if (program.boards().board() != board) return;
    click_on(*board->NumberPlayers[1]);
    if (program.boards().board() != board) return;
    click_entry(*board->NumberofPlayers, static_cast<int>(pick(4)));
  }

  // While a pause blocks: a few clicks, double clicks and closes pile up for any open window.
  void queue_burst() {
    const std::vector<FormWindow*> windows = open_windows();
    if (windows.empty()) return;
    const std::size_t count = 1 + pick(4);
    for (std::size_t i = 0; i < count; ++i) {
      static constexpr Action kBurst[] = {Action::kClick,   Action::kClick, Action::kDoubleClick,
                                          Action::kRelease, Action::kWheel, Action::kKey};
      Action action = kBurst[pick(std::size(kBurst))];
      if (pick(100) == 0) action = Action::kClose;
      post_event(*windows[pick(windows.size())], action);
      ++burst_events;
    }
  }

  // Lets Qt deliver what is queued (input, repaints, deferred deletions) and the loop run.
  void settle() {
    for (int round = 0; round < 3; ++round) {
      QCoreApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      backend->pump();
    }
  }

  void Step() {
    const std::vector<FormWindow*> windows = open_windows();
    if (windows.empty()) return;
    static constexpr Action kActions[] = {Action::kPress, Action::kRelease, Action::kRelease,
                                          Action::kClick, Action::kClick,   Action::kDoubleClick,
                                          Action::kWheel, Action::kKey,     Action::kResize,
                                          Action::kTime,  Action::kTime,    Action::kTime};
    Action action = kActions[pick(std::size(kActions))];
    if (pick(300) == 0) action = Action::kClose;
    if (pick(40) == 0) action = Action::kSetUp;
    if (action == Action::kTime) {
      clock.advance(static_cast<std::int64_t>(pick(400)));
    } else if (action == Action::kSetUp) {
      set_up_board();
    } else {
      post_event(*windows[pick(windows.size())], action);
      ++events;
    }
    settle();
  }

  BurstClock clock;
  platform::sound::RecordingSoundPlayer sound{clock};
  platform::random::Generator random{0x5EED + std::hash<std::string>{}(GetParam())};
  CalloraProgram program{clock, sound, random};
  std::unique_ptr<platform::qt::QtBackend> backend;  // goes before the program's loop
  std::mt19937_64 choices{std::hash<std::string>{}(GetParam())};
  int events = 0;
  int burst_events = 0;
};

TEST_P(WindowFuzz, RandomEventsOverEveryWindowKeepTheProgramSound) {
  ASSERT_NE(program.boards().board(), nullptr);
  int boards_seen = 0;
  int most_called = 0;
  BoardForm* last_board = nullptr;
  int step = 0;
  for (; step < kSteps && !open_windows().empty(); ++step) {
    Step();
    ASSERT_NO_FATAL_FAILURE(callora::testing::CheckBoardInvariants(program)) << "step " << step;
    if (program.boards().board() != last_board) {
      last_board = program.boards().board();
      if (last_board != nullptr) ++boards_seen;
    }
    if (last_board != nullptr) {
      most_called = std::max<int>(most_called, program.board_state().NumbersCalledCount);
    }
  }
  RecordProperty("steps", step);
  RecordProperty("boards", boards_seen);
  RecordProperty("most_numbers_called", most_called);
  RecordProperty("events", events);
  RecordProperty("burst_events", burst_events);
  EXPECT_EQ(program.loop().handler_failures(), 0);
}

std::vector<std::string> every_game_key() {
  std::vector<std::string> keys;
  for (const GameRow& game : kGameTable) keys.emplace_back(game.key);
  return keys;
}

INSTANTIATE_TEST_SUITE_P(EveryGame, WindowFuzz, ::testing::ValuesIn(every_game_key()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return callora::testing::GameTestName(info.param);
                         });

}  // namespace
}  // namespace callora
