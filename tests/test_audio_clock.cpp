// test_audio_clock.cpp -- the audio clock against a simulated output, its seeks, dropouts, the outputs, the soundtrack's length and clock switch
#include <gtest/gtest.h>

#include <SDL.h>
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/clock.h"
#include "sound/sound.h"
#include "sound/sound_state.h"
#include "support/gl_env.h"
#include "support/test_files.h"
#include "tools/synth/mp3.h"

namespace {

const int RATE = 44100;
const int BUFFER = 1024;
const int64_t MS = 1000000;

// A simulated output: the device plays from t0 at RATE. While `fed` is false
// no callback runs and the device, once dry, plays silence.
struct FakeDevice {
    int64_t t0 = 1000 * MS;      // when the first sample is heard
    int64_t handed = 0;          // samples handed over
    int64_t last_callback_ns = 0;
    double silence_ns = 0;       // silence played so far
    std::vector<std::pair<int64_t, int64_t>> gaps;   // [from, to) times when nothing is fed

    bool fed(int64_t t) const
    {
        for (auto &g : gaps)
            if (t >= g.first && t < g.second)
                return false;
        return true;
    }
    // Samples heard at time t.
    double heard(int64_t t) const
    {
        double played = (t - t0 - silence_ns) * 1e-9 * RATE;
        return std::max(0.0, std::min(played, (double)handed));
    }
    // Runs every callback due up to t (one whenever the queue has run out, so
    // right after it BUFFER samples lie ahead of the listener); returns the latest report.
    MixReport run_to(int64_t t, MixReport report)
    {
        for (int64_t c = std::max(last_callback_ns, t0); c <= t; c += MS / 4) {
            if (!fed(c)) {
                if (heard(c) >= handed && handed > 0)
                    silence_ns += MS / 4;   // dry: the listener hears nothing
                continue;
            }
            // A callback is due once the listener is within one buffer of the end.
            if (heard(c) >= handed) {
                handed += BUFFER;
                report = {handed, c, BUFFER};
            }
            last_callback_ns = c + MS / 4;
        }
        last_callback_ns = std::max(last_callback_ns, t);
        return report;
    }
};

// Reading intervals of an uneven frame rate (ms), used in turn.
const int FRAME_MS[] = {7, 16, 23, 16, 11, 33, 16, 4};

struct Readings {
    std::vector<double> position;   // samples, per reading
    std::vector<double> heard;      // samples, per reading
};

Readings run_clock(FakeDevice &device, AudioClock &clock, int64_t until_ns)
{
    Readings run;
    MixReport report = {0, 0, BUFFER};
    int i = 0;
    for (int64_t t = device.t0 - 50 * MS; t < until_ns; t += FRAME_MS[i++ % 8] * MS) {
        report = device.run_to(t, report);
        run.position.push_back(audio_clock_advance(&clock, report, t));
        run.heard.push_back(device.heard(t));
    }
    return run;
}

TEST(AudioClock, FollowsTheHeardPositionSmoothlyAndNeverRunsBackwards)
{
    FakeDevice device;
    AudioClock clock = audio_clock_new(RATE);
    Readings run = run_clock(device, clock, device.t0 + 5000 * MS);
    ASSERT_GT(run.position.size(), 300u);
    for (size_t i = 1; i < run.position.size(); i++)
        ASSERT_GE(run.position[i], run.position[i - 1]) << "reading " << i;
    for (size_t i = run.position.size() / 4; i < run.position.size(); i++)
        ASSERT_NEAR(run.position[i], run.heard[i], 0.002 * RATE) << "reading " << i;
    EXPECT_EQ(clock.steps, 0);
}

TEST(AudioClock, StallsWithTheSoundAndCatchesUpWhenItResumes)
{
    FakeDevice device;
    int64_t from = device.t0 + 2000 * MS, to = device.t0 + 2400 * MS;
    device.gaps.push_back({from, to});
    AudioClock clock = audio_clock_new(RATE);
    MixReport report = {0, 0, BUFFER};
    double at_stall = -1;
    std::vector<double> after;
    for (int64_t t = device.t0; t < device.t0 + 3500 * MS; t += 5 * MS) {
        report = device.run_to(t, report);
        double position = audio_clock_advance(&clock, report, t);
        ASSERT_LE(position, (double)device.handed) << "never past the samples handed over";
        if (t >= from + 100 * MS && t < to) {
            if (at_stall < 0)
                at_stall = position;
            ASSERT_EQ(position, at_stall) << "show time stands while the sound is stalled, t=" << (t - from) / MS;
        }
        if (t >= to + 500 * MS) {
            ASSERT_NEAR(position, device.heard(t), 0.002 * RATE) << "t=" << (t - to) / MS << " ms after resuming";
        }
    }
    EXPECT_GT(device.silence_ns, 200 * MS) << "the fixture did starve the device";
}

// The reports move at once by `shift_ms` against the clock's own course (the
// output's queue changed); the way the clock gets there is what matters.
struct SlewCase {
    double shift_ms;
    bool stepped;
    double largest_jump_ms;   // the most one 10 ms reading may move more or less than 10 ms
};

TEST(AudioClock, SlewsSmallDisagreementsStepsForwardOverLargeOnesAndWaitsOtherwise)
{
    const SlewCase cases[] = {
        {+20.0, false, 1.0},     // the listener is further on: show time speeds up a little
        {-15.0, false, 1.0},     // not as far: it slows a little
        {+250.0, true, 251.0},   // far further on: one step forward
        {-30.0, false, 10.0},    // behind: the clock stands until the sound catches up
        {-250.0, false, 10.0},
    };
    for (const SlewCase &c : cases) {
        // Two buffers queued: room for the position to move either way.
        AudioClock clock = audio_clock_new(RATE);
        const double start = 4.0 * RATE;
        double shift = 0;
        auto report_at = [&](int64_t now) {
            // A steady output; the listener hears start + shift + now.
            return MixReport{(int64_t)std::llround(start + shift + now * 1e-9 * RATE + 2 * BUFFER), now, 2 * BUFFER};
        };
        int64_t t = 0;
        double previous = 0;
        for (; t <= 1000 * MS; t += 10 * MS)
            previous = audio_clock_advance(&clock, report_at(t), t);
        shift = c.shift_ms * RATE / 1000.0;
        double largest = 0;
        int64_t last = t;
        for (; t < 3000 * MS; t += 10 * MS) {
            double position = audio_clock_advance(&clock, report_at(t), t);
            ASSERT_GE(position, previous) << c.shift_ms;
            largest = std::max(largest, std::fabs(position - previous - 0.010 * RATE));
            previous = position;
            last = t;
        }
        double heard = start + shift + last * 1e-9 * RATE;
        EXPECT_NEAR(previous, heard, 0.001 * RATE) << "settled after a shift of " << c.shift_ms << " ms";
        EXPECT_EQ(clock.steps > 0, c.stepped) << c.shift_ms;
        EXPECT_LE(largest, c.largest_jump_ms * RATE / 1000.0 + 1) << c.shift_ms;
        EXPECT_GE(largest, std::min(std::fabs(c.shift_ms), 10.0) * RATE / 1000.0 * 0.03) << c.shift_ms;
    }
}

TEST(AudioClock, StaysAtZeroUntilTheFirstSamplesAreHandedOver)
{
    AudioClock clock = audio_clock_new(RATE);
    EXPECT_EQ(audio_clock_advance(&clock, {0, 0, BUFFER}, 5 * MS), 0.0);
    EXPECT_EQ(audio_clock_advance(&clock, {0, 0, BUFFER}, 80 * MS), 0.0);
    // The first buffer handed at 100 ms: the listener hears its first sample then.
    EXPECT_NEAR(audio_clock_advance(&clock, {BUFFER, 100 * MS, BUFFER}, 103 * MS), 0.003 * RATE, 1);
}

TEST(AudioClock, TakesTheReportedLatencyOffAddsThePicturesLeadAndHoldsWhatWasHandedOver)
{
    struct Case {
        int latency, lead;
    } cases[] = {{BUFFER, 0}, {529, 0}, {11025, 441}, {300, 90}};
    for (const Case &c : cases) {
        AudioClock clock = audio_clock_new(RATE);
        clock.lead = c.lead;
        const int64_t handed = 37 * BUFFER;
        double heard = handed - c.latency + c.lead;
        EXPECT_NEAR(audio_clock_advance(&clock, {handed, 100 * MS, c.latency}, 103 * MS), heard + 0.003 * RATE, 1)
            << c.latency << " " << c.lead;
        // No report since: the sound stalled once the output played what it held.
        EXPECT_NEAR(audio_clock_advance(&clock, {handed, 100 * MS, c.latency}, 900 * MS), handed + c.lead, 1)
            << c.latency << " " << c.lead;
    }
}

// A steady output that reports after every block, the latency it reports
// changing at 3 s: the listener hears what was handed over less the latency
// in force, so a latency that grows by d makes the sound stand for d (the
// stream moved to a slower output) and one that shrinks skips d.
TEST(AudioClock, TakesANewReportedLatencyWithinASecondAndNeverRunsBackwards)
{
    const int64_t period = (int64_t)BUFFER * 1000000000 / RATE;
    const int64_t change_ns = 3000 * MS;
    const int L0 = RATE / 4;   // 250 ms
    struct Case {
        const char *what;
        double shift_ms;        // the latency after the change, less L0
        bool one_report_only;   // a single odd reading, not a change
    } cases[] = {
        {"moved to an output 200 ms slower", +200.0, false},
        {"moved to an output 150 ms faster", -150.0, false},
        {"the server's period grew", +21.0, false},
        {"the server's period shrank", -19.0, false},
        {"one reading 80 ms off", +80.0, true},
    };
    for (const Case &c : cases) {
        const int shifted = L0 + (int)std::lround(c.shift_ms * RATE / 1000.0);
        auto latency_at = [&](int64_t t) {
            bool changed = c.one_report_only ? t >= change_ns && t < change_ns + period : t >= change_ns;
            return changed ? shifted : L0;
        };
        AudioClock clock = audio_clock_new(RATE);
        double previous = 0, worst = 0;
        int i = 0;
        for (int64_t t = 0; t < change_ns + 3000 * MS; t += FRAME_MS[i++ % 8] * MS) {
            int64_t k = t / period;   // the latest report came at k * period
            MixReport report = {(k + 1) * BUFFER + L0, k * period, latency_at(k * period)};
            double position = audio_clock_advance(&clock, report, t);
            ASSERT_GE(position, previous) << c.what << " at " << t / MS << " ms";
            previous = position;
            if (t < 1000 * MS || (!c.one_report_only && t >= change_ns && t < change_ns + 1000 * MS))
                continue;   // settling at the start, and within a second of the change
            // What the listener hears now, on the latency in force.
            int in_force = c.one_report_only ? L0 : latency_at(t);
            double heard = (k + 1) * BUFFER + L0 - in_force + (t - k * period) * 1e-9 * RATE;
            worst = std::max(worst, std::fabs(position - heard));
        }
        EXPECT_LT(worst, 0.002 * RATE) << c.what;
    }
}

// A steady output whose count starts at `base` samples (the track's start or
// a seek): the first buffer from there is handed over at `first_ns`, one more
// every BUFFER samples, so the listener hears base + (t - first_ns) * RATE.
struct SteadyOutput {
    int64_t base;
    int64_t first_ns;
    MixReport at(int64_t t) const
    {
        if (t < first_ns)
            return {base, first_ns, BUFFER};
        int64_t period = (int64_t)BUFFER * 1000000000 / RATE;
        int64_t k = (t - first_ns) / period;
        return {base + (k + 1) * BUFFER, first_ns + k * period, BUFFER};
    }
    double heard(int64_t t) const { return base + std::max<int64_t>(0, t - first_ns) * 1e-9 * RATE; }
};

TEST(AudioClock, ARebaseFollowsAJumpEitherWayFromTheNewPosition)
{
    struct Case {
        const char *what;
        double from_s, to_s;
    } cases[] = {{"backwards", 10.0, 4.0}, {"forwards", 4.0, 10.0}, {"back to the start", 3.0, 0.0}};
    for (const Case &c : cases) {
        AudioClock clock = audio_clock_new(RATE);
        SteadyOutput before = {(int64_t)(c.from_s * RATE), 100 * MS};
        audio_clock_rebase(&clock, before.base);
        int64_t t = 0;
        for (int i = 0; t < 1100 * MS; t += FRAME_MS[i++ % 8] * MS)
            audio_clock_advance(&clock, before.at(t), t);
        ASSERT_NEAR(audio_clock_advance(&clock, before.at(t), t), before.heard(t), 0.002 * RATE) << c.what;

        // The seek: the count starts again at the new place, and its first
        // buffer is handed over 30 ms later.
        SteadyOutput after = {(int64_t)(c.to_s * RATE), t + 30 * MS};
        audio_clock_rebase(&clock, after.base);
        double previous = clock.position;
        EXPECT_EQ(previous, (double)after.base) << c.what;
        for (int i = 0; t < after.first_ns + 2000 * MS; t += FRAME_MS[i++ % 8] * MS) {
            double position = audio_clock_advance(&clock, after.at(t), t);
            if (t < after.first_ns) {
                ASSERT_EQ(position, (double)after.base) << c.what << ": held until the music from there is heard";
            }
            int64_t since_ms = (t - after.first_ns) / MS;
            ASSERT_GE(position, previous) << c.what << " at " << since_ms << " ms";
            ASSERT_NEAR(position, after.heard(t), 0.002 * RATE) << c.what << " at " << since_ms << " ms";
            previous = position;
        }
        EXPECT_EQ(clock.steps, 0) << c.what;
    }
}

// Callbacks as (ms after the first, samples handed before it).
struct DropoutCase {
    const char *what;
    std::vector<std::pair<double, int64_t>> callbacks;
    int dropouts;
    double lost_ms;
    int slack = 0;   // samples a deep queue still holds when callbacks come in time
};

std::vector<std::pair<double, int64_t>> steady(double from_ms, int64_t from_samples, int count, double late_ms = 0)
{
    std::vector<std::pair<double, int64_t>> out;
    for (int i = 0; i < count; i++)
        out.push_back({from_ms + late_ms + i * 1000.0 * BUFFER / RATE, from_samples + (int64_t)i * BUFFER});
    return out;
}

TEST(Dropouts, CountsEachTimeTheDeviceRanDryAndTheSilenceInAll)
{
    double period = 1000.0 * BUFFER / RATE;
    std::vector<DropoutCase> cases;
    cases.push_back({"fed in time", steady(0, 0, 200), 0, 0});
    {
        // Three buffers asked for at once to fill the queue, then steady.
        auto c = steady(0, 0, 3);
        for (auto &x : c)
            x.first = 0.1 * x.second / BUFFER;
        auto rest = steady(period, 3 * BUFFER, 100);
        c.insert(c.end(), rest.begin(), rest.end());
        cases.push_back({"the queue filled at start", c, 0, 0});
    }
    {
        auto c = steady(0, 0, 50);
        for (size_t i = 0; i < c.size(); i++)
            c[i].first += (i % 3) * 0.4 * period;   // uneven, under one buffer
        cases.push_back({"jitter under a buffer", c, 0, 0});
    }
    {
        auto c = steady(0, 0, 50);
        auto late = steady(50 * period, 50 * BUFFER, 50, 120.0);
        c.insert(c.end(), late.begin(), late.end());
        cases.push_back({"one gap of 120 ms", c, 1, 120});
    }
    {
        auto c = steady(0, 0, 40);
        auto a = steady(40 * period, 40 * BUFFER, 40, 70.0);
        auto b = steady(80 * period, 80 * BUFFER, 40, 70.0 + 300.0);
        c.insert(c.end(), a.begin(), a.end());
        c.insert(c.end(), b.begin(), b.end());
        cases.push_back({"gaps of 70 and 300 ms", c, 2, 370});
    }
    {
        // A queue 200 ms deeper: one callback 150 ms late, then the queue
        // is filled again and callbacks come in time, which loses nothing;
        // one 450 ms late, of which the queue covered 200 ms and the device
        // played 250 ms of silence, so every later callback is that late.
        const int deep = RATE / 5;
        auto c = steady(0, 0, 40);
        c.push_back({40 * period + 150.0, 40 * BUFFER});
        auto a = steady(41 * period, 41 * BUFFER, 39);
        c.insert(c.end(), a.begin(), a.end());
        c.push_back({80 * period + 450.0, 80 * BUFFER});
        auto b = steady(81 * period, 81 * BUFFER, 40, 250.0);
        c.insert(c.end(), b.begin(), b.end());
        cases.push_back({"gaps of 150 and 450 ms over a deep queue", c, 1, 250, deep});
    }
    for (const DropoutCase &c : cases) {
        DropoutCounter counter = dropout_counter_new(RATE, BUFFER, c.slack);
        for (auto &cb : c.callbacks)
            dropout_note(&counter, cb.second, 5000 * MS + (int64_t)std::llround(cb.first * MS));
        EXPECT_EQ(counter.dropouts, c.dropouts) << c.what;
        EXPECT_NEAR(counter.lost * 1000.0 / RATE, c.lost_ms, 1.0) << c.what;
    }
}

// The output DEMO_DOVE_SOUND names; the variable is put back afterwards.
struct OutputCase {
    const char *choice;
    bool opens;
    OutputKind kind;
    int buffer_latency;   // samples, when it opens
    const char *reason;   // a part of the reason when it does not open
};

TEST(Outputs, TheNamedOutputOpensOrSaysWhyNot)
{
    const OutputCase cases[] = {
        {"dummy", true, OUTPUT_DUMMY, OUTPUT_BLOCK, ""},
        {"alsa:null", true, OUTPUT_ALSA, OUTPUT_QUEUE_MS * OUTPUT_RATE / 1000, ""},   // ALSA's null device: the queue asked
        {"no-such-output", false, OUTPUT_UNKNOWN, 0, "DEMO_DOVE_SOUND=no-such-output names no output"},
        {"alsa:no_such_device", false, OUTPUT_NONE, 0, "ALSA device no_such_device: "},
        {"pulse", false, OUTPUT_NONE, 0, "sound server: "},   // PULSE_SERVER names a socket nobody serves
    };
    std::string kept = getenv("DEMO_DOVE_SOUND") ? getenv("DEMO_DOVE_SOUND") : "";
    TempDir dir;
    setenv("PULSE_SERVER", ("unix:" + dir.file("no-server")).c_str(), 1);
    for (const OutputCase &c : cases) {
        setenv("DEMO_DOVE_SOUND", c.choice, 1);
        Output output;
        EXPECT_EQ(output_open(&output), c.opens) << c.choice;
        EXPECT_EQ(output.kind, c.kind) << c.choice;
        EXPECT_NE(std::string(output.reason).find(c.reason), std::string::npos) << c.choice << ": " << output.reason;
        if (c.opens) {
            EXPECT_EQ(output.buffer_latency, c.buffer_latency) << c.choice;
            static int16_t block[OUTPUT_BLOCK * 2];
            EXPECT_TRUE(output_write(&output, block, OUTPUT_BLOCK)) << c.choice;
        }
        output_close(&output);
    }
    unsetenv("PULSE_SERVER");
    setenv("DEMO_DOVE_SOUND", kept.c_str(), 1);
}

TEST(Outputs, TheDummyTakesABlockABlocksTimeAfterTheLastAndReportsNoLatency)
{
    setenv("DEMO_DOVE_SOUND", "dummy", 1);
    Output output;
    ASSERT_TRUE(output_open(&output));
    EXPECT_EQ(output.buffer_latency, OUTPUT_BLOCK) << "its latency is its buffer";
    static int16_t block[OUTPUT_BLOCK * 2];
    ASSERT_TRUE(output_write(&output, block, OUTPUT_BLOCK));
    int64_t from = monotonic_ns();
    for (int i = 0; i < 6; i++)
        ASSERT_TRUE(output_write(&output, block, OUTPUT_BLOCK));
    double ms = (monotonic_ns() - from) * 1e-6;
    double block_ms = 1000.0 * OUTPUT_BLOCK / OUTPUT_RATE;
    EXPECT_GT(ms, 5.5 * block_ms);
    EXPECT_LT(ms, 6.0 * block_ms + 100.0) << "a busy machine may wake it late";
    EXPECT_EQ(output_latency(&output), -1);
    output_close(&output);
}

TEST(Soundtrack, AShortTrackIsNamedWithItsLengthAndTheShowPlaysOn)
{
    struct Case {
        double seconds;
        bool long_enough;
    } cases[] = {{319.44, true}, {400.0, true}, {319.43, false}, {12.5, false}};
    for (const Case &c : cases) {
        testing::internal::CaptureStderr();
        bool ok = sound_check_length("music/short.mp3", c.seconds);
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(ok, c.long_enough) << c.seconds;
        if (c.long_enough) {
            EXPECT_EQ(said, "") << c.seconds;
        } else {
            char length[32];
            snprintf(length, sizeof length, "%.2f s", c.seconds);
            EXPECT_NE(said.find("music/short.mp3"), std::string::npos) << said;
            EXPECT_NE(said.find(length), std::string::npos) << said;
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        }
    }
}

// Writes an MP3 of `frames` samples of a quiet tone, encoded as the soundtrack is.
void write_mp3(const std::string &path, int frames)
{
    std::vector<int16_t> pcm(2 * static_cast<size_t>(frames));
    for (int i = 0; i < frames; i++)
        pcm[2 * i] = pcm[2 * i + 1] = static_cast<int16_t>(3000.0 * std::sin(i * 0.0627));
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(mp3_bytes(pcm, RATE, bytes));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), bytes.size());
}

