// dropouts.h -- the dropout count: how often the output ran dry and played silence, from the timing of its blocks
//
// A device that ran dry played silence, so the output takes the blocks late
// by that much for good: the wall time since the first block runs ahead of
// the samples handed over (every block since sound_play, music or not, so a
// pause or a seek is no dropout). A deep queue covers a late block up to its
// slack (what it still holds when blocks come in time: the queue less one
// block); dropout_note() counts each jump of more than the slack and the
// block's own jitter, and the silence past the slack in total.
//
// Pure arithmetic: tests feed it block times. Units: samples, ns of the monotonic clock.
#pragma once

#include <cstdint>

// The dropout count's one state record (the show's is sound_state.dropouts).
struct DropoutCounter {
    int rate;
    int threshold;          // samples of lateness past the slack that count as a dropout (the block's jitter)
    int slack;              // samples the output still holds when a block comes in time
    int64_t first_ns;       // time of the first block; -1 before it
    double baseline;        // samples: the blocks' lateness when the output is fed in time
    double lost;            // samples of silence the output played in total
    int dropouts;
};

DropoutCounter dropout_counter_new(int rate, int threshold, int slack);
// Called as each block is taken, with the samples handed over before it.
void dropout_note(DropoutCounter *counter, int64_t samples_before, int64_t now_ns);
