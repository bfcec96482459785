// test_livesync.cpp -- the live measurement's analysis: flashes and cuts in frame brightness, dropouts in the sound
#include <gtest/gtest.h>

#include <vector>

#include "analysis.h"

namespace {

// Seven frames at 60 fps: a rise of 28 at frame 3, a fall of 21 at frame 6.
std::vector<Frame> frames()
{
    const double luma[] = {10, 10, 12, 40, 41, 41, 20};
    std::vector<Frame> out;
    for (int k = 0; k < 7; k++)
        out.push_back({k / 60.0, luma[k]});
    return out;
}

} // namespace

TEST(LiveSync, ACutIsTheLargestStepInItsWindow)
{
    struct Case {
        double from, to, min_step;
        int frame;   // -1: none
    } cases[] = {
        {0.0, 1.0, 4.0, 3},         // the larger of the two steps
        {4 / 60.0, 1.0, 4.0, 6},    // the rise lies before the window
        {0.0, 2.5 / 60.0, 4.0, -1}, // only the step of 2 from frame 1 to 2
        {0.0, 1.0, 30.0, -1},       // nothing reaches the minimum
    };
    for (const Case &c : cases) {
        double at = brightness_step(frames(), c.from, c.to, c.min_step);
        if (c.frame < 0)
            EXPECT_EQ(at, -1.0) << c.from << ".." << c.to;
        else
            EXPECT_DOUBLE_EQ(at, c.frame / 60.0) << c.from << ".." << c.to;
    }
}

TEST(LiveSync, AFlashStartsAtTheFirstFrameAboveThreeTenthsOfTheRange)
{
    std::vector<double> onsets = flash_onsets(frames());
    ASSERT_EQ(onsets.size(), 1u);
    EXPECT_DOUBLE_EQ(onsets[0], 3 / 60.0);   // 40 is above 10 + 0.3 * 31
}

TEST(LiveSync, ADropoutIsARunOfSilenceInsideTheSound)
{
    // 1 kHz: quiet lead-in of 30 samples, sound, a hole of 12 samples, sound,
    // a hole of 4 (too short), sound, then quiet to the end. Values of +-1
    // count as silence; a dithered quiet passage is no hole.
    Sound s = {2.0, 1000, {}, {}};
    auto add = [&](int n, int16_t v) {
        for (int i = 0; i < n; i++)
            s.samples.push_back(static_cast<int16_t>(i % 2 ? v : -v));
    };
    add(30, 0);
    add(20, 900);
    add(12, 1);
    add(20, 900);
    add(4, 0);
    add(20, 2);
    add(50, 0);
    std::vector<Silence> found = silences(s, 0.010);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_DOUBLE_EQ(found[0].time, 2.0 + 50 / 1000.0);
    EXPECT_DOUBLE_EQ(found[0].seconds, 12 / 1000.0);
    EXPECT_EQ(silences(s, 0.004).size(), 2u);
}