class SoundOutput : public testing::Test {
protected:
    void SetUp() override
    {
        gl_context_open();
        ASSERT_EQ(sound_init(), 0);
    }
    void TearDown() override
    {
        shutdown_sound();
        clock_set_source(nullptr);
    }
    TempDir temp;
    std::string dir = temp.path;
};

TEST_F(SoundOutput, APlayingTrackDrivesTheClockFromTheWallOnly)
{
    std::string path = dir + "/track.mp3";
    write_mp3(path, RATE * 3 + 777);   // 3.02 s: also too short for the show
    testing::internal::CaptureStderr();
    sound_load(path.c_str());
    std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(sound_loaded());
    EXPECT_NEAR(sound_music_seconds(), 3.0 + 777.0 / RATE, 1e-6);
    EXPECT_NE(said.find("3.02 s"), std::string::npos) << said;

    clock_set_source(nullptr);
    sound_play();
    ASSERT_TRUE(sound_clock_active);
    EXPECT_EQ(clock_source(), audio_ticks);
    clock_start();
    int64_t started = monotonic_ns();
    double previous = 0;
    for (int i = 0; i < 40; i++) {
        SDL_Delay(10);
        double now = clock_seconds();
        ASSERT_GE(now, previous);
        previous = now;
    }
    // The dummy output plays in real time, though a busy machine may starve
    // it: the music's time never runs ahead of the wall's, and it moves.
    double wall = (monotonic_ns() - started) * 1e-9;
    EXPECT_GT(previous, 0.4 * wall) << "wall " << wall;
    EXPECT_LT(previous, wall + 0.1) << "wall " << wall;
    EXPECT_GT(sound_mix_report().samples, 0);
}

