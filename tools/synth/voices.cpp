// voices.cpp -- the instruments of the score, one function per instrument
#include "tools/synth/voices.h"

#include <algorithm>
#include <cmath>

#include "tools/synth/dsp.h"

namespace {

// Where one note writes: its first sample, its length in samples, pan gains
// and send levels.
struct Out {
    Mix *mix;
    int start, count;
    // Send levels already include the note's gain, so put() multiplies a raw sample once per bus.
    float gain_l, gain_r, verb, echo;   // pan gains and sends include the note's level
    bool ducked;
    // These are the bare instrument sends without the note gain, because callers of put_stereo
    // scale their samples by gain_l and gain_r themselves; multiplying by the gain again here
    // would apply the level twice.
    float stereo_verb, stereo_echo;     // sends of put_stereo, whose samples carry the level
    int fade_from;                      // the last samples fade to zero, so no note ends in a click
    float fade_step;
    // Inside the last fade_len samples the factor falls linearly: with count 1000 and fade_len
    // 100, fade_from is 900, i = 950 gives 50 × 0.01 = 0.5, and the last sample gives 0.01.
    float fade(int i) const { return i < fade_from ? 1.0f : (float)(count - i) * fade_step; }
    void put(int i, float v)
    {
        int at = start + i;
        v *= fade(i);
        if (ducked)
            v *= mix->duck[at / DUCK_STEP];
        // Mono samples are panned here with the note's gains and summed into the dry and send
        // buses, so overlapping notes add.
        mix->left[at] += v * gain_l;
        mix->right[at] += v * gain_r;
        mix->verb[at] += v * verb;
        mix->echo[at] += v * echo;
    }
    void put_stereo(int i, float l, float r)
    {
        int at = start + i;
        l *= fade(i);
        r *= fade(i);
        if (ducked) {
            float d = mix->duck[at / DUCK_STEP];
            l *= d;
            r *= d;
        }
        mix->left[at] += l;
        mix->right[at] += r;
        // The sends get the mid of the two channels, so a sound panned hard to one side still
        // reaches reverb and echo at half strength.
        mix->verb[at] += (l + r) * 0.5f * stereo_verb;
        mix->echo[at] += (l + r) * 0.5f * stereo_echo;
    }
};

// Per-instrument constants; render_note turns gain, verb and echo into the note's Out, and tail_s
// both extends the note past its held length and sets its fade length.
struct Voicing {
    float gain, tail_s, verb, echo;
    bool ducked;
};

// Level, release tail after the held length, sends and side-chain per instrument.
const Voicing voicings[INST_COUNT] = {
    //   gain   tail   verb   echo  ducked
    {   0.5f, 0.80f, 0.04f, 0.00f, false  },  // kick
    {  0.76f, 0.60f, 0.22f, 0.00f, false  },  // snare
    {   1.8f, 0.40f, 0.28f, 0.00f, false  },  // clap
    {  0.85f, 0.40f, 0.08f, 0.00f, false  },  // hat
    {  0.25f, 3.00f, 0.30f, 0.00f, false  },  // crash
    {  0.44f, 0.70f, 0.25f, 0.00f, false  },  // tom
    {  0.90f, 4.00f, 0.45f, 0.00f, false  },  // boom
    {  0.30f, 1.80f, 0.50f, 0.30f, false  },  // clank
    {  0.43f, 0.15f, 0.00f, 0.00f, true   },  // bass
    {  0.07f, 2.50f, 0.55f, 0.00f, true   },  // pad
    {  0.55f, 0.50f, 0.22f, 0.30f, false  },  // lead
    {  0.16f, 0.40f, 0.20f, 0.32f, false  },  // fire
    { 0.045f, 0.30f, 0.15f, 0.35f, true   },  // arp
    { 0.025f, 5.00f, 0.50f, 0.28f, false  },  // bell
    {  0.07f, 3.50f, 0.35f, 0.00f, false  },  // drone
    {  0.16f, 0.02f, 0.35f, 0.00f, false  },  // riser
    {  0.30f, 0.10f, 0.30f, 0.00f, false  },  // crackle
    {  0.10f, 1.50f, 0.50f, 0.25f, false  },  // stab
};

uint32_t note_start_value(const Note &n, int start)
{
    // The noise seed depends only on the start sample and instrument, so re-rendering gives
    // identical noise, and two instruments starting on the same sample get different seeds. The
    // unsigned arithmetic wraps by design of the type.
    return (uint32_t)start * 2654435761u ^ ((uint32_t)n.instrument * 40503u + 12345u);
}

void kick(const Note &n, Out &o)
{
    // Pitch 36 gives tune 1, pitch 48 doubles every frequency below.
    float tune = std::pow(2.0f, (n.pitch - 36.0f) / 12.0f);
    float phase = 0;
    Random rnd{note_start_value(n, o.start)};
    for (int i = 0; i < o.count; i++) {
        float t = (float)i / SAMPLE_RATE;
        // The frequency sweeps from 166 Hz at the onset toward 46 Hz (times tune) with a 32 ms
        // time constant, which gives the pitch drop of the hit.
        float f = (46.0f + 120.0f * std::exp(-t / 0.032f)) * tune;
        phase = phase_advance(phase, f / SAMPLE_RATE);
        // Full level for the first 15 ms, then an exponential decay with a 0.26 s time constant.
        float amp = t < 0.015f ? 1.0f : std::exp(-(t - 0.015f) / 0.26f);
        float click = rnd.bipolar() * std::exp(-t / 0.0025f) * 0.35f;
        o.put(i, soft_clip(1.5f * osc_sine(phase) * amp + click));
    }
}

void snare(const Note &n, Out &o)
{
    Random rnd{note_start_value(n, o.start)};
    Svf hp;
    // param 0 puts the noise highpass at 1400 Hz, param 1 at 3400 Hz; the same param lengthens the
    // noise decay from 0.10 to 0.18 s below.
    hp.set(1400.0f + 2000.0f * n.param, 0.1f);
    float tune = std::pow(2.0f, (n.pitch - 50.0f) / 12.0f);
    for (int i = 0; i < o.count; i++) {
        float t = (float)i / SAMPLE_RATE;
        float tone = (std::sin(2 * PI_F * 185 * tune * t) + 0.5f * std::sin(2 * PI_F * 330 * tune * t)) * std::exp(-t / 0.045f);
        hp.run(rnd.bipolar());
        float noise = hp.high * std::exp(-t / (0.10f + 0.08f * n.param));
        o.put(i, 0.55f * tone + 0.9f * noise);
    }
}

void clap(const Note &n, Out &o)
{
    Random rnd{note_start_value(n, o.start)};
    Svf bp;
    bp.set(1250.0f, 0.45f);
    for (int i = 0; i < o.count; i++) {
        float t = (float)i / SAMPLE_RATE;
        float env = 0;
        // Three short bursts 11 ms apart, each decaying in 3.5 ms, imitate several hands; from 30
        // ms on a longer 0.11 s tail is added.
        for (int b = 0; b < 3; b++) {
            float d = t - b * 0.011f;
            if (d >= 0)
                env += std::exp(-d / 0.0035f);
        }
        if (t > 0.03f)
            env += 0.8f * std::exp(-(t - 0.03f) / 0.11f);
        bp.run(rnd.bipolar());
        o.put(i, bp.band * env * 2.2f);
    }
}

void metal(const Note &n, Out &o, float decay_s, float highpass_hz, float spread)
{
    // Inharmonic ratios, so the six square waves never line up into a pitched tone.
    static const float ratios[6] = {2.0f, 3.0f, 4.16f, 5.43f, 6.79f, 8.21f};
    Random rnd{note_start_value(n, o.start)};
    float phases[6] = {};
    // Hats use spread 1.0 (base 310 Hz), crashes spread 1.7 (base 527 Hz), both from render_note.
    float base = 310.0f * spread;
    Svf hp, hp2;
    hp.set(highpass_hz, 0.2f);
    hp2.set(highpass_hz, 0.2f);
    for (int i = 0; i < o.count; i++) {
        float t = (float)i / SAMPLE_RATE;
        float sq = 0;
        for (int k = 0; k < 6; k++) {
            phases[k] = phase_advance(phases[k], base * ratios[k] / SAMPLE_RATE);
            sq += phases[k] < 0.5f ? 1.0f : -1.0f;
        }
        float x = sq * 0.12f + rnd.bipolar() * 0.6f;
        hp.run(x);
        // Two highpass stages in series remove more low end than one would.
        hp2.run(hp.high);
        // A 1 ms linear ramp keeps the onset from clicking before the exponential decay takes
        // over.
        float env = (t < 0.001f ? t / 0.001f : 1.0f) * std::exp(-t / decay_s);
        o.put(i, hp2.high * env);
    }
}

void tom(const Note &n, Out &o)
{
    Random rnd{note_start_value(n, o.start)};
    float hz = midi_hz(n.pitch), phase = 0;
    for (int i = 0; i < o.count; i++) {
        float t = (float)i / SAMPLE_RATE;
        // The pitch starts 70 % above the note and settles on it with a 40 ms time constant.
        phase = phase_advance(phase, hz * (1.0f + 0.7f * std::exp(-t / 0.04f)) / SAMPLE_RATE);
        float body = osc_sine(phase) * std::exp(-t / 0.24f);
        float stick = rnd.bipolar() * std::exp(-t / 0.012f) * 0.25f;
        o.put(i, soft_clip(1.3f * body + stick));
    }
}

void boom(const Note &n, Out &o)
{
    Random rnd{note_start_value(n, o.start)};
    Svf lp;
    float phase = 0;
    for (int i = 0; i < o.count; i++) {
        float t = (float)i / SAMPLE_RATE;
        // The lowpass cutoff is retuned in 16-sample steps; it closes from 4320 Hz toward 120 Hz,
        // darkening the noise as it decays.
        if ((i & 15) == 0)
            lp.set(120.0f + 4200.0f * std::exp(-t / 0.12f), 0.15f);
        phase = phase_advance(phase, (29.0f + 70.0f * std::exp(-t / 0.18f)) / SAMPLE_RATE);
        // param lengthens the body from a 0.45 s decay at 0 to 1.35 s at 1.
        float body = osc_sine(phase) * (t < 0.002f ? t / 0.002f : 1.0f) * std::exp(-t / (0.45f + 0.9f * n.param));
        lp.run(rnd.bipolar());
        float noise = lp.low * std::exp(-t / 0.35f) * 1.2f;
        o.put(i, soft_clip(1.4f * body + noise));
    }
}

void clank(const Note &n, Out &o)
{
    Random rnd{note_start_value(n, o.start)};
    float hz = midi_hz(n.pitch), pc = 0, pm = 0, pm2 = 0;
    Svf hp;
    hp.set(3000.0f, 0.1f);
    for (int i = 0; i < o.count; i++) {
        float t = (float)i / SAMPLE_RATE;
        // Two modulators at non-integer ratios of the carrier give a metallic FM spectrum; the
        // index falls from 5.1 to 0.6 within a few tenths of a second.
        pm = phase_advance(pm, hz * 1.414f / SAMPLE_RATE);
        pm2 = phase_advance(pm2, hz * 2.76f / SAMPLE_RATE);
        float index = 4.5f * std::exp(-t / 0.09f) + 0.6f;
        pc = phase_advance(pc, hz / SAMPLE_RATE);
        float c = std::sin(2 * PI_F * pc + index * osc_sine(pm) + 0.7f * index * osc_sine(pm2));
        hp.run(rnd.bipolar());
        // A 4 ms highpassed noise tick marks the strike.
        float tick = hp.high * std::exp(-t / 0.004f);
        o.put(i, c * std::exp(-t / 0.32f) * (t < 0.0008f ? t / 0.0008f : 1.0f) + tick);
    }
}

void bass(const Note &n, Out &o, int held)
{
    // p2 starts at a different phase and runs 0.4 % sharp, so the two oscillators beat slowly
    // instead of cancelling.
    float hz = midi_hz(n.pitch), p1 = 0, p2 = 0.3f;
    Svf lp;
    Adsr amp;
    amp.init(0.003f, 0.25f, 0.75f, 0.025f);
    for (int i = 0; i < o.count; i++) {
        float t = (float)i / SAMPLE_RATE;
        if ((i & 7) == 0)
            lp.set(110.0f + (250.0f + 2600.0f * n.param) * std::exp(-t / 0.11f) + 150.0f * n.param, 0.35f);
        p1 = phase_advance(p1, hz / SAMPLE_RATE);
        p2 = phase_advance(p2, hz * 1.004f / SAMPLE_RATE);
        lp.run(osc_saw(p1, hz / SAMPLE_RATE) * 0.6f + osc_square(p2, hz / SAMPLE_RATE) * 0.4f);
        // The unfiltered sine at the fundamental keeps the low end steady while the filter closes.
        float v = lp.low + 0.55f * osc_sine(p1);
        // The envelope gate stays open while i < held and releases after, so the tail samples
        // carry the release.
        o.put(i, soft_clip(1.3f * v) * amp.step(i < held));
    }
}

void pad(const Note &n, Out &o, int held)
{
    // Three voices, detuned by about a tenth of a semitone either way, are spread around the
    // note's own pan.
    static const float detune[3] = {-0.11f, 0.0f, 0.12f};
    static const float spread[3] = {-0.7f, 0.0f, 0.7f};
    float hz[3], ph[3];
    float gl[3], gr[3];
    for (int k = 0; k < 3; k++) {
        hz[k] = midi_hz(n.pitch + detune[k]);
        ph[k] = 0.31f * k;
        // Each voice gets its own constant-power pan, which is why render_note sets gain_l and
        // gain_r both to the plain gain for pads.
        float p = std::fmax(-1.0f, std::fmin(1.0f, n.pan + spread[k]));
        gl[k] = std::cos((p + 1) * PI_F / 4);
        gr[k] = std::sin((p + 1) * PI_F / 4);
    }
    Svf lp[2];
    Adsr amp;
    // The attack is 0.85 s at param 0 and 0.25 s at param 1.
    amp.init(0.25f + 0.6f * (1.0f - n.param), 0.9f, 0.8f, 0.9f);
    for (int i = 0; i < o.count; i++) {
        // The sweep uses show time, not note time, so consecutive pad notes continue one common
        // filter movement.
        float t = (float)(o.start + i) / SAMPLE_RATE;   // the sweep follows show time
        if ((i & 15) == 0) {
            float cut = (350.0f + 2600.0f * n.param) * (1.0f + 0.25f * std::sin(2 * PI_F * 0.11f * t));
            lp[0].set(cut, 0.2f);
            lp[1].set(cut * 1.05f, 0.2f);
        }
        float l = 0, r = 0;
        for (int k = 0; k < 3; k++) {
            ph[k] = phase_advance(ph[k], hz[k] / SAMPLE_RATE);
            float s = osc_saw(ph[k], hz[k] / SAMPLE_RATE);
            l += s * gl[k];
            r += s * gr[k];
        }
        lp[0].run(l);
        lp[1].run(r);
        float e = amp.step(i < held);
        // Samples are scaled by the note gain here because put_stereo applies no gain of its own.
        o.put_stereo(i, lp[0].low * e * o.gain_l, lp[1].low * e * o.gain_r);
    }
}

void lead(const Note &n, Out &o, int held)
{
    float hz = midi_hz(n.pitch), p1 = 0, p2 = 0.5f, vib = 0;
    Svf lp;
    Adsr amp;
    amp.init(0.008f, 0.35f, 0.72f, 0.12f);
    for (int i = 0; i < o.count; i++) {
        float t = (float)i / SAMPLE_RATE;
        vib = phase_advance(vib, 5.3f / SAMPLE_RATE);
        // Vibrato is absent for the first 0.18 s, then grows linearly to its full depth of 0.85 %
        // by about 0.51 s.
        float depth = std::fmin(1.0f, std::fmax(0.0f, (t - 0.18f) * 3.0f)) * 0.0085f;
        float f = hz * (1.0f + depth * osc_sine(vib));
        if ((i & 7) == 0)
            lp.set(700.0f + 1400.0f * n.param + 3200.0f * std::exp(-t / 0.2f) * n.param, 0.28f);
        p1 = phase_advance(p1, f / SAMPLE_RATE);
        p2 = phase_advance(p2, f * 1.005f / SAMPLE_RATE);
        lp.run(osc_saw(p1, f / SAMPLE_RATE) * 0.55f + osc_square(p2, f / SAMPLE_RATE) * 0.45f);
        o.put(i, lp.low * amp.step(i < held));
    }
}

void fire(const Note &n, Out &o, int held)
{
    float hz = midi_hz(n.pitch), pc = 0, pm = 0;
    Adsr amp;
    amp.init(0.004f, 0.16f, 0.45f, 0.08f);
    Svf lp;
    lp.set(5200.0f, 0.1f);
    for (int i = 0; i < o.count; i++) {
        float t = (float)i / SAMPLE_RATE;
        // The FM index decays from 3.5 + 0.8 × param to 0.9 + 0.8 × param, so the attack is
        // brighter than the body.
        float index = 2.6f * std::exp(-t / 0.12f) + 0.9f + 0.8f * n.param;
        pm = phase_advance(pm, hz * 2.0f / SAMPLE_RATE);
        pc = phase_advance(pc, hz / SAMPLE_RATE);
        float s = std::sin(2 * PI_F * pc + index * osc_sine(pm));
        // tanh saturates the FM tone before a fixed 5200 Hz lowpass.
        lp.run(std::tanh(2.2f * s));
        o.put(i, lp.low * amp.step(i < held));
    }
}

void arp(const Note &n, Out &o, int held)
{
    float hz = midi_hz(n.pitch), p = 0;
    Svf lp;
    Adsr amp;
    // Sustain level 0 makes each arp note a pluck that dies away even while held.
    amp.init(0.002f, 0.18f, 0.0f, 0.05f);
    for (int i = 0; i < o.count; i++) {
        float t = (float)i / SAMPLE_RATE;
        if ((i & 7) == 0)
            lp.set(350.0f + 5200.0f * n.param * std::exp(-t / 0.07f), 0.3f);
        p = phase_advance(p, hz / SAMPLE_RATE);
        lp.run(osc_square(p, hz / SAMPLE_RATE));
        o.put(i, lp.low * amp.step(i < held));
    }
}

void bell(const Note &n, Out &o)
{
    float hz = midi_hz(n.pitch), pc = 0, pm = 0, p2 = 0;
    for (int i = 0; i < o.count; i++) {
        float t = (float)i / SAMPLE_RATE;
        pm = phase_advance(pm, hz * 3.5f / SAMPLE_RATE);
        pc = phase_advance(pc, hz / SAMPLE_RATE);
        p2 = phase_advance(p2, hz * 2.0f / SAMPLE_RATE);
        // The modulator at 3.5 times the carrier gives a bell's inharmonic partials; the index
        // fades over about half a second.
        float index = 2.8f * std::exp(-t / 0.45f);
        float s = std::sin(2 * PI_F * pc + index * osc_sine(pm)) + 0.25f * osc_sine(p2) * std::exp(-t / 0.6f);
        // The decay time grows from 1.2 s at param 0 to 2.4 s at param 1.
        float env = (t < 0.002f ? t / 0.002f : 1.0f) * std::exp(-t / (1.2f + 1.2f * n.param));
        o.put(i, s * env);
    }
}

void drone(const Note &n, Out &o, int held)
{
    float hz = midi_hz(n.pitch), p1 = 0, p2 = 0.4f, p3 = 0;
    Svf lp;
    Adsr amp;
    amp.init(0.5f, 1.0f, 1.0f, 1.6f);
    for (int i = 0; i < o.count; i++) {
        // Show time again, so the slow filter wobble stays continuous across drone notes.
        float t = (float)(o.start + i) / SAMPLE_RATE;
        if ((i & 15) == 0)
            lp.set((140.0f + 700.0f * n.param) * (1.0f + 0.45f * std::sin(2 * PI_F * 0.063f * t)), 0.3f);
        p1 = phase_advance(p1, hz * 0.996f / SAMPLE_RATE);
        p2 = phase_advance(p2, hz * 1.004f / SAMPLE_RATE);
        // A sine an octave below the two detuned saws adds weight under the filtered part.
        p3 = phase_advance(p3, hz * 0.5f / SAMPLE_RATE);
        lp.run(osc_saw(p1, hz / SAMPLE_RATE) + osc_saw(p2, hz / SAMPLE_RATE));
        o.put(i, (lp.low + 0.6f * osc_sine(p3)) * amp.step(i < held));
    }
}

void riser(const Note &n, Out &o, int held)
{
    Random rnd{note_start_value(n, o.start)};
    Svf bp;
    float len = (float)held / SAMPLE_RATE;
    for (int i = 0; i < o.count; i++) {
        float t = (float)i / SAMPLE_RATE;
        // x runs from 0 to 1 over the held length and then stays at 1.
        float x = std::fmin(1.0f, t / len);
        if ((i & 15) == 0)
            bp.set(250.0f * std::pow(40.0f, x), 0.55f);
        bp.run(rnd.bipolar());
        // Level rises as x squared during the hold, then dies with a 200-sample time constant.
        float env = i < held ? x * x : std::exp(-(float)(i - held) / 200.0f);
        o.put(i, bp.band * env * 2.0f);
    }
}

void crackle(const Note &n, Out &o, int held)
{
    Random rnd{note_start_value(n, o.start)};
    Svf hp, roar;
    hp.set(1800.0f, 0.2f);
    roar.set(260.0f, 0.3f);
    float click = 0, click_pan = 0;
    // Between 20 and 80 crackles per second on average, chosen per sample at random.
    float density = (20.0f + 60.0f * n.param) / SAMPLE_RATE;   // crackles per sample
    float fade = 0.08f * SAMPLE_RATE;
    for (int i = 0; i < o.count; i++) {
        if (rnd.unit() < density) {
            click = 0.4f + 0.6f * rnd.unit();
            click_pan = rnd.bipolar() * 0.8f;
        }
        // Each crackle loses 0.35 % per sample, a decay of a few hundred samples.
        click *= 0.9965f;
        hp.run(rnd.bipolar() * click);
        roar.run(rnd.bipolar());
        // Fades in over the first 80 ms; the second term is 1 at i = held and reaches 0 80 ms
        // later, so the fade-out happens in the tail after the held length.
        float env = std::fmin(1.0f, std::fmin((float)i / fade, (float)(held - i) / fade + 1.0f));
        if (env < 0)
            env = 0;
        float c = hp.high * 1.6f, r = roar.low * 0.5f;
        // click_pan shifts each crackle between channels while the low roar stays centred.
        o.put_stereo(i, (c * (1.0f - click_pan) + r) * env * o.gain_l, (c * (1.0f + click_pan) + r) * env * o.gain_r);
    }
}

void stab(const Note &n, Out &o, int held)
{
    static const float detune[3] = {-0.09f, 0.0f, 0.1f};
    float hz[3], ph[3] = {0.0f, 0.37f, 0.71f};
    for (int k = 0; k < 3; k++)
        hz[k] = midi_hz(n.pitch + detune[k]);
    Svf lp;
    Adsr amp;
    // Sustain 0 and a 0.55 s decay make each stab a struck chord that fades even while held.
    amp.init(0.002f, 0.55f, 0.0f, 0.4f);
    for (int i = 0; i < o.count; i++) {
        float t = (float)i / SAMPLE_RATE;
        if ((i & 7) == 0)
            lp.set(500.0f + 5000.0f * std::exp(-t / 0.22f) * (0.4f + 0.6f * n.param), 0.25f);
        float s = 0;
        for (int k = 0; k < 3; k++) {
            ph[k] = phase_advance(ph[k], hz[k] / SAMPLE_RATE);
            s += osc_saw(ph[k], hz[k] / SAMPLE_RATE);
        }
        lp.run(s);
        o.put(i, lp.low * amp.step(i < held));
    }
}

} // namespace

