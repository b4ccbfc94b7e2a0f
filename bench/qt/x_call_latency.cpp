// How long a call takes to reach a real X server's screen: the game runs in its real window on
// the X display of $DISPLAY (a desktop with a window manager), a board of "BlackoutBingo" at
// 25,088 cards. For each call the computer draws a number, the window is left to go quiet, then
// the mouse is pressed and released on the drawn number's panel through the XTEST extension, and
// the DAMAGE extension reports every drawing the server does on the window. A call's time runs
// from the release request to the last drawing report of the burst that follows (nothing drawn
// for `--quiet-ms` after it): the X server has the pixels by then.
//
// The program's own pauses pass at once and its timers do not run (it runs on a manual clock), so
// what is measured is the work of the call and of getting its pixels to the server, not the
// game's deliberate waits; with no blinking, nothing but the call draws on the window meanwhile.
// Once a board is won the menu opens a new one and the calls go on there.
//
// Prints each call's time and drawn pixels, their medians, and the process's resident memory
// after the last call.
//   callora_x_call_latency [--calls N] [--quiet-ms Q] [--sound] [--gap-ms G]
// (--sound: the clips play through the audio output, as in the program; --gap-ms: the release
// comes at least G ms of real time after the draw, as an operator spaces the clicks, so that the
// audio output rests in between as it does in use: with --sound, how many releases found it
// resting is printed too.)
#include <poll.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QApplication>
#include <QMetaObject>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/app/callora_program.h"
#include "game/board/board_form.h"
#include "platform/loop/manual_clock.h"
#include "platform/qt/application.h"
#include "platform/qt/design_scale.h"
#include "platform/qt/form_canvas.h"
#include "platform/qt/qt_backend.h"
#include "platform/random/generator.h"
#include "platform/sdl/sdl_sound_player.h"
#include "platform/sound/recording_sound_player.h"

namespace callora {

using Clock = std::chrono::steady_clock;

constexpr int kLastCardsEntry = 249;  // "25000"
constexpr int kPlayersFor25088 = 97;  // 98 players raise 25,000 cards to 25,088

// The game on the manual clock in its real windows; everything here runs on Qt's thread.
class Game {
 public:
  // With `real_sound` the clips play through the audio output (as in the program), else they are
  // only recorded.
  explicit Game(bool real_sound)
      : sound_(real_sound ? std::unique_ptr<platform::sound::SoundPlayer>(
                                std::make_unique<platform::sdl::SdlSoundPlayer>())
                          : std::make_unique<platform::sound::RecordingSoundPlayer>(clock_)) {
    program_.Start();
    backend_.pump();
  }

  // Opens a new board of "BlackoutBingo" at 25,088 cards and deals it.
  void open_board() {
    auto& loop = program_.loop();
    loop.post_click(*program_.menu().game_panel("BlackoutBingo"));
    settle();
    BoardForm& board = this->board();
    loop.post_click(*board.NumberCards);
    settle();
    loop.post_list_click(*board.NumberofCards, kLastCardsEntry);
    settle();
    loop.post_click(*board.NumberPlayers[1]);
    settle();
    loop.post_list_click(*board.NumberofPlayers, kPlayersFor25088);
    settle();
    while (board.Timer3->enabled()) {
      clock_.advance(15);
      backend_.pump();
      QCoreApplication::processEvents();
    }
    settle();
  }

  // Has the computer draw a number, on a new board when this one is won; returns the screen
  // point of the drawn number's panel.
  QPoint draw() {
    if (program_.boards().board() == nullptr || program_.board_state().WinnerCount > 0) {
      open_board();
    }
    BoardForm& board = this->board();
    program_.loop().post_click(*board.CompGenNo);
    settle();
    QWidget& canvas = *backend_.window_of(board)->centralWidget();
    const platform::forms::Bounds bounds =
        board.BingoNumbers[program_.board_state().ComputerNumber]->bounds_on_form();
    const platform::qt::DesignScale scale(board.design_width(), board.design_height(),
                                          canvas.width(), canvas.height());
    const QPoint at(scale.to_pixels(bounds.left + bounds.width / 2),
                    scale.to_pixels(bounds.top + bounds.height / 2));
    return canvas.mapToGlobal(at);
  }

  // The X window of the board's window.
  xcb_window_t window() { return static_cast<xcb_window_t>(backend_.window_of(board())->winId()); }

