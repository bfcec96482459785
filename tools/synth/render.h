// render.h -- renders the score to 16-bit stereo PCM at 44100 Hz
//
// render_pcm() builds the score, renders every note into the buses, runs the
// side-chain, echo and reverb, then the master chain: DC block, level to a
// fixed master gain, a look-ahead limiter with its ceiling at LIMIT_CEILING_DB,
// and a dither from a fixed random start value. Same build, same samples.
#pragma once

#include <cstdint>
#include <vector>

constexpr float LIMIT_CEILING_DB = -2.2f;   // MP3 decoding adds up to about 1.1 dB of overshoot
constexpr float MASTER_GAIN_DB = -6.5f;

struct RenderReport {
    int notes;
    float peak_db;          // after the limiter, dBFS
    float limited_share;
    float main_rms_db;      // loudness of the main part (60.88 .. 295.26 s) before the limiter, dBFS    // part of the samples the limiter turned down by more than 1 dB
};

// Fills pcm with interleaved left/right samples, RENDER_S seconds long. With
// solo set to an Instrument, only that instrument's notes are rendered (at the
// level it has in the full mix), for balance checks.
void render_pcm(std::vector<int16_t> &pcm, RenderReport *report, int solo = -1);
