// analysis.cpp -- flashes in brightness, hits in sound, and their summary
#include "analysis.h"

#include <algorithm>
#include <cmath>

// Takes the darkest and brightest frames over the whole recording, then reports each rise across a
// threshold 30% of the way up that range. For example, lo 20 and hi 220 give a threshold of 80,
// and a frame at 95 that follows one at 60 is an onset.
std::vector<double> flash_onsets(const std::vector<Frame> &frames)
{
    std::vector<double> out;
    if (frames.empty())
        return out;
    double lo = frames[0].luma, hi = frames[0].luma;
    for (const Frame &f : frames) {
        lo = std::min(lo, f.luma);
        hi = std::max(hi, f.luma);
    }
    // A range under 10 counts as no flash at all, so noise in a steady picture gives no onsets.
    if (hi - lo < 10.0)
        return out;   // no flash in the recording
    double threshold = lo + 0.3 * (hi - lo);
    // The state starts from the first frame, so a recording that opens already bright reports no
    // onset at its first frame.
    bool bright = frames[0].luma > threshold;
    for (const Frame &f : frames) {
        bool now = f.luma > threshold;
        if (now && !bright)
            out.push_back(f.time);
        bright = now;
    }
    return out;
}

double brightness_step(const std::vector<Frame> &frames, double from, double to, double min_step)
{
    // best_step starts at min_step, so only a change reaching min_step is kept; the >= lets a
    // later equal step replace an earlier one.
    double best = -1.0, best_step = min_step;
    for (size_t k = 1; k < frames.size(); k++) {
        if (frames[k].time < from || frames[k].time > to)
            continue;
        // Frame k is compared with frame k-1 even when k-1 lies before `from`, so a cut exactly at
        // `from` is still seen.
        double step = std::fabs(frames[k].luma - frames[k - 1].luma);
        if (step >= best_step) {
            best_step = step;
            best = frames[k].time;
        }
    }
    return best;
}

// Pairs expected times with found ones, the first pair given: each next
// expected time is looked for at the interval from the last pair.
static std::vector<double> pair_from(const std::vector<double> &expected, const std::vector<double> &found,
                                     size_t e0, size_t f0, double tolerance, int *pairs, double *error)
{
    std::vector<double> out(expected.size(), -1.0);
    out[e0] = found[f0];
    *pairs = 1;
    *error = 0;
    double last_expected = expected[e0], last_found = found[f0];
    for (size_t i = e0 + 1; i < expected.size(); i++) {
        // The picture may have waited for the sound since the last pair, so
        // a flash may come up to `tolerance` early and up to a second late.
        double want = last_found + (expected[i] - last_expected);
        double best = -1, best_error = 1e9;
        for (double f : found) {
            // Distance is scaled by the allowed side. With want 10.0 and tolerance 0.05, 9.96
            // gives 0.8 (kept) and 9.90 gives 2 (rejected); 10.8 gives 0.8 (kept).
            double e = f < want ? (want - f) / tolerance : (f - want) / 1.0;
            // Only flashes after the last paired one qualify, so the pairs stay in order; the
            // nearest by absolute distance wins.
            if (f > last_found && e <= 1.0 && std::fabs(f - want) < best_error) {
                best = f;
                best_error = std::fabs(f - want);
            }
        }
        out[i] = best;
        // A miss leaves the last pair in place, so the next expected time is measured from the
        // last flash that did pair.
        if (best >= 0) {
            last_expected = expected[i];
            last_found = best;
            ++*pairs;
            *error += best_error;
        }
    }
    return out;
}

// Tries every expected index against every found flash as the first pair. When either list is
// empty, no pairing is tried and every entry stays -1.
std::vector<double> expected_to_found(const std::vector<double> &expected, const std::vector<double> &found,
                                      double tolerance)
{
    std::vector<double> best(expected.size(), -1.0);
    int best_pairs = 0;
    double best_error = 0;
    // Every way to pair a first flash; the one that pairs the most (and
    // closest) wins, so a late or a stray first flash does not throw it off.
    for (size_t e = 0; e < expected.size(); e++) {
        for (size_t f = 0; f < found.size(); f++) {
            int pairs;
            double error;
            std::vector<double> out = pair_from(expected, found, e, f, tolerance, &pairs, &error);
            // best_pairs starts at 0 and any pairing has at least one pair, so the first one tried
            // is always taken; on an equal count only a smaller total error replaces it.
            if (pairs > best_pairs || (pairs == best_pairs && error < best_error)) {
                best = out;
                best_pairs = pairs;
                best_error = error;
            }
        }
    }
    return best;
}