// The clock's reading in ms, and how far it moved over `ms` of real time
// (read every 10 ms, never backwards).
struct ClockRun {
    uint32_t from, to;
    double wall_ms;
};
ClockRun run_for(int ms)
{
    ClockRun run = {audio_ticks(), 0, 0};
    int64_t started = monotonic_ns();
    uint32_t previous = run.from;
    for (int i = 0; i < ms / 10; i++) {
        SDL_Delay(10);
        uint32_t now = audio_ticks();
        EXPECT_GE(now, previous) << "reading " << i;
        previous = now;
    }
    run.to = previous;
    run.wall_ms = (monotonic_ns() - started) * 1e-6;
    return run;
}

TEST_F(SoundOutput, ASeekMovesTheCountAndTheClockThereAndAPauseHoldsBoth)
{
    std::string path = dir + "/track.mp3";
    write_mp3(path, RATE * 12);
    testing::internal::CaptureStderr();
    sound_load(path.c_str());
    testing::internal::GetCapturedStderr();   // too short for the show: said and ignored
    ASSERT_TRUE(sound_loaded());
    clock_set_source(nullptr);
    sound_play();
    ASSERT_TRUE(sound_clock_active);
    SDL_Delay(200);

    ASSERT_EQ(OUTPUT_RATE, RATE);
    const double buffer_ms = 1000.0 * OUTPUT_BLOCK / RATE;   // the dummy's latency
    for (double to : {8.0, 2.0, 0.0, 5.5}) {
        sound_seek(to);
        MixReport report = sound_mix_report();
        EXPECT_GE(report.samples, std::llround(to * RATE)) << to;
        EXPECT_LE(report.samples, std::llround(to * RATE) + OUTPUT_BLOCK) << to;
        ClockRun run = run_for(400);
        EXPECT_NEAR(run.from, to * 1000.0, 2.0) << to;
        // The dummy output plays in real time, though a busy machine may starve it.
        EXPECT_GT(run.to - run.from, 0.4 * run.wall_ms) << to << ", wall " << run.wall_ms;
        EXPECT_LT(run.to - run.from, run.wall_ms + buffer_ms) << to << ", wall " << run.wall_ms;
    }

    // Paused, nothing more is counted but the block the output was taking,
    // and the clock stands once the output has played it and what it held.
    sound_pause(true);
    MixReport paused = sound_mix_report();
    ClockRun held = run_for(300);
    EXPECT_LE(sound_mix_report().samples - paused.samples, OUTPUT_BLOCK);
    EXPECT_LE(held.to - held.from, 2 * buffer_ms + 1);
    // A seek while paused sets the count and the clock exactly, and both wait.
    sound_seek(3.25);
    EXPECT_TRUE(sound_state.paused);
    held = run_for(200);
    EXPECT_EQ(sound_mix_report().samples, std::llround(3.25 * RATE));
    EXPECT_EQ(held.from, 3250u);
    EXPECT_EQ(held.to, 3250u);
    sound_pause(false);
    ClockRun resumed = run_for(400);
    EXPECT_GT(resumed.to - 3250u, 0.4 * resumed.wall_ms) << "wall " << resumed.wall_ms;
    EXPECT_LT(resumed.to - 3250u, resumed.wall_ms + buffer_ms) << "wall " << resumed.wall_ms;
    // Half a second paused is no silence the device played.
    const DropoutCounter &dropouts = sound_state.dropouts;
    EXPECT_LT(dropouts.lost * 1000.0 / dropouts.rate, 300.0) << dropouts.dropouts << " dropouts";
}