  // What the windows keep (the board's, then the menu's): their panels' pictures and their
  // laid-out texts; and how many windows there are.
  std::string caches() {
    std::string kept;
    for (const platform::forms::Form* form :
         {static_cast<platform::forms::Form*>(&board()),
          static_cast<platform::forms::Form*>(&program_.menu())}) {
      const auto& canvas =
          static_cast<const platform::qt::FormCanvas&>(*backend_.window_of(*form)->centralWidget());
      kept += form->name() + ": pictures " + std::to_string(canvas.panel_images().size()) + " (" +
              std::to_string(canvas.panel_images().bytes() >> 10) + " KiB), texts " +
              std::to_string(canvas.text_layouts().size()) + "; ";
    }
    return kept + "windows " + std::to_string(QApplication::topLevelWidgets().size());
  }

  std::int64_t calls_on_board() { return program_.board_state().NumbersCalledCount; }

  // Whether the clips play through an audio output that rests now.
  bool sound_rests() {
    const auto* real = dynamic_cast<const platform::sdl::SdlSoundPlayer*>(sound_.get());
    return real != nullptr && real->resting();
  }

  void settle() {
    for (int round = 0; round < 3; ++round) {
      QCoreApplication::processEvents();
      backend_.pump();
    }
  }

 private:
  BoardForm& board() { return *program_.boards().board(); }

  platform::loop::ManualClock clock_;
  std::unique_ptr<platform::sound::SoundPlayer> sound_;
  platform::random::Generator random_{0xBEEF};
  CalloraProgram program_{clock_, *sound_, random_};
  platform::qt::QtBackend backend_{program_.loop()};
};

// Runs `work` on Qt's thread and waits for it.
void on_qt_thread(const std::function<void()>& work) {
  QMetaObject::invokeMethod(qApp, work, Qt::BlockingQueuedConnection);
}

// The measuring side: its own connection to the X server, for XTEST input and DAMAGE reports.
class XProbe {
 public:
  XProbe() {
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_) != 0) fail("cannot connect to the X server");
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(connection_, &xcb_test_id);
    if (damage == nullptr || damage->present == 0) fail("the X server has no DAMAGE extension");
    if (xtest == nullptr || xtest->present == 0) fail("the X server has no XTEST extension");
    damage_notify_ = static_cast<std::uint8_t>(damage->first_event + XCB_DAMAGE_NOTIFY);
    std::free(xcb_damage_query_version_reply(connection_,
                                             xcb_damage_query_version(connection_, 1, 1), nullptr));
  }
  ~XProbe() { xcb_disconnect(connection_); }

  // The pixels of the drawing reports since the last release, a pixel drawn twice counted twice.
  std::int64_t drawn_pixels() const { return drawn_pixels_; }

  void watch(xcb_window_t window) {
    if (damage_ != 0) xcb_damage_destroy(connection_, damage_);
    damage_ = xcb_generate_id(connection_);
    xcb_damage_create(connection_, damage_, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    sync();
  }

  // Waits until nothing was drawn on the window for `quiet`.
  void wait_quiet(std::chrono::milliseconds quiet) {
    while (next_damage(quiet)) {
    }
  }

  void move_and_press(QPoint at) {
    xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_,
                        static_cast<std::int16_t>(at.x()), static_cast<std::int16_t>(at.y()), 0);
    xcb_test_fake_input(connection_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    sync();
  }

  // Releases the button and returns the time from the release request to the last drawing of
  // the burst it causes, in milliseconds (negative when nothing was drawn within a second).
  // `drawn_pixels()` then tells how many pixels that burst drew.
  double release_and_time(std::chrono::milliseconds quiet) {
    drawn_pixels_ = 0;
    const Clock::time_point start = Clock::now();
    xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection_);
    if (!next_damage(std::chrono::milliseconds(1000))) return -1;
    Clock::time_point last = Clock::now();
    while (next_damage(quiet)) last = Clock::now();
    return std::chrono::duration<double, std::milli>(last - start).count();
  }

 private:
  [[noreturn]] static void fail(const char* why) {
    std::fprintf(stderr, "%s\n", why);
    std::exit(2);
  }

  // A round trip: every request sent before has been handled by the server.
  void sync() {
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  }

  // Whether a drawing report arrived within `wait`; other events are dropped.
  bool next_damage(std::chrono::milliseconds wait) {
    const Clock::time_point until = Clock::now() + wait;
    for (;;) {
      while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        const bool damage = (event->response_type & 0x7F) == damage_notify_;
        if (damage) {
          const auto& area = reinterpret_cast<const xcb_damage_notify_event_t*>(event)->area;
          drawn_pixels_ += std::int64_t{area.width} * area.height;
        }
        std::free(event);
        if (damage) return true;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
      if (left <= 0) return false;
      pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
      poll(&fd, 1, static_cast<int>(left));
    }
  }

  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = 0;
  xcb_damage_damage_t damage_ = 0;
  std::uint8_t damage_notify_ = 0;
  std::int64_t drawn_pixels_ = 0;
};