void mix_allocate(Mix &mix, int frames)
{
    mix.frames = frames;
    mix.left.assign(frames, 0.0f);
    mix.right.assign(frames, 0.0f);
    mix.verb.assign(frames, 0.0f);
    mix.echo.assign(frames, 0.0f);
    // Duck starts at 1, no reduction; the two extra entries cover the index at / DUCK_STEP for the
    // last samples.
    mix.duck.assign(frames / DUCK_STEP + 2, 1.0f);
}

void render_note(const Note &note, Mix &mix)
{
    const Voicing &v = voicings[note.instrument];
    // Notes starting before zero or at or after the end of the mix are dropped entirely, not
    // clipped.
    int start = (int)std::lround(note.time * SAMPLE_RATE);
    if (start < 0 || start >= mix.frames)
        return;
    int held = (int)std::lround(note.length * SAMPLE_RATE);
    // The rendered length is the held part plus the instrument's tail, then cut at the end of the
    // mix.
    int count = held + (int)(v.tail_s * SAMPLE_RATE);
    if (count > mix.frames - start)
        count = mix.frames - start;
    float pan = std::fmax(-1.0f, std::fmin(1.0f, note.pan));
    float gain = v.gain * note.velocity;
    // Constant-power pan scaled by √2, so a centred note gets about the full gain on each side.
    Out o{&mix, start, count, gain * std::cos((pan + 1) * PI_F / 4) * 1.4142f,
          gain * std::sin((pan + 1) * PI_F / 4) * 1.4142f, v.verb * gain, v.echo * gain, v.ducked,
          v.verb, v.echo, 0, 0.0f};
    // The closing fade covers 30 % of the tail, clamped to between 1 sample and the whole note; a
    // bass tail of 0.15 s fades over 45 ms.
    int fade_len = std::max(1, std::min(count, (int)(v.tail_s * 0.3f * SAMPLE_RATE)));
    o.fade_from = count - fade_len;
    o.fade_step = 1.0f / (float)fade_len;
    // Instruments without a held length ignore it and are shaped only by their own decays and the
    // closing fade.
    switch (note.instrument) {
    case INST_KICK:    kick(note, o); break;
    case INST_SNARE:   snare(note, o); break;
    case INST_CLAP:    clap(note, o); break;
    case INST_HAT:     metal(note, o, 0.028f + 0.32f * note.param, 6500.0f, 1.0f); break;
    case INST_CRASH:   metal(note, o, 0.9f + 0.8f * note.param, 3200.0f, 1.7f); break;
    case INST_TOM:     tom(note, o); break;
    case INST_BOOM:    boom(note, o); break;
    case INST_CLANK:   clank(note, o); break;
    case INST_BASS:    bass(note, o, held); break;
    case INST_PAD:     o.gain_l = o.gain_r = gain; pad(note, o, held); break;
    case INST_LEAD:    lead(note, o, held); break;
    case INST_FIRE:    fire(note, o, held); break;
    case INST_ARP:     arp(note, o, held); break;
    case INST_BELL:    bell(note, o); break;
    case INST_DRONE:   drone(note, o, held); break;
    case INST_RISER:   riser(note, o, held); break;
    case INST_CRACKLE: o.gain_l = o.gain_r = gain; crackle(note, o, held); break;
    case INST_STAB:    stab(note, o, held); break;
    default: break;
    }
}