TEST_F(SoundOutput, ATrackShorterThanTheShowHandsTheClockToTheWallWhenItEnds)
{
    // A quarter of a second of music: once it has played, nothing counts
    // samples any more, yet the show must go on to its end.
    std::string path = dir + "/short.mp3";
    write_mp3(path, RATE / 4);
    testing::internal::CaptureStderr();
    sound_load(path.c_str());
    testing::internal::GetCapturedStderr();
    clock_set_source(nullptr);
    sound_play();
    ASSERT_TRUE(sound_clock_active);
    clock_start();
    int64_t started = monotonic_ns();
    while (sound_music_playing() && monotonic_ns() - started < 3000 * MS)
        SDL_Delay(10);
    ASSERT_FALSE(sound_music_playing()) << "the music never ended";
    double at_end = clock_seconds();
    SDL_Delay(400);
    double later = clock_seconds();
    EXPECT_GT(later - at_end, 0.3) << "the clock stood still after the music";
    EXPECT_LT(later - at_end, 0.6);
    EXPECT_GT(at_end, 0.1) << "it followed the music while it played";
}

TEST_F(SoundOutput, AClockPointedElsewhereOrASilentShowKeepsItsOwnClock)
{
    std::string path = dir + "/track.mp3";
    write_mp3(path, RATE / 2);
    testing::internal::CaptureStderr();
    sound_load(path.c_str());
    set_virtual_ticks(4242);
    sound_play();
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(sound_clock_active);
    EXPECT_NE(clock_source(), audio_ticks) << "a virtual clock stays";
    shutdown_sound();
    ASSERT_EQ(sound_init(), 0);

    clock_set_source(nullptr);
    testing::internal::CaptureStderr();
    sound_load((dir + "/missing.mp3").c_str());
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(sound_loaded());
    EXPECT_NE(said.find("missing.mp3"), std::string::npos) << said;
    sound_play();
    EXPECT_FALSE(sound_clock_active);
    EXPECT_TRUE(clock_on_wall()) << "no soundtrack: the wall clock";
}

}  // namespace

