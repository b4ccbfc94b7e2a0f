#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/forms/panel3d.h"
#include "platform/loop/stop_signals.h"
#include "tests/platform/loop/loop_fixture.h"

namespace platform::loop {
namespace {

// Whether the descriptor is readable, waiting at most `timeout_ms` for it (a signal that
// interrupts the wait, as the stop signals do where they land on this thread, is waited past).
bool readable(int fd, int timeout_ms) {
  pollfd watched{fd, POLLIN, 0};
  int ready = 0;
  do {
    ready = ::poll(&watched, 1, timeout_ms);
  } while (ready < 0 && errno == EINTR);
  return ready == 1 && (watched.revents & POLLIN) != 0;
}

// A loop told to quit on the stop signals, with two game panels and a running timer.
class StopSignalsTest : public LoopTest, public ::testing::WithParamInterface<int> {
 protected:
  StopSignalsTest() {
    loop.quit_on(signals);
    first.on_click = [this] { delivered.push_back("first"); };
    second.on_click = [this] { delivered.push_back("second"); };
    timer.on_tick = [this] { delivered.push_back("tick"); };
  }

  StopSignals signals;
  forms::Panel3D& first = form.add<forms::Panel3D>("SingleBingo");
  forms::Panel3D& second = form.add<forms::Panel3D>("DoubleBingo");
  forms::Timer& timer = form.add_timer("Timer1", 100, true);
  std::vector<std::string> delivered;
};

TEST_P(StopSignalsTest, ASignalInAHandlerQuitsTheLoopAndNothingQueuedBehindItIsDelivered) {
  first.on_click = [this] {
    delivered.push_back("first");
    ASSERT_EQ(::raise(GetParam()), 0);
    delivered.push_back("first, after the signal");
  };
  EXPECT_EQ(loop.wake_fd(), signals.wake_fd());
  EXPECT_FALSE(readable(loop.wake_fd(), 0));
  clock.advance(100);  // the timer is due
  loop.post_click(first);
  loop.post_click(second);
  loop.run_until_idle();

  EXPECT_EQ(delivered, (std::vector<std::string>{"first", "first, after the signal"}));
  EXPECT_TRUE(signals.arrived());
  EXPECT_TRUE(loop.quit_requested());
  EXPECT_TRUE(readable(loop.wake_fd(), 0));  // what wakes a backend waiting on its own events
  EXPECT_EQ(loop.queued_input(), 0u);
  // Nothing is delivered any more, however long the loop is run.
  loop.post_click(second);
  loop.run_for(1000);
  EXPECT_EQ(delivered.size(), 2u);
}

TEST_P(StopSignalsTest, ASignalBetweenHandlersDropsWhatWaits) {
  loop.post_click(first);
  ASSERT_EQ(::raise(GetParam()), 0);
  clock.advance(100);
  loop.run_until_idle();
  EXPECT_TRUE(delivered.empty());
  EXPECT_TRUE(loop.quit_requested());
}

INSTANTIATE_TEST_SUITE_P(EachStopSignal, StopSignalsTest,
                         ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                           switch (info.param) {
                             case SIGTERM:
                               return std::string("SIGTERM");
                             case SIGINT:
                               return std::string("SIGINT");
                             default:
                               return std::string("SIGHUP");
                           }
                         });

// A manual clock that receives a stop signal during its first sleep.
class SignalledClock : public ManualClock {
 public:
  void sleep_ms(std::int64_t ms) override {
    if (!signalled_) {
      signalled_ = true;
      ::raise(SIGTERM);
    }
    ManualClock::sleep_ms(ms);
  }

