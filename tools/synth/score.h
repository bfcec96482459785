// score.h -- the score of "tarn_ost": the show's timeline as the music sees it, and the note list
//
// The main part runs at one tempo, BEAT_S seconds a beat (130.33 beats per
// minute), on a bar grid whose first bar line is at MAIN_START_S; a 2/4 bar and
// a 3/4 bar shift the grid so that as many cuts as possible fall on bar lines.
// The intro (0 .. INTRO_END_S) is in free time around its flashes and title
// words; the outro starts at OUTRO_START_S under the credits. build_score()
// returns every note of the piece in a fixed order.
//
// The tables below copy the show's timeline (intro flashes and title
// triggers, shake windows, fire entries); the soundtrack test checks the shake
// windows, the fire runs and the intro, outro and end times against the
// engine's own tables, and finds an onset at every intro flash in the decoded file.
#pragma once

#include <vector>

#include "tools/synth/voices.h"

constexpr double SHOW_END_S = 319.44;     // the show's last cut
constexpr double TAIL_S = 1.0;            // the final chord fades out after it
constexpr double RENDER_S = SHOW_END_S + TAIL_S;
constexpr double BEAT_S = 20302.0 / 44100.0;   // 0.46036 s, 130.33 beats per minute
constexpr double INTRO_END_S = 59.16;
constexpr double MAIN_START_S = 60.88;    // first bar line of the main part
constexpr double OUTRO_START_S = 295.26;  // the credits begin

struct TimeSpan {
    float start, end;   // s, absolute
};

// Intro flashes (the two lists of the intro scene that fall inside the intro).
constexpr float SCORE_FLASH_A[11] = {5.0f, 9.5f, 13.9f, 15.8f, 20.0f, 22.0f, 24.0f, 28.0f, 30.0f, 32.0f, 36.0f};
constexpr float SCORE_FLASH_B[10] = {5.5f, 10.0f, 14.4f, 16.3f, 20.5f, 22.5f, 24.5f, 28.5f, 30.5f, 32.0f};
constexpr float SCORE_TITLE_TIMES[8] = {39.96f, 42.0f, 44.3f, 46.4f, 48.45f, 50.5f, 52.52f, 54.5f};

// Camera shake windows, in the order of the show's effect table.
constexpr TimeSpan SCORE_SHAKES[16] = {
    {112.08f, 112.47f}, {115.68f, 116.15f}, {119.40f, 119.82f}, {122.68f, 123.53f},
    { 98.61f,  99.20f}, {100.40f, 101.00f}, {102.30f, 103.00f}, {104.60f, 105.00f},
    {246.42f, 247.25f}, {200.42f, 203.61f}, {167.00f, 170.46f}, {243.00f, 247.25f},
    {285.00f, 287.85f}, {256.00f, 258.86f}, {262.00f, 265.29f}, {292.00f, 295.26f},
};

// Runs of fire entries: from the end of the entry before to the end of the last fire entry.
constexpr TimeSpan SCORE_FIRE[8] = {
    {117.98f, 122.18f}, {142.80f, 146.29f}, {192.30f, 196.23f}, {207.25f, 209.11f},
    {240.54f, 247.25f}, {252.87f, 253.28f}, {271.29f, 274.31f}, {277.32f, 280.19f},
};

// One bar of the main part and the outro.
struct Bar {
    double start;     // s
    double beat_s;    // s per beat in this bar
    int beats;        // 2, 3 or 4
};

// The bar grid from MAIN_START_S to the end of the outro.
std::vector<Bar> score_bars();

// Every note of the piece, in a fixed order.
std::vector<Note> build_score();
