// analysis.cpp -- flashes in brightness, hits in sound, and their summary
#include "analysis.h"

#include <algorithm>
#include <cmath>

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
    if (hi - lo < 10.0)
        return out;   // no flash in the recording
    double threshold = lo + 0.3 * (hi - lo);
    bool bright = frames[0].luma > threshold;
    for (const Frame &f : frames) {
        bool now = f.luma > threshold;
        if (now && !bright)
            out.push_back(f.time);
        bright = now;
    }
    return out;
}

std::vector<double> expected_to_found(const std::vector<double> &expected, const std::vector<double> &found,
                                      double tolerance)
{
    std::vector<double> out(expected.size(), -1.0);
    if (expected.empty() || found.empty())
        return out;
    out[0] = found[0];
    double last_expected = expected[0], last_found = found[0];
    for (size_t i = 1; i < expected.size(); i++) {
        double want = last_found + (expected[i] - last_expected);
        double best = -1, best_error = tolerance;
        for (double f : found) {
            if (std::fabs(f - want) <= best_error) {
                best = f;
                best_error = std::fabs(f - want);
            }
        }
        out[i] = best;
        if (best >= 0) {
            last_expected = expected[i];
            last_found = best;
        }
    }
    return out;
}

// Mean power of samples [from, from + count), full scale 1.
static double power(const Sound &s, long from, long count)
{
    double sum = 0;
    for (long i = from; i < from + count; i++) {
        double v = s.samples[i] / 32768.0;
        sum += v * v;
    }
    return sum / static_cast<double>(count);
}

double sound_onset(const Sound &sound, double from, double to)
{
    const long ms = sound.rate / 1000, window = 5 * ms, before = 40 * ms;
    long first = std::lround((from - sound.start) * sound.rate);
    long last = std::lround((to - sound.start) * sound.rate);
    first = std::max(first, before);
    last = std::min(last, static_cast<long>(sound.samples.size()) - window);
    for (long p = first; p <= last; p += ms)
        if (power(sound, p, window) > 6.0 * power(sound, p - before, before) + 1e-9)
            return sound.start + static_cast<double>(p) / sound.rate;
    return -1;
}

Summary summarise(const std::vector<double> &values_ms)
{
    std::vector<double> v;
    for (double x : values_ms)
        if (x >= -1e8)
            v.push_back(x);
    Summary s = {static_cast<int>(v.size()), 0, 0, 0, 0};
    if (v.empty())
        return s;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    s.median = n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
    s.min = v.front();
    s.max = v.back();
    s.spread = s.max - s.min;
    return s;
}