// Mean power of samples [from, from + count), full scale 1.
static double power(const Sound &s, long from, long count)
{
    // Samples are scaled so that full scale is 1. There is no bounds check, so callers must keep
    // [from, from + count) inside samples.
    double sum = 0;
    for (long i = from; i < from + count; i++) {
        double v = s.samples[i] / 32768.0;
        sum += v * v;
    }
    return sum / static_cast<double>(count);
}

// The last anchor at or before the sample (or the time), or the start.
static Anchor anchor_before(const Sound &sound, long sample, double time, bool by_sample)
{
    // Without anchors, sample 0 sits at `start`; the anchors are ascending, so the scan stops at
    // the first one past the point.
    Anchor a = {0, sound.start};
    for (const Anchor &x : sound.anchors) {
        if (by_sample ? x.sample > sample : x.time > time)
            break;
        a = x;
    }
    return a;
}

double sample_time(const Sound &sound, long sample)
{
    Anchor a = anchor_before(sound, sample, 0, true);
    // For example, anchor {44100, 2.0} at rate 44100 puts sample 66150 at 2.0 + 22050/44100 = 2.5
    // s.
    return a.time + static_cast<double>(sample - a.sample) / sound.rate;
}

long time_sample(const Sound &sound, double time)
{
    Anchor a = anchor_before(sound, 0, time, false);
    // Rounds to the nearest sample from the governing anchor.
    return a.sample + std::lround((time - a.time) * sound.rate);
}

double sound_onset(const Sound &sound, double from, double to)
{
    // At 48000 Hz, ms is 48, window is 240 and before is 1920 samples. first is raised so the 40
    // ms before fits, and last is lowered so the 5 ms window fits.
    const long ms = sound.rate / 1000, window = 5 * ms, before = 40 * ms;
    long first = time_sample(sound, from);
    long last = time_sample(sound, to);
    first = std::max(first, before);
    last = std::min(last, static_cast<long>(sound.samples.size()) - window);
    for (long p = first; p <= last; p += ms)
        if (power(sound, p, window) > 6.0 * power(sound, p - before, before) + 1e-9)
            return sample_time(sound, p);
    return -1;
}

// Loudness (RMS) of consecutive 10 ms blocks from sample `from`.
static std::vector<double> loudness(const Sound &s, long from, long blocks)
{
    const long block = s.rate / 100;
    std::vector<double> out;
    for (long b = 0; b < blocks; b++)
        out.push_back(std::sqrt(power(s, from + b * block, block)));
    return out;
}

// Pearson correlation of a against b[k .. k + a.size()).
static double correlation(const std::vector<double> &a, const std::vector<double> &b, size_t k)
{
    double sa = 0, sb = 0, sab = 0, saa = 0, sbb = 0, n = static_cast<double>(a.size());
    for (size_t i = 0; i < a.size(); i++) {
        double x = a[i], y = b[k + i];
        sa += x; sb += y; sab += x * y; saa += x * x; sbb += y * y;
    }
    double cov = sab - sa * sb / n, va = saa - sa * sa / n, vb = sbb - sb * sb / n;
    // Returns -1 when either side is flat, so a constant stretch never wins a match.
    return va > 0 && vb > 0 ? cov / std::sqrt(va * vb) : -1;
}

// Loudness (RMS) of consecutive 1 ms blocks from sample `from`; 0 outside the sound.
static std::vector<double> loudness_ms(const Sound &s, long from, long blocks)
{
    const long block = s.rate / 1000;
    std::vector<double> out;
    for (long b = 0; b < blocks; b++) {
        long at = from + b * block;
        // Blocks that are out of range give 0, so a pattern or search window may reach past either
        // end of the sound.
        bool inside = at >= 0 && at + block <= static_cast<long>(s.samples.size());
        out.push_back(inside ? std::sqrt(power(s, at, block)) : 0.0);
    }
    return out;
}