 private:
  bool signalled_ = false;
};

// The program ends when the pause is over: the handler's later pauses no longer wait, and
// nothing queued during the pause is delivered.
TEST(StopSignalsPauseTest, ASignalDuringAPauseEndsTheProgramWhenThePauseIsOver) {
  SignalledClock clock;
  EventLoop loop{clock};
  StopSignals signals;
  loop.quit_on(signals);
  forms::Form& form = loop.open<forms::Form>("frmMenu");
  form.show();
  forms::Panel3D& game = form.add<forms::Panel3D>("SingleBingo");
  forms::Panel3D& other = form.add<forms::Panel3D>("DoubleBingo");
  std::int64_t after_first_pause = -1;
  std::int64_t after_second_pause = -1;
  game.on_click = [&] {
    loop.post_click(other);  // as if the operator clicked during the pause
    loop.pause(2000);
    after_first_pause = clock.now_ms();
    loop.pause(3000);
    after_second_pause = clock.now_ms();
  };
  int others = 0;
  other.on_click = [&] { ++others; };
  loop.post_click(game);
  loop.run_until_idle();

  EXPECT_EQ(after_first_pause, 2000);
  EXPECT_EQ(after_second_pause, 2000);
  EXPECT_EQ(loop.pauses(), (std::vector<PauseRecord>{{0, 2000}}));
  EXPECT_EQ(others, 0);
  EXPECT_TRUE(loop.quit_requested());
}

// A signal sent to the process reaches whichever thread; the descriptor wakes a waiting reader.
TEST(StopSignalsWakeTest, ASignalFromOutsideWakesAReaderOfTheDescriptor) {
  StopSignals signals;
  std::thread sender([] { ::kill(::getpid(), SIGTERM); });
  EXPECT_TRUE(readable(signals.wake_fd(), 10'000));
  sender.join();
  EXPECT_TRUE(signals.arrived());
}

// Ctrl+C followed at once by a SIGTERM (a terminal closing, a service manager): the program ends
// by the first, as the user who pressed Ctrl+C expects (130 in the shell).
TEST(StopSignalsWakeTest, TheFirstOfTwoSignalsIsTheOneKept) {
  StopSignals signals;
  EXPECT_EQ(signals.arrived_signal(), 0);
  ASSERT_EQ(::raise(SIGINT), 0);
  ASSERT_EQ(::raise(SIGTERM), 0);
  ASSERT_EQ(::raise(SIGHUP), 0);
  EXPECT_EQ(signals.arrived_signal(), SIGINT);
}

// The program started under `nohup`: SIGHUP stays ignored, the others are caught.
TEST(StopSignalsWakeTest, AnIgnoredSignalStaysIgnoredAndTheDispositionsFoundArePutBack) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction before {};
  ASSERT_EQ(::sigaction(SIGHUP, &ignore, &before), 0);
  const auto handler_of = [](int signal) {
    struct sigaction action {};
    EXPECT_EQ(::sigaction(signal, nullptr, &action), 0);
    return action.sa_handler;
  };
  {
    StopSignals signals;
    EXPECT_EQ(handler_of(SIGHUP), SIG_IGN);
    EXPECT_NE(handler_of(SIGTERM), SIG_DFL);
    EXPECT_NE(handler_of(SIGINT), SIG_DFL);
    ::raise(SIGHUP);
    EXPECT_FALSE(signals.arrived());
    EXPECT_THROW(StopSignals{}, std::logic_error);
    EXPECT_NE(handler_of(SIGTERM), SIG_DFL);  // the failed second one changed nothing
    ::raise(SIGTERM);
    EXPECT_TRUE(signals.arrived());
  }
  EXPECT_EQ(handler_of(SIGHUP), SIG_IGN);
  EXPECT_EQ(handler_of(SIGTERM), SIG_DFL);
  EXPECT_EQ(handler_of(SIGINT), SIG_DFL);
  ::sigaction(SIGHUP, &before, nullptr);
  // A new object starts with no signal arrived.
  StopSignals again;
  EXPECT_FALSE(again.arrived());
  EXPECT_FALSE(readable(again.wake_fd(), 0));
}

}  // namespace
}  // namespace platform::loop
