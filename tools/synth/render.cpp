// render.cpp -- the mix: notes into buses, side-chain, echo, reverb, master level and limiter
#include "tools/synth/render.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "tools/synth/dsp.h"
#include "tools/synth/score.h"

namespace {

// The kick pushes ducked instruments down by up to 6 dB and lets them back
// within about a beat: the pumping of the groove.
void side_chain(const std::vector<Note> &notes, Mix &mix)
{
    const float depth = 0.5f, release_s = 0.11f;
    for (const Note &n : notes) {
        if (n.instrument != INST_KICK)
            continue;
        int first = (int)std::lround(n.time * SAMPLE_RATE) / DUCK_STEP;
        int count = (int)(release_s * 5 * SAMPLE_RATE) / DUCK_STEP;
        for (int i = 0; i < count && first + i < (int)mix.duck.size(); i++) {
            float t = (float)(i * DUCK_STEP) / SAMPLE_RATE;
            float d = 1.0f - depth * n.velocity * std::exp(-t / release_s);
            mix.duck[first + i] = std::min(mix.duck[first + i], d);
        }
    }
}

// Ping-pong echo of a dotted eighth, the repeats darker each time round.
void echo(Mix &mix)
{
    int delay = (int)std::lround(BEAT_S * 0.75 * SAMPLE_RATE);
    std::vector<float> line_l(delay, 0.0f), line_r(delay, 0.0f);
    OnePole tone_l, tone_r;
    tone_l.set(2800.0f);
    tone_r.set(2800.0f);
    const float feedback = 0.42f;
    int pos = 0;
    for (int i = 0; i < mix.frames; i++) {
        float out_l = line_l[pos], out_r = line_r[pos];
        line_l[pos] = tone_l.low(mix.echo[i] + out_r * feedback);
        line_r[pos] = tone_r.low(out_l);
        if (++pos == delay)
            pos = 0;
        mix.left[i] += out_l * 0.55f;
        mix.right[i] += out_r * 0.55f;
        mix.verb[i] += (out_l + out_r) * 0.1f;
    }
}

void reverb(Mix &mix)
{
    Reverb room;
    room.init(0.86f, 0.35f);
    OnePole pre_hp;
    pre_hp.set(180.0f);
    for (int i = 0; i < mix.frames; i++) {
        float l, r;
        room.run(pre_hp.high(mix.verb[i]) * 0.05f, &l, &r);
        mix.left[i] += l;
        mix.right[i] += r;
    }
}

// Look-ahead limiter: the gain needed at each sample, its minimum over the
// next LOOK samples with a slow release, then averaged over LOOK samples, so
// the gain is already down when a peak arrives and never steps.
float limit(Mix &mix, float ceiling, float *limited_share)
{
    const int LOOK = 96;
    int n = mix.frames;
    std::vector<float> need(n);
    for (int i = 0; i < n; i++) {
        float p = std::max(std::fabs(mix.left[i]), std::fabs(mix.right[i]));
        need[i] = p > ceiling ? ceiling / p : 1.0f;
    }
    std::vector<float> held(n);
    std::deque<int> window;   // indexes of rising need values: the window minimum in front
    for (int i = n - 1; i >= 0; i--) {
        while (!window.empty() && need[window.back()] >= need[i])
            window.pop_back();
        window.push_back(i);
        while (window.front() > i + LOOK)
            window.pop_front();
        held[i] = need[window.front()];
    }
    const float release = 1.0f - std::exp(-1.0f / (0.12f * SAMPLE_RATE));
    float g = 1.0f;
    for (int i = 0; i < n; i++) {
        g = std::min(held[i], g + (1.0f - g) * release);
        held[i] = g;
    }
    double sum = 0;
    int turned_down = 0;
    float peak = 0;
    for (int i = 0; i < n; i++) {
        sum += held[i];
        if (i > LOOK)
            sum -= held[i - LOOK - 1];
        float gain = (float)(sum / std::min(i + 1, LOOK + 1));
        if (gain < 0.891f)
            turned_down++;
        mix.left[i] *= gain;
        mix.right[i] *= gain;
        peak = std::max(peak, std::max(std::fabs(mix.left[i]), std::fabs(mix.right[i])));
    }
    *limited_share = (float)turned_down / (float)n;
    return peak;
}

} // namespace

void render_pcm(std::vector<int16_t> &pcm, RenderReport *report, int solo)
{
    std::vector<Note> notes = build_score();
    if (solo >= 0)
        notes.erase(std::remove_if(notes.begin(), notes.end(), [solo](const Note &n) { return n.instrument != solo; }),
                    notes.end());
    Mix mix;
    mix_allocate(mix, (int)std::lround(RENDER_S * SAMPLE_RATE));
    side_chain(notes, mix);
    for (const Note &n : notes)
        render_note(n, mix);
    echo(mix);
    reverb(mix);

    // DC block and the master level; the main part's loudness is reported.
    OnePole dc_l, dc_r;
    dc_l.set(18.0f);
    dc_r.set(18.0f);
    int from = (int)(MAIN_START_S * SAMPLE_RATE), to = (int)(OUTRO_START_S * SAMPLE_RATE);
    for (int i = 0; i < mix.frames; i++) {
        mix.left[i] = dc_l.high(mix.left[i]);
        mix.right[i] = dc_r.high(mix.right[i]);
    }
    float gain = db_gain(MASTER_GAIN_DB);
    // The last 0.8 s fade to silence.
    int fade_from = (int)((RENDER_S - 0.8) * SAMPLE_RATE);
    for (int i = 0; i < mix.frames; i++) {
        float g = gain;
        if (i >= fade_from)
            g *= 1.0f - (float)(i - fade_from) / (float)(mix.frames - fade_from);
        mix.left[i] *= g;
        mix.right[i] *= g;
    }
    double energy = 0;
    for (int i = from; i < to; i++)
        energy += (double)mix.left[i] * mix.left[i] + (double)mix.right[i] * mix.right[i];
    float limited = 0;
    float peak = limit(mix, db_gain(LIMIT_CEILING_DB), &limited);

    // Triangular dither of one step, from a fixed random start value.
    Random dither{0x7a3e5d21u};
    pcm.resize((size_t)mix.frames * 2);
    for (int i = 0; i < mix.frames; i++) {
        float l = mix.left[i] * 32767.0f + dither.unit() - dither.unit();
        float r = mix.right[i] * 32767.0f + dither.unit() - dither.unit();
        pcm[2 * i] = (int16_t)std::clamp(std::lround(l), -32767L, 32767L);
        pcm[2 * i + 1] = (int16_t)std::clamp(std::lround(r), -32767L, 32767L);
    }
    if (report) {
        report->main_rms_db = 10.0f * (float)std::log10(energy / (2.0 * (to - from)) + 1e-20);
        report->notes = (int)notes.size();
        report->peak_db = 20.0f * std::log10(std::max(peak, 1e-9f));
        report->limited_share = limited;
    }
}
