// audio_clock.cpp -- the heard position from the output's reports: latency, stalls, slewing
#include "sound/audio_clock.h"

#include <algorithm>
#include <cmath>

AudioClock audio_clock_new(int rate) { return {rate, 0, 0, 0.0, -1, 0, 0, {}, 0, -1, 0}; }

void audio_clock_rebase(AudioClock *clock, int64_t samples)
{
    clock->base = samples;
    clock->position = static_cast<double>(samples);
    clock->position_ns = -1;
    clock->recent_count = 0;   // the moments of the count before the seek say nothing of the new one
    clock->recent_ns = -1;
}

// Takes a report in once, and sets the heard start to the median of the
// recent reports'.
static void take_report(AudioClock *clock, const MixReport &report)
{
    if (report.time_ns == clock->recent_ns)
        return;   // the same report read again
    // Reports further apart than the samples between them (and the hold):
    // the music paused or the output starved, and the moments before say
    // nothing of the ones after.
    double apart_ns = static_cast<double>(report.time_ns - clock->recent_ns) -
                      static_cast<double>(report.samples - clock->recent_samples) * 1e9 / clock->rate;
    if (clock->recent_ns < 0 || apart_ns > AUDIO_HOLD_SECONDS * 1e9)
        clock->recent_count = 0;
    clock->recent_ns = report.time_ns;
    clock->recent_samples = report.samples;
    int n = std::min(clock->recent_count, AUDIO_REPORTS - 1);   // full: the oldest goes
    for (int i = 0; i < n; i++)
        clock->recent[i] = clock->recent[clock->recent_count - n + i];
    double heard_ns = static_cast<double>(report.samples - report.latency) * 1e9 / clock->rate;
    clock->recent[n] = report.time_ns - std::llround(heard_ns);
    clock->recent_count = n + 1;
    // The median, by insertion into a sorted copy.
    int64_t sorted[AUDIO_REPORTS];
    for (int i = 0; i < clock->recent_count; i++) {
        int j = i;
        for (; j > 0 && sorted[j - 1] > clock->recent[i]; j--)
            sorted[j] = sorted[j - 1];
        sorted[j] = clock->recent[i];
    }
    clock->start_ns = sorted[clock->recent_count / 2];
}

double audio_clock_advance(AudioClock *clock, MixReport report, int64_t now_ns)
{
    double rate = clock->rate;
    if (report.samples <= clock->base) {   // nothing handed over from the base yet: the music has not begun
        clock->position_ns = -1;   // and the wait before it is no time of the music's
        return clock->position;
    }
    take_report(clock, report);
    // The output plays on for as long as it holds samples after a report:
    // when no report has come for longer, the sound has stalled, and the
    // position holds at the last sample handed over.
    double ceiling = static_cast<double>(report.samples + clock->lead);
    double target = std::min((now_ns - clock->start_ns) * 1e-9 * rate + clock->lead, ceiling);

    double next = target;
    if (clock->position_ns >= 0) {
        double dt = (now_ns - clock->position_ns) * 1e-9;
        double predicted = clock->position + dt * rate;
        double error = target - predicted;
        if (error > AUDIO_STEP_SECONDS * rate)
            clock->steps++;   // far behind the sound: jump to it
        else if (error >= -AUDIO_HOLD_SECONDS * rate)
            next = predicted + error * std::min(1.0, dt / AUDIO_SLEW_SECONDS);
        // ahead of the sound: next = target, held below by the line after next, so the clock waits for it
    }
    next = std::min(next, ceiling);
    next = std::max(next, clock->position);   // never backwards: the picture waits instead
    clock->position = next;
    clock->position_ns = now_ns;
    return next;
}
