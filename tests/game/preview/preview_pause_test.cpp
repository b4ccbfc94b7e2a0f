#include <gtest/gtest.h>

#include "platform/forms/form.h"
#include "platform/forms/timer.h"
#include "platform/loop/event_loop.h"
#include "platform/loop/manual_clock.h"
#include "tests/game/preview/preview_board.h"
#include "tests/support/square_list.h"

namespace callora {
namespace {

using callora::testing::PreviewBoard;
using callora::testing::squares;
using platform::forms::Form;
using platform::forms::Timer;
using platform::loop::EventLoop;
using platform::loop::ManualClock;

constexpr int kPreviewIntervalMs = 1014;
constexpr int kGenerationTicks = 10;

// A board window with the preview timer `Timer1` and a card generator `Timer3` that, like the
// real one, switches the preview off at each of its ticks and on again after its last batch.
class PreviewPauseTest : public ::testing::Test {
 protected:
  PreviewPauseTest() {
    preview_timer_.on_tick = [this] { board_.Tick(); };
    generator_.on_tick = [this] {
      preview_timer_.set_enabled(false);
      if (++batches_ == kGenerationTicks) {
        generator_.set_enabled(false);
        preview_timer_.set_enabled(true);
      }
    };
    window_.load();
  }

  ManualClock clock_;
  EventLoop loop_{clock_};
  Form& window_ = loop_.open<Form>("form2");
  Timer& preview_timer_ = window_.add_timer("Timer1", kPreviewIntervalMs, true);
  Timer& generator_ = window_.add_timer("Timer3", 3, false);
  PreviewBoard board_{"SingleBingo"};
  int batches_ = 0;
};

TEST_F(PreviewPauseTest, FirstTickComesOneIntervalAfterTheBoardOpens) {
  loop_.run_for(kPreviewIntervalMs - 1);
  EXPECT_EQ(board_.ticks(), 0);
  EXPECT_TRUE(board_.surface().writes().empty());
  EXPECT_EQ(board_.surface().squares_in(kPreviewIdleColor), kAllSquares);
  loop_.run_for(1);
  EXPECT_EQ(board_.ticks(), 1);
  EXPECT_EQ(board_.surface().squares_in(kPreviewOffColor), kAllSquares);
  loop_.run_for(kPreviewIntervalMs);
  EXPECT_EQ(board_.surface().lit(), squares({1, 2, 3, 4, 5}));
}

TEST_F(PreviewPauseTest, GenerationHoldsThePreviewAndItResumesAtTheNextStep) {
  loop_.run_for(2 * kPreviewIntervalMs + 500);
  ASSERT_EQ(board_.ticks(), 2);
  ASSERT_EQ(board_.surface().lit(), squares({1, 2, 3, 4, 5}));

  generator_.set_enabled(true);
  const std::int64_t generation_started = clock_.now_ms();
  board_.surface().clear_writes();
  // Generation lasts ten ticks of the generator (its 3 ms interval runs at 15 ms); the preview
  // would have ticked during it, and for a full interval after it, but does not.
  loop_.run_for(kGenerationTicks * 15 + kPreviewIntervalMs - 1);
  EXPECT_EQ(batches_, kGenerationTicks);
  EXPECT_FALSE(generator_.enabled());
  EXPECT_TRUE(preview_timer_.enabled());
  EXPECT_EQ(board_.ticks(), 2);
  EXPECT_TRUE(board_.surface().writes().empty());
  EXPECT_EQ(board_.surface().lit(), squares({1, 2, 3, 4, 5}));
  EXPECT_EQ(board_.board().PatternStep, 2);

  loop_.run_for(1);
  EXPECT_EQ(clock_.now_ms() - generation_started, kGenerationTicks * 15 + kPreviewIntervalMs);
  EXPECT_EQ(board_.ticks(), 3);
  EXPECT_EQ(board_.surface().lit(), squares({6, 7, 8, 9, 10}));
}

}  // namespace
}  // namespace callora
