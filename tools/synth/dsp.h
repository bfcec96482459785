// dsp.h -- the synthesiser's building blocks: random numbers, oscillators, envelopes, filters, effects
//
// Everything here is plain single-threaded arithmetic on floats; nothing reads
// the clock or the environment, so the same calls give the same samples on
// every run. Units: frequencies in Hz, times in seconds, gains linear.
#pragma once

#include <cstdint>
#include <vector>

constexpr int SAMPLE_RATE = 44100;
constexpr float PI_F = 3.14159265f;

// A 32-bit linear congruential generator; each user starts it from its own
// fixed value, so the noise of every voice is the same on every render.
struct Random {
    uint32_t state;
    float unit()      // 0 .. 1
    {
        state = state * 1664525u + 1013904223u;
        return (float)(state >> 8) * (1.0f / 16777216.0f);
    }
    float bipolar() { return unit() * 2.0f - 1.0f; }   // -1 .. 1
};

float midi_hz(float note);                   // 69 -> 440 Hz
float db_gain(float db);                     // -6 -> 0.501

// Band-limited oscillators on a phase in 0..1 advancing by inc per sample.
float osc_saw(float phase, float inc);
float osc_square(float phase, float inc);
float osc_sine(float phase);
inline float phase_advance(float phase, float inc)
{
    phase += inc;
    return phase >= 1.0f ? phase - 1.0f : phase;
}

// A state-variable filter (trapezoidal); set() may run every few samples.
struct Svf {
    float g = 0, k = 1, a1 = 0, a2 = 0, a3 = 0, ic1 = 0, ic2 = 0;
    float low = 0, band = 0, high = 0;
    void set(float cutoff_hz, float resonance);   // resonance 0 (none) .. 0.97
    void run(float x);                            // fills low, band, high
};

// One-pole smoothing low-pass and a DC-blocking high-pass.
struct OnePole {
    float a = 0, z = 0;
    void set(float cutoff_hz);
    float low(float x) { z += a * (x - z); return z; }
    float high(float x) { return x - low(x); }
};

// Attack / decay / sustain / release, stepped once per sample. gate_samples is
// the held length; the release starts there.
struct Adsr {
    float attack_step, decay_mul, sustain, release_mul;
    float level = 0;
    bool attacking = true;
    void init(float attack_s, float decay_s, float sustain_level, float release_s);
    float step(bool gate);
};

// A stereo reverb of parallel comb filters and series all-passes, fed mono.
struct Reverb {
    static const int COMBS = 8, ALLPASSES = 4;
    std::vector<float> comb[2][COMBS], allpass[2][ALLPASSES];
    int comb_pos[2][COMBS] = {}, allpass_pos[2][ALLPASSES] = {};
    float comb_store[2][COMBS] = {};
    float feedback = 0.84f, damp = 0.3f;
    void init(float room, float damping);
    void run(float in, float *out_l, float *out_r);
};

// Soft saturation that stays linear for small values and bends towards +-1.
float soft_clip(float x);