TEST_F(SoundOutput, ASoundtrackCutShortOfWhatItsHeaderAnnouncesWarns)
{
    // The show's own track, whole and cut to 1.2 MB: the cut file's header
    // still announces 320 s, but it holds about 50 s.
    std::ifstream file("music/tarn_ost.mp3", std::ios::binary);
    ASSERT_TRUE(file) << "generated by the build into the run folder";
    std::string whole((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string cut_path = dir + "/cut.mp3";
    std::ofstream(cut_path, std::ios::binary).write(whole.data(), 1200000);

    testing::internal::CaptureStderr();
    sound_load("music/tarn_ost.mp3");
    std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(sound_loaded());
    EXPECT_GE(sound_music_seconds(), SHOW_SECONDS);
    EXPECT_EQ(said.find("shorter"), std::string::npos) << said;
    shutdown_sound();
    ASSERT_EQ(sound_init(), 0);

    testing::internal::CaptureStderr();
    sound_load(cut_path.c_str());
    said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(sound_loaded()) << "what there is still plays";
    double bytes_per_second = whole.size() / 320.44;   // 192 kbit/s
    EXPECT_NEAR(sound_music_seconds(), 1200000 / bytes_per_second, 0.5);
    EXPECT_NE(said.find("cut.mp3 lasts "), std::string::npos) << said;
    EXPECT_NE(said.find("shorter than the show"), std::string::npos) << said;
}

TEST_F(SoundOutput, TheLatencyEveryReportGaveIsWrittenWhenAskedForAtTheEnd)
{
    std::string path = dir + "/track.mp3", log = dir + "/latency.txt";
    write_mp3(path, RATE);
    testing::internal::CaptureStderr();
    sound_load(path.c_str());
    testing::internal::GetCapturedStderr();
    set_virtual_ticks(0);
    setenv("DEMO_DOVE_SOUND_LOG", log.c_str(), 1);
    sound_play();
    SDL_Delay(400);
    shutdown_sound();
    unsetenv("DEMO_DOVE_SOUND_LOG");
    ASSERT_EQ(sound_init(), 0);

    std::ifstream in(log);
    ASSERT_TRUE(in) << log;
    double seconds, latency_ms, previous = -1;
    int lines = 0;
    while (in >> seconds >> latency_ms) {
        EXPECT_GT(seconds, previous);
        EXPECT_EQ(latency_ms, -1.0) << "the dummy reports no latency";
        previous = seconds;
        lines++;
    }
    // One report a block (46 ms) while the music played.
    EXPECT_GE(lines, 3);
    EXPECT_LE(lines, 10);
}

// A sound server's queue: it takes a block a little later each time, so the
// latency it reports drains, then two blocks at once to top it up. What the
// listener hears moves on steadily all the while, and so must the clock.
TEST(AudioClock, AQueueThatDrainsAndIsToppedUpMovesNothing)
{
    const int block = 2048;
    const int64_t block_ns = (int64_t)block * 1000000000 / RATE;
    const int64_t late_ns = 4 * MS;   // each report that much later than the block's time
    const int64_t start_ns = 100 * MS;   // the count's start is heard then
    AudioClock clock = audio_clock_new(RATE);
    std::vector<MixReport> reports;
    int64_t samples = 0, t = 0;
    for (int k = 0; reports.size() < 200; k++) {
        samples += block;
        if (k % 12 == 11) {   // topped up: a second block at once
            reports.push_back({samples, t, 0});
            samples += block;
        } else {
            t += block_ns + late_ns;
        }
        reports.push_back({samples, t, 0});
    }
    for (MixReport &r : reports)   // the latency that makes each report true
        r.latency = (int)std::llround(r.samples - (r.time_ns - start_ns) * 1e-9 * RATE);
    size_t next = 0;
    double worst = 0, previous = 0;
    int i = 0;
    for (int64_t now = 200 * MS; now < reports.back().time_ns; now += FRAME_MS[i++ % 8] * MS) {
        while (next + 1 < reports.size() && reports[next + 1].time_ns <= now)
            next++;
        double position = audio_clock_advance(&clock, reports[next], now);
        ASSERT_GE(position, previous);
        previous = position;
        if (now > 1000 * MS)
            worst = std::max(worst, std::fabs(position - (now - start_ns) * 1e-9 * RATE));
    }
    EXPECT_LT(worst, 0.001 * RATE);
}
