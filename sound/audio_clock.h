// audio_clock.h -- the audio clock's arithmetic: the position the listener hears, from the output's reports
//
// The output reports after each block it takes (MixReport): the music's
// position at the end of what it has been handed, when, and the latency the
// output reported right then (how much it holds ahead of the listener: a
// sound server's own reading for the show's stream, or the output's buffer
// size when it says nothing). The position heard at the report is samples -
// latency; audio_clock_advance() moves it on with the monotonic clock between
// reports, never past what was handed over (when no report comes, the sound
// has stalled and the position holds there), and reads ahead by the
// picture's lead.
//
// The latency is read anew with every report. Each report tells when the
// listener hears the count's start (the report's time less the samples heard
// by then, samples - latency); the clock follows the median of that moment
// over the last AUDIO_REPORTS reports. A queue that drains between reports
// and is topped up by two blocks at once (as a sound server's is) changes the
// latency but not that moment, one odd reading (a server's timing update
// arriving late) moves nothing, and a real change (the stream moved to
// another output, the server's period changed) is taken after half of them,
// a fraction of a second. Reports further apart in time than in samples
// (a pause, an output that starved) start the median afresh. What the clock hands out never runs backwards:
// when the sound is further on by more than AUDIO_STEP_SECONDS the clock
// steps to it; when it is behind by more than AUDIO_HOLD_SECONDS (a move to
// a slower output) the clock stands until the sound comes, the quickest way
// there without going back; a smaller disagreement is slewed away over
// AUDIO_SLEW_SECONDS. So a new latency is taken within a second.
// audio_clock_rebase() (a seek) is the one way back.
//
// Pure arithmetic: tests feed it reports of a simulated output.
// Units: positions and latencies in samples, times in ns of the monotonic clock.
#pragma once

#include <cstdint>

constexpr double AUDIO_SLEW_SECONDS = 0.3;   // a small disagreement is gone after about this long
constexpr double AUDIO_STEP_SECONDS = 0.1;   // the sound further on by more is stepped to
constexpr double AUDIO_HOLD_SECONDS = 0.02;  // the sound behind by more is waited for
enum { AUDIO_REPORTS = 9 };                  // the reports the heard moment is the median of

// What the output last reported.
struct MixReport {
    int64_t samples;   // the music's position at the end of the samples handed to the output
    int64_t time_ns;   // monotonic time of the report
    int latency;       // samples the output held ahead of the listener then
};

// The audio clock's one state record (the show's is sound_state.clock).
struct AudioClock {
    int rate;               // samples per second of the output
    int lead;               // samples: how long a frame drawn now takes to reach the screen
    int64_t base;           // samples: the music's position where counting began (0, or the last seek's)
    double position;        // samples: the last position handed out; never decreases but for a rebase
    int64_t position_ns;    // when it was handed out; -1 before the first reading
    int steps;              // disagreements stepped over rather than slewed
    int64_t start_ns;       // when the listener hears the count's start: the median of the recent reports'
    int64_t recent[AUDIO_REPORTS];   // that moment by the latest reports, oldest first
    int recent_count;       // how many of them are filled
    int64_t recent_ns;      // the time of the latest report taken in; -1 before the first
    int64_t recent_samples; // and its samples
};

AudioClock audio_clock_new(int rate);
double audio_clock_advance(AudioClock *clock, MixReport report, int64_t now_ns);
// The count now starts at `samples` (a seek): the clock reads that position
// until a report hands samples past it, then follows them from there; the
// lead and the steps stay.
void audio_clock_rebase(AudioClock *clock, int64_t samples);
