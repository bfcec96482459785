// test_frame_pacing.cpp -- the main loop's frame pacing: capped by sleeping, uncapped on request, vsync checked
#include <gtest/gtest.h>

#include <SDL.h>
#include <time.h>

#include "app/main_loop.h"
#include "core/clock.h"
#include "support/gl_env.h"

namespace {

const int64_t MS = 1000000;

int64_t cpu_ns()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

void start_capped(int hz)
{
    pacing_start(false, hz);
    frame_pacing.mode = PACING_CAPPED;   // whatever the offscreen driver said about vsync
    frame_pacing.next_ns = monotonic_ns();
}

TEST(FramePacing, CappedFramesComeAtTheRefreshRateAndTheLoopSleeps)
{
    gl_context_open();
    start_capped(100);
    int64_t wall = monotonic_ns(), cpu = cpu_ns();
    for (int i = 0; i < 20; i++)
        pace_frame();
    wall = monotonic_ns() - wall;
    cpu = cpu_ns() - cpu;
    // No upper bound on the wall time: a busy machine may keep this process
    // waiting, and the pacing starts counting again rather than catch up.
    EXPECT_GE(wall, 195 * MS);
    EXPECT_LT(cpu, 20 * MS) << "waiting spins instead of sleeping";
}

TEST(FramePacing, ASlowFrameIsNotMadeUpByABurst)
{
    gl_context_open();
    start_capped(100);
    pace_frame();
    SDL_Delay(60);   // a frame that took six periods
    pace_frame();
    int64_t from = monotonic_ns();
    for (int i = 0; i < 3; i++)
        pace_frame();
    EXPECT_GE(monotonic_ns() - from, 25 * MS) << "the frames after a slow one came back to back";
}

TEST(FramePacing, NoVsyncLeavesTheLoopUncapped)
{
    gl_context_open();
    pacing_start(true, 60);
    EXPECT_EQ(frame_pacing.mode, PACING_UNCAPPED);
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);
    int64_t from = monotonic_ns();
    for (int i = 0; i < 1000; i++)
        pace_frame();
    EXPECT_LT(monotonic_ns() - from, 200 * MS) << "an uncapped loop slept";
}

TEST(FramePacing, AnUnknownRefreshRateIsTakenAs60Hz)
{
    gl_context_open();
    pacing_start(false, 0);
    EXPECT_EQ(frame_pacing.period_ns, 1000000000LL / 60);
    pacing_start(false, 75);
    EXPECT_EQ(frame_pacing.period_ns, 1000000000LL / 75);
}

// Vsync that the driver accepts but does not keep: swaps coming faster than
// the refresh turn the pacing into sleeping; swaps that do wait keep vsync.
TEST(FramePacing, VsyncThatDoesNotWaitFallsBackToSleeping)
{
    gl_context_open();
    struct Case {
        int spacing_ms;
        PacingMode after;
    } cases[] = {{0, PACING_CAPPED}, {11, PACING_VSYNC}};
    for (const Case &c : cases) {
        pacing_start(false, 100);
        frame_pacing.mode = PACING_VSYNC;
        for (int i = 0; i <= PACING_PROBE_FRAMES + 2; i++) {
            if (c.spacing_ms > 0)
                SDL_Delay(c.spacing_ms);
            pace_frame();
        }
        EXPECT_EQ(frame_pacing.mode, c.after) << "swaps " << c.spacing_ms << " ms apart";
    }
}

}  // namespace
