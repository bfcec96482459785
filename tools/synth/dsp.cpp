// dsp.cpp -- oscillators, filters, envelopes and the reverb of the synthesiser
#include "tools/synth/dsp.h"

#include <cmath>

// Equal temperament around note 69 at 440 Hz, each semitone a factor of 2^(1/12): note 81 gives
// 880 Hz and note 57 gives 220 Hz.
float midi_hz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }
// Converts decibels to an amplitude ratio: -6 dB gives about 0.501 and +20 dB gives 10.
float db_gain(float db) { return std::pow(10.0f, db / 20.0f); }

// The polynomial band-limited step: removes most aliasing of the jump.
static float blep(float t, float dt)
{
    // The correction is nonzero only within one increment dt of the wrap. Just after it, t = 0
    // gives -1 and t = dt gives 0. Just before it, t = 1 - dt gives 0 and t = 1 gives +1, so the
    // step is smoothed across two samples.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// The naive ramp runs from -1 up to +1 and falls back at the wrap; that downward jump is why the
// correction is subtracted.
float osc_saw(float phase, float inc) { return 2.0f * phase - 1.0f - blep(phase, inc); }

float osc_square(float phase, float inc)
{
    // The square jumps up at phase 0 and down at 0.5, so it needs two corrections. The second one
    // is evaluated on the phase shifted by a half, which centres its window on 0.5.
    float v = phase < 0.5f ? 1.0f : -1.0f;
    v += blep(phase, inc);
    float shifted = phase + 0.5f;
    if (shifted >= 1.0f)
        shifted -= 1.0f;
    return v - blep(shifted, inc);
}

float osc_sine(float phase) { return std::sin(2.0f * PI_F * phase); }

void Svf::set(float cutoff_hz, float resonance)
{
    // Keeps the cutoff between 10 Hz and 19845 Hz (0.45 × 44100), so tan() stays well away from
    // its pole at the Nyquist frequency.
    if (cutoff_hz > SAMPLE_RATE * 0.45f)
        cutoff_hz = SAMPLE_RATE * 0.45f;
    if (cutoff_hz < 10.0f)
        cutoff_hz = 10.0f;
    g = std::tan(PI_F * cutoff_hz / SAMPLE_RATE);
    // Resonance 0 gives damping k = 2; 0.97 gives k = 0.06, close to self-oscillation.
    k = 2.0f - 2.0f * resonance;
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
}

void Svf::run(float x)
{
    // ic1 and ic2 are the two integrator states. Each is updated as 2·v − ic, the trapezoidal
    // rule, and the high-pass output is what remains of x after the damped band and the low-pass
    // are removed.
    float v3 = x - ic2;
    float v1 = a1 * ic1 + a2 * v3;
    float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    low = v2;
    band = v1;
    high = x - k * v1 - v2;
}

// Coefficient of a one-pole filter matched to the cutoff: at 18 Hz, a ≈ 0.00256 per sample.
void OnePole::set(float cutoff_hz) { a = 1.0f - std::exp(-2.0f * PI_F * cutoff_hz / SAMPLE_RATE); }

void Adsr::init(float attack_s, float decay_s, float sustain_level, float release_s)
{
    // The attack is linear over attack_s·SR + 1 samples; the +1 turns a zero time into a
    // one-sample step instead of a division by zero. Decay and release are exponential, with time
    // constants of the same length.
    attack_step = 1.0f / (attack_s * SAMPLE_RATE + 1.0f);
    decay_mul = std::exp(-1.0f / (decay_s * SAMPLE_RATE + 1.0f));
    sustain = sustain_level;
    release_mul = std::exp(-1.0f / (release_s * SAMPLE_RATE + 1.0f));
    level = 0;
    attacking = true;
}

float Adsr::step(bool gate)
{
    // Release scales the current level from wherever it stands, even mid-attack. The attacking
    // flag is reset only by init(), so a gate that opens again after the attack has finished heads
    // towards the sustain level without a new attack.
    if (!gate) {
        level *= release_mul;
        return level;
    }
    if (attacking) {
        level += attack_step;
        if (level >= 1.0f) {
            level = 1.0f;
            attacking = false;
        }
        return level;
    }
    // Moves the level geometrically towards the sustain level, from above or from below.
    level = sustain + (level - sustain) * decay_mul;
    return level;
}

void Reverb::init(float room, float damping)
{
    // Comb and all-pass lengths in samples (mutually prime-ish), the right
    // channel a little longer for width.
    static const int comb_len[COMBS] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    // The right channel's delay lines are each 23 samples longer, so the two channels decorrelate.
    static const int allpass_len[ALLPASSES] = {556, 441, 341, 225};
    for (int ch = 0; ch < 2; ch++) {
        for (int i = 0; i < COMBS; i++)
            comb[ch][i].assign(comb_len[i] + ch * 23, 0.0f);
        for (int i = 0; i < ALLPASSES; i++)
            allpass[ch][i].assign(allpass_len[i] + ch * 23, 0.0f);
    }
    feedback = room;
    damp = damping;
}

void Reverb::run(float in, float *out_l, float *out_r)
{
    float *outs[2] = {out_l, out_r};
    for (int ch = 0; ch < 2; ch++) {
        float sum = 0;
        for (int i = 0; i < COMBS; i++) {
            std::vector<float> &buf = comb[ch][i];
            int &pos = comb_pos[ch][i];
            // Reading before writing at the same position gives each line a delay of exactly its
            // length.
            float y = buf[pos];
            // comb_store is a one-pole low-pass inside the feedback path, so the high frequencies
            // of the tail die faster as damp rises.
            comb_store[ch][i] = y * (1.0f - damp) + comb_store[ch][i] * damp;
            buf[pos] = in + comb_store[ch][i] * feedback;
            if (++pos == (int)buf.size())
                pos = 0;
            sum += y;
        }
        for (int i = 0; i < ALLPASSES; i++) {
            std::vector<float> &buf = allpass[ch][i];
            int &pos = allpass_pos[ch][i];
            float b = buf[pos];
            // An all-pass with gain 0.5: the line stores input plus half the delayed value, and
            // the output is the delayed value minus the input.
            buf[pos] = sum + b * 0.5f;
            if (++pos == (int)buf.size())
                pos = 0;
            sum = b - sum;
        }
        *outs[ch] = sum;
    }
}

float soft_clip(float x)
{
    // Linear up to 0.5, then a smooth knee that reaches 1 only at infinity.
    float a = std::fabs(x);
    if (a <= 0.5f)
        return x;
    // The tanh knee starts at 0.5 with slope 1, so the curve is continuous and has no corner
    // there. For x = 1: 0.5 + 0.5·tanh(1) ≈ 0.881.
    float y = 0.5f + 0.5f * std::tanh((a - 0.5f) * 2.0f);
    return x < 0 ? -y : y;
}