// The process's resident memory in MB: all of it, and its anonymous, file and shared parts.
std::string resident_mb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  std::string parts;
  for (const char* field : {"VmRSS:", "RssAnon:", "RssFile:", "RssShmem:"}) {
    status.clear();
    status.seekg(0);
    while (std::getline(status, line)) {
      if (line.rfind(field, 0) != 0) continue;
      char part[64];
      std::snprintf(part, sizeof part, "%s%s %.1f", parts.empty() ? "" : " ", field,
                    std::atof(line.c_str() + std::strlen(field)) / 1024.0);
      parts += part;
    }
  }
  return parts;
}

struct Options {
  int calls = 20;
  int quiet_ms = 40;
  bool real_sound = false;
  int gap_ms = 0;
};

void measure(Game& game, const Options& options) {
  XProbe probe;
  const std::chrono::milliseconds quiet(options.quiet_ms);
  std::vector<double> times;
  std::vector<std::int64_t> pixels;
  int rested = 0;
  xcb_window_t watched = 0;
  for (int call = 0; call < options.calls; ++call) {
    QPoint at;
    xcb_window_t window = 0;
    on_qt_thread([&] {
      at = game.draw();
      window = game.window();
    });
    const Clock::time_point drawn = Clock::now();
    if (window != watched) {
      probe.watch(window);
      watched = window;
    }
    probe.wait_quiet(quiet);
    probe.move_and_press(at);
    probe.wait_quiet(quiet);
    std::this_thread::sleep_until(drawn + std::chrono::milliseconds(options.gap_ms));
    bool rests = false;
    on_qt_thread([&] { rests = game.sound_rests(); });
    rested += rests ? 1 : 0;
    const double ms = probe.release_and_time(quiet);
    times.push_back(ms);
    pixels.push_back(probe.drawn_pixels());
    std::printf("call %d: %.3f ms, %lld pixels\n", call + 1, ms,
                static_cast<long long>(probe.drawn_pixels()));
    std::fflush(stdout);
  }
  std::vector<double> sorted = times;
  std::sort(sorted.begin(), sorted.end());
  std::printf("median_ms %.3f\n", sorted[sorted.size() / 2]);
  std::sort(pixels.begin(), pixels.end());
  std::printf("drawn_pixels median %lld (%lld to %lld)\n",
              static_cast<long long>(pixels[pixels.size() / 2]),
              static_cast<long long>(pixels.front()), static_cast<long long>(pixels.back()));
  if (options.real_sound) std::printf("output_rested_before %d of %d\n", rested, options.calls);
  std::string rss;
  std::string caches;
  on_qt_thread([&] {
    rss = resident_mb();
    caches = game.caches();
  });
  std::printf("resident_mb %s\n", rss.c_str());
  std::printf("board_caches %s\n", caches.c_str());
}

}  // namespace callora

int main(int argc, char** argv) {
  callora::Options options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--sound") == 0) options.real_sound = true;
  }
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--calls") == 0) options.calls = std::max(1, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--gap-ms") == 0) options.gap_ms = std::max(0, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--quiet-ms") == 0) {
      options.quiet_ms = std::max(1, std::atoi(argv[i + 1]));
    }
  }
  qputenv("QT_QPA_PLATFORM", "xcb");
  platform::qt::Application application(argc, argv, "callora_x_call_latency");
  callora::Game game(options.real_sound);
  std::thread measuring([&] {
    callora::on_qt_thread([&] { game.open_board(); });
    callora::measure(game, options);
    QMetaObject::invokeMethod(
        qApp, [] { QApplication::exit(0); }, Qt::QueuedConnection);
  });
  const int code = QApplication::exec();
  measuring.join();
  return code;
}