double locate_in_recording(const Sound &recorded, const Sound &music, double music_at, double guess, double search)
{
    const long block = recorded.rate / 1000;
    std::vector<double> pattern = loudness_ms(music, std::lround((music_at - 0.1) * music.rate), 400);
    long from = time_sample(recorded, guess - 0.1 - search);
    // The search covers `search` seconds on each side plus the pattern's 400 ms. For example,
    // search 0.5 gives 400 + 1000 = 1400 blocks.
    long blocks = 400 + 2 * std::lround(search * 1000);
    std::vector<double> around = loudness_ms(recorded, from, blocks);
    double best = 0.5, best_at = -1;   // below 0.5 nothing resembles the music
    for (size_t k = 0; k + pattern.size() <= around.size(); k++) {
        double r = correlation(pattern, around, k);
        if (r > best) {
            best = r;
            // The pattern starts 0.1 s before music_at, so 0.1 is added back to return the moment
            // of music_at itself.
            best_at = sample_time(recorded, from + static_cast<long>(k) * block) + 0.1;
        }
    }
    return best_at;
}

double music_position_at_cut(const Sound &recorded, const Sound &music, double seconds)
{
    const long block = recorded.rate / 100;
    long cut = static_cast<long>(recorded.samples.size()) - 1;
    // Samples under 64 in magnitude at the end are treated as the silence after the cut.
    while (cut > 0 && std::abs(recorded.samples[cut]) < 64)
        cut--;
    const long blocks = std::lround(seconds * 100);
    if (cut < (blocks + 1) * block)
        return -1;
    // Leave out the last 50 ms: the output may have been closed mid-buffer.
    long tail = 5 * block;
    std::vector<double> a = loudness(recorded, cut - tail - blocks * block, blocks);
    std::vector<double> whole = loudness(music, 0, static_cast<long>(music.samples.size()) / block);
    // best starts below any correlation, so the first offset always wins; best_at stays -1 only
    // when the music is shorter than the matched stretch.
    double best = -2, best_at = -1;
    for (size_t k = 0; k + a.size() <= whole.size(); k++) {
        double r = correlation(a, whole, k);
        if (r > best) {
            best = r;
            best_at = static_cast<double>(k) / 100.0;
        }
    }
    if (best_at < 0)
        return -1;
    // k/100 is where the match starts in the music; the matched length and the left-out tail are
    // added. For example, k 1234 with seconds 2 gives 12.34 + 2 + 0.05 = 14.39 s.
    return best_at + seconds + static_cast<double>(tail) / recorded.rate;
}

std::vector<Silence> silences(const Sound &recorded, double min_seconds)
{
    std::vector<Silence> out;
    const std::vector<int16_t> &x = recorded.samples;
    auto quiet = [&](long i) { return x[i] >= -1 && x[i] <= 1; };
    long first = 0, last = static_cast<long>(x.size()) - 1;
    // Trims the quiet at both ends first; an all-quiet recording leaves first past last and yields
    // no silences.
    while (first <= last && quiet(first))
        first++;
    while (last >= first && quiet(last))
        last--;
    const long min_run = static_cast<long>(std::ceil(min_seconds * recorded.rate));
    for (long i = first; i <= last;) {
        if (!quiet(i)) {
            i++;
            continue;
        }
        long run = i;
        while (run <= last && quiet(run))
            run++;
        // For example, min_seconds 0.02 at 48000 Hz needs a run of 960 samples.
        if (run - i >= min_run)
            out.push_back({sample_time(recorded, i), static_cast<double>(run - i) / recorded.rate});
        i = run;
    }
    return out;
}

Summary summarise(const std::vector<double> &values_ms)
{
    std::vector<double> v;
    // Drops the misses, which callers give as -1e9.
    for (double x : values_ms)
        if (x >= -1e8)
            v.push_back(x);
    Summary s = {static_cast<int>(v.size()), 0, 0, 0, 0};
    if (v.empty())
        return s;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    // An even count averages the middle two, so {1, 3, 5, 9} gives 4.
    s.median = n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
    s.min = v.front();
    s.max = v.back();
    s.spread = s.max - s.min;
    return s;
}
