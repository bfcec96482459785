// score.h -- the score of "tarn_ost": the show's timeline as the music sees it, and the note list
//
// The main part runs at one tempo, BEAT_S seconds a beat (130.33 beats per
// minute), on a bar grid whose first bar line is at MAIN_START_S; a 2/4 bar and
// a 3/4 bar shift the grid so that as many cuts as possible fall on bar lines.
// The intro (0 .. INTRO_END_S) is in free time around its flashes and title
// words; the outro starts at OUTRO_START_S under the credits. build_score()
// returns every note of the piece in a fixed order.
//
// The intro's flashes and title triggers, the shake windows and the fire
// entries come from the show's own tables in data/, compiled into the
// synthesiser. The section times below are exact musical positions; the
// soundtrack test checks them against the script's end times.
#pragma once

#include <vector>

#include "core/frame.h"
#include "tools/synth/voices.h"

constexpr double SHOW_END_S = SHOW_SECONDS;   // the show's last cut
constexpr double TAIL_S = 1.0;            // the final chord fades out after it
constexpr double RENDER_S = SHOW_END_S + TAIL_S;
constexpr double BEAT_S = 20302.0 / 44100.0;   // 0.46036 s, 130.33 beats per minute
constexpr double INTRO_END_S = 59.16;
constexpr double MAIN_START_S = 60.88;    // first bar line of the main part
constexpr double OUTRO_START_S = 295.26;  // the credits begin

struct TimeSpan {
    float start, end;   // s, absolute
};

// Runs of fire entries in the script: from the end of the entry before a run
// to the end of its last fire entry, in show order.
std::vector<TimeSpan> fire_runs();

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
