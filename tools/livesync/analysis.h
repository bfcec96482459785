// analysis.h -- finds flashes in a picture's brightness and hits in a sound, and the offsets between them
//
// All times are seconds on one timeline (the recording's). Sound is mono
// 16-bit at `rate` samples per second, its first sample at `start`, or
// placed packet by packet by the recording's timestamps.
//
// Call order: flash_onsets() on the brightness of each video frame; for the
// show, expected_to_found() pairs them with the flash times the show draws;
// sound_onset() finds the hit near each. A hit is the first millisecond whose
// next 5 ms carry at least six times the power of the 40 ms before it.
// summarise() gives the median and the spread of what was found.
#pragma once

#include <cstdint>
#include <vector>

struct Frame {
    double time;   // presentation time, s
    double luma;   // mean brightness
};

// Where a packet of the recorded sound begins: its first sample and its time.
struct Anchor {
    long sample;
    double time;
};

struct Sound {
    double start;                  // s: time of samples[0] when there are no anchors
    int rate;                      // samples per second
    std::vector<int16_t> samples;  // mono
    std::vector<Anchor> anchors;   // ascending; a recorder that lost packets says so here
};

// The time of a sample, and the sample at a time, through the anchors.
double sample_time(const Sound &sound, long sample);
long time_sample(const Sound &sound, double time);

struct Summary {
    int count;
    double median, min, max, spread;   // ms; spread = max - min
};

// Times of the frames at which the picture turns bright: the first frame
// above lo + 0.3 (hi - lo) after one below it (lo, hi: the darkest and
// brightest frames). Empty when the brightness hardly varies.
std::vector<double> flash_onsets(const std::vector<Frame> &frames);

// The time of the frame that opens the largest change of brightness from the
// frame before it, among the frames in [from, to] s: a cut between scenes.
// -1 when no change there reaches min_step.
double brightness_step(const std::vector<Frame> &frames, double from, double to, double min_step);

// For each expected time (s of the show, ascending), the found flash that
// pairs with it, or -1. From each way of pairing a first flash, every next
// expected time is looked for at the same interval from the last pair, up to
// `tolerance` s early or a second late (the picture may have waited for the
// sound), the nearest winning; the pairing that pairs the most wins.
std::vector<double> expected_to_found(const std::vector<double> &expected, const std::vector<double> &found,
                                      double tolerance);

// The first hit in [from, to] s, or -1 when there is none.
double sound_onset(const Sound &sound, double from, double to);

// When the recording played the music's moment `music_at`: the music's
// loudness over [music_at - 0.1, music_at + 0.3] s, in 1 ms steps, is matched
// against the recording's within `search` s of `guess`. Returns the time on
// the recording's timeline, or -1 when nothing there resembles it.
double locate_in_recording(const Sound &recorded, const Sound &music, double music_at, double guess, double search);

// Where the recorded sound was in the music when it was cut off: the last
// `seconds` before the recording falls silent are matched, by their 10 ms
// loudness, against the whole music. Returns the music's position (s) at the
// cut, or -1 when the recording has no sound.
double music_position_at_cut(const Sound &recorded, const Sound &music, double seconds);

// A stretch of exact digital silence in a recording: what a sound server
// plays when its queue has run dry.
struct Silence {
    double time;      // s, on the recording's timeline
    double seconds;   // how long
};

// The runs of at least `min_seconds` of samples within one step of zero,
// between the recording's first and last sound (the quiet before the music
// starts and after it stops is no dropout).
std::vector<Silence> silences(const Sound &recorded, double min_seconds);

// Median, range and spread of the values >= -1e8 (misses are given as -1e9).
Summary summarise(const std::vector<double> &values_ms);
