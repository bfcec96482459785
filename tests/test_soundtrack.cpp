// test_soundtrack.cpp -- the generated soundtrack, decoded the way the show decodes it
//
// The content build writes music/tarn_ost.mp3 into the run folder (the tests'
// working directory). These tests decode it with the show's own decoder
// (sound/music.h) and check its length, level, the hits under the
// intro's flashes and that it never falls silent; that the generator writes
// the same file again; and that the score's section times match the script.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "render/fire.h"
#include "sound/music.h"
#include "sound/output.h"
#include "support/test_files.h"
#include "text/credits.h"
#include "timeline/timeline.h"
#include "tools/synth/score.h"

namespace {

const char *const MUSIC = "music/tarn_ost.mp3";
const int RATE = 44100;

// The decoded soundtrack, interleaved left/right, shared by the tests.
struct Decoded {
    bool ok = false;
    std::string error;
    std::vector<int16_t> samples;
};

Decoded decode_like_the_show()
{
    Decoded d;
    std::ifstream file(MUSIC, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Music music;
    if (!music_open(&music, bytes.data(), bytes.size())) {
        d.error = std::string(MUSIC) + ": " + music.reason;
        return d;
    }
    d.samples.resize(2 * static_cast<size_t>(music.length));
    int got = music_read(&music, d.samples.data(), static_cast<int>(music.length));
    d.ok = got == music.length;
    if (!d.ok)
        d.error = "decoded " + std::to_string(got) + " of " + std::to_string(music.length) + " samples: " + music.reason;
    music_close(&music);
    return d;
}

const Decoded &decoded()
{
    static const Decoded d = decode_like_the_show();
    return d;
}

#define REQUIRE_DECODED()                                  \
    do {                                                   \
        ASSERT_EQ(OUTPUT_RATE, RATE);                      \
        ASSERT_TRUE(decoded().ok) << decoded().error;      \
    } while (0)

// Mean power (full scale = 1) of both channels over frames [from, from + count).
double power(const std::vector<int16_t> &s, long from, long count)
{
    double sum = 0;
    for (long i = from; i < from + count; i++) {
        double l = s[2 * i] / 32768.0, r = s[2 * i + 1] / 32768.0;
        sum += l * l + r * r;
    }
    return sum / (2.0 * (double)count);
}

// The first onset within 100 ms of t: the first millisecond p whose next
// 5 ms carry at least six times the power of the 40 ms before p.
// Returns the onset time in seconds, or -1 when there is none.
double onset_near(const std::vector<int16_t> &s, double t)
{
    const long ms = RATE / 1000, win = 5 * ms, before = 40 * ms;
    long from = std::lround((t - 0.1) * RATE), to = std::lround((t + 0.1) * RATE);
    for (long p = from; p <= to; p += ms) {
        double now = power(s, p, win), past = power(s, p - before, before);
        if (now > 6.0 * past + 1e-9)
            return (double)p / RATE;
    }
    return -1;
}

TEST(Soundtrack, DecodesToTheWholeShowAt44100HzStereo)
{
    REQUIRE_DECODED();
    double seconds = (double)decoded().samples.size() / 2 / RATE;
    EXPECT_GE(seconds, SHOW_END_S);
    EXPECT_LT(seconds, SHOW_END_S + 5.0) << "a long silent tail after the show";
}

TEST(Soundtrack, PeakStaysBelowMinus0_3dBFS)
{
    REQUIRE_DECODED();
    int peak = 0;
    for (int16_t v : decoded().samples)
        peak = std::max(peak, std::abs((int)v));
    double db = 20.0 * std::log10(std::max(peak, 1) / 32768.0);
    EXPECT_LT(db, -0.3);
    EXPECT_GT(db, -6.0) << "far quieter than the mix is made to be";
}

TEST(Soundtrack, EveryIntroFlashHasAnOnsetWithin30ms)
{
    REQUIRE_DECODED();
    // The flash times of the intro scene that fall inside the intro (the last
    // time of the second list, 86 s, lies past it).
    const double flashes[] = {5, 9.5, 13.9, 15.8, 20, 22, 24, 28, 30, 32, 36,
                              5.5, 10, 14.4, 16.3, 20.5, 22.5, 24.5, 28.5, 30.5};
    for (double t : flashes) {
        double at = onset_near(decoded().samples, t);
        ASSERT_GE(at, 0) << "no onset near the flash at " << t << " s";
        EXPECT_NEAR(at, t, 0.030) << "flash at " << t << " s";
    }
}

TEST(Soundtrack, NeverFallsSilentBetween1sAnd319s)
{
    REQUIRE_DECODED();
    const long half = RATE / 2;
    double quietest = 1, quietest_at = 0;
    for (long from = RATE; from + half <= 319L * RATE; from += half) {
        double p = power(decoded().samples, from, half);
        if (p < quietest) {
            quietest = p;
            quietest_at = (double)from / RATE;
        }
    }
    double db = 10.0 * std::log10(quietest + 1e-20);
    EXPECT_GT(db, -50.0) << "the half second from " << quietest_at << " s is near silent";
}

TEST(Soundtrack, TheGeneratorWritesTheSameFileAgain)
{
    std::ifstream built(MUSIC, std::ios::binary);
    ASSERT_TRUE(built) << MUSIC << " is missing from the run folder";
    std::vector<char> first((std::istreambuf_iterator<char>(built)), std::istreambuf_iterator<char>());

    TempDir dir;
    std::string out = dir.file("again.mp3");
    std::string command = std::string("\"") + DOVE_BINARY_DIR + "/tools/synth/tarn_synth\" \"" + out + "\" > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream again(out, std::ios::binary);
    ASSERT_TRUE(again);
    std::vector<char> second((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
    EXPECT_EQ(first.size(), second.size());
    EXPECT_TRUE(first == second) << "a second render differs from the built file";
}

TEST(Soundtrack, TheScoreFollowsTheShowsTimeline)
{
    EXPECT_FLOAT_EQ((float)INTRO_END_S, sync_table[0].end_time);
    EXPECT_FLOAT_EQ((float)SHOW_END_S, sync_table[SYNC_ENTRY_COUNT - 1].end_time);
    // The outro starts where the credits do.
    int first_credits = 0;
    while (sync_table[first_credits].scene != scene_credits)
        first_credits++;
    EXPECT_FLOAT_EQ((float)OUTRO_START_S, sync_table[first_credits - 1].end_time);

    // The score hangs its drum fills on the shake windows and its fire riff
    // on the fire entries, both on the main part's bar grid: each must lie
    // inside the main part.
    for (int i = 0; i < EFFECT_WINDOW_COUNT; i++) {
        EXPECT_GE(effect_windows[i].start, (float)MAIN_START_S) << "window " << i;
        EXPECT_LE(effect_windows[i].end, (float)OUTRO_START_S) << "window " << i;
    }
    for (int i = 1; i < SYNC_ENTRY_COUNT; i++) {
        if (sync_table[i].scene != scene_fire)
            continue;
        EXPECT_GE(sync_table[i - 1].end_time, (float)MAIN_START_S) << "entry " << i;
        EXPECT_LE(sync_table[i].end_time, (float)OUTRO_START_S) << "entry " << i;
    }
}

} // namespace
