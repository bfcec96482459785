// test_clock_random.cpp -- the demo clock's arithmetic and the show's random generator
#include <gtest/gtest.h>

#include "core/random.h"
#include "render/intro.h"
#include "support/gl_env.h"
#include "core/clock.h"

TEST(Clock, ReadsZeroRightAfterStart)
{
    set_virtual_ticks(123456);
    clock_start();
    EXPECT_EQ(clock_seconds(), 0.0);
}

TEST(Clock, ElapsedTicksTimesTheFloatMillisecond)
{
    struct Case { uint32_t zero, now; double seconds; };
    const Case cases[] = {
        {0, 1000, 1.0000000474974513},                    // 1000 ticks, before rounding to float
        {4294967000u, 704, 1.0000000474974513},           // the counter wrapped past 2^32
        {500, 500 + 59160, 59160 * 0.0010000000474974513},
    };
    for (const Case &c : cases) {
        set_virtual_ticks(c.zero);
        clock_start();
        set_virtual_ticks(c.now);
        EXPECT_DOUBLE_EQ(clock_seconds(), c.seconds) << "zero " << c.zero << " now " << c.now;
    }
}

// The clock reads whichever source last took it; giving it back (null) is the wall.
TEST(Clock, ReadsTheSourceThatTookItAndTheWallOnceGivenBack)
{
    static uint32_t ticks = 0;
    TickSource counter = [] { return ticks; };
    clock_set_source(counter);
    EXPECT_FALSE(clock_on_wall());
    EXPECT_EQ(clock_source(), counter);
    ticks = 7000;
    clock_start();
    ticks = 9500;
    EXPECT_DOUBLE_EQ(clock_seconds(), 2500 * 0.0010000000474974513);
    clock_set_source(nullptr);
    EXPECT_TRUE(clock_on_wall());
    EXPECT_EQ(clock_source(), wall_ticks);
}

TEST(Random, FirstDrawsAfterTheStartValue23)
{
    demo_srand(23);
    const int expected[] = {113, 25556, 6130, 31605};
    for (int value : expected)
        EXPECT_EQ(demo_rand(), value);
}

TEST(Random, IntroOffsetsAreTheFirst22DrawsAlternatingXAndY)
{
    demo_srand(23);
    init_intro_offsets();
    EXPECT_NEAR(intro_offset_x[0], -0.79448f, 1e-5);
    EXPECT_NEAR(intro_offset_y[0], 0.44789f, 1e-5);
    EXPECT_NEAR(intro_offset_x[1], -0.50067f, 1e-5);
    EXPECT_NEAR(intro_offset_y[1], 0.74326f, 1e-5);
    for (int i = 0; i < 11; i++) {
        EXPECT_GE(intro_offset_x[i], -0.8f);
        EXPECT_LE(intro_offset_x[i], 0.8f);
        EXPECT_GE(intro_offset_y[i], -0.8f);
        EXPECT_LE(intro_offset_y[i], 0.8f);
    }
    // 22 draws consumed: the next one is the 23rd of the sequence.
    demo_srand(23);
    for (int i = 0; i < 22; i++)
        demo_rand();
    int twenty_third = demo_rand();
    demo_srand(23);
    init_intro_offsets();
    EXPECT_EQ(demo_rand(), twenty_third);
}
