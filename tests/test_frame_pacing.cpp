// test_frame_pacing.cpp -- the main loop's frame pacing on a simulated clock: capped by sleeping, uncapped on request, vsync checked
#include <gtest/gtest.h>

#include <SDL.h>
#include <time.h>
#include <vector>

#include "app/main_loop.h"
#include "support/gl_env.h"

namespace {

const int64_t MS = 1000000;

// The simulated clock: time moves only when a test says a frame took so long,
// or when the pacing sleeps.
int64_t simulated_ns = 0;
std::vector<int64_t> sleeps;   // the times slept until, in order

int64_t simulated_now() { return simulated_ns; }
void simulated_sleep(int64_t when_ns)
{
    sleeps.push_back(when_ns);
    if (when_ns > simulated_ns)
        simulated_ns = when_ns;
}

class FramePacing : public ::testing::Test {
protected:
    PacingClock real = pacing_clock;
    void SetUp() override
    {
        gl_context_open();
        simulated_ns = 1000 * MS;
        sleeps.clear();
        pacing_clock = {simulated_now, simulated_sleep};
    }
    void TearDown() override { pacing_clock = real; }

    // Capped at hz whatever the offscreen driver said about vsync.
    void start_capped(int hz)
    {
        pacing_start(false, hz);
        frame_pacing.mode = PACING_CAPPED;
        frame_pacing.next_ns = simulated_ns;
    }
    // One frame that takes work_ms to draw, then its pacing.
    void frame(int64_t work_ms)
    {
        simulated_ns += work_ms * MS;
        pace_frame();
    }
};

TEST_F(FramePacing, CappedFramesAreDueOneRefreshApartAndTheLoopSleepsUntilThen)
{
    start_capped(100);
    const int64_t start = simulated_ns;
    for (int i = 0; i < 20; i++)
        frame(3);
    ASSERT_EQ(sleeps.size(), 20u) << "every quick frame waits by sleeping";
    for (int i = 0; i < 20; i++)
        EXPECT_EQ(sleeps[i], start + (i + 1) * 10 * MS) << "frame " << i;
    EXPECT_EQ(simulated_ns, start + 200 * MS);
}

TEST_F(FramePacing, ASlowFrameIsNotMadeUpByABurst)
{
    start_capped(100);
    frame(3);
    frame(60);   // a frame that took six periods
    EXPECT_EQ(sleeps.size(), 1u) << "no sleep after a slow frame";
    const int64_t after_slow = simulated_ns;
    for (int i = 0; i < 3; i++)
        frame(1);
    ASSERT_EQ(sleeps.size(), 4u) << "the frames after the slow one are paced again";
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(sleeps[1 + i], after_slow + (i + 1) * 10 * MS) << "frame " << i << " after the slow one";
}

TEST_F(FramePacing, AFrameALittleLateIsCaughtUpWithoutASleep)
{
    start_capped(100);
    const int64_t start = simulated_ns;
    frame(15);   // due at +10, done at +15: less than a period behind
    EXPECT_TRUE(sleeps.empty());
    frame(1);    // due at +20: the next sleep keeps the grid
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_EQ(sleeps[0], start + 20 * MS);
}

TEST_F(FramePacing, NoVsyncLeavesTheLoopUncapped)
{
    pacing_start(true, 60);
    EXPECT_EQ(frame_pacing.mode, PACING_UNCAPPED);
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);
    for (int i = 0; i < 1000; i++)
        frame(0);
    EXPECT_TRUE(sleeps.empty()) << "an uncapped loop slept";
}

TEST_F(FramePacing, AnUnknownRefreshRateIsTakenAs60Hz)
{
    pacing_start(false, 0);
    EXPECT_EQ(frame_pacing.period_ns, 1000000000LL / 60);
    pacing_start(false, 75);
    EXPECT_EQ(frame_pacing.period_ns, 1000000000LL / 75);
}

// Vsync that the driver accepts but does not keep: swaps coming faster than
// three quarters of the refresh over the probe turn the pacing into sleeping;
// swaps that do wait keep vsync.
TEST_F(FramePacing, VsyncThatDoesNotWaitFallsBackToSleeping)
{
    struct Case {
        int64_t spacing_ms;   // between swaps, at 100 Hz
        PacingMode after;
    } cases[] = {{0, PACING_CAPPED}, {7, PACING_CAPPED}, {8, PACING_VSYNC}, {11, PACING_VSYNC}};
    for (const Case &c : cases) {
        pacing_start(false, 100);
        frame_pacing.mode = PACING_VSYNC;
        sleeps.clear();
        for (int i = 0; i <= PACING_PROBE_FRAMES; i++)   // the probe's first frame, then PACING_PROBE_FRAMES more
            frame(c.spacing_ms);
        EXPECT_EQ(frame_pacing.mode, c.after) << "swaps " << c.spacing_ms << " ms apart";
        EXPECT_TRUE(sleeps.empty()) << "the probe itself never sleeps";
        frame(0);
        EXPECT_EQ(sleeps.size(), c.after == PACING_CAPPED ? 1u : 0u) << "swaps " << c.spacing_ms << " ms apart";
    }
}

int64_t cpu_ns()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

TEST_F(FramePacing, TheRealSleepWaitsUntilItsTimeWithoutSpinning)
{
    // The show's own clock and sleep: it returns no earlier than asked (a
    // busy machine may return later; that is not judged) and waits without
    // using the processor.
    int64_t cpu = cpu_ns();
    int64_t until = real.now_ns() + 50 * MS;
    real.sleep_until_ns(until);
    EXPECT_GE(real.now_ns(), until);
    EXPECT_LT(cpu_ns() - cpu, 10 * MS) << "waiting spins instead of sleeping";
}

}  // namespace
