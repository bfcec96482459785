// progress.cpp -- the progress bar with the time left, on standard error
#include <chrono>
#include <cstdio>
#include <unistd.h>

#include "tools/capture/capture.h"

// State shared by progress_begin, progress_step and progress_end, one bar at a time;
// progress_begin must run first, and step divides by total only while on is set, which needs total
// above zero.
static struct {
    const char *what;
    int64_t total;
    bool on;
    bool terminal;
    int last_tenth;
    std::chrono::steady_clock::time_point began, last_draw;
} progress;

static void format_time(double seconds, char *out, size_t size)
{
    // Rounds to the nearest whole second and prints M:SS, or H:MM:SS from an hour on; e.g. 3725.4
    // s becomes 3725 and shows as 1:02:05.
    long s = static_cast<long>(seconds + 0.5);
    if (s >= 3600)
        snprintf(out, size, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    else
        snprintf(out, size, "%ld:%02ld", s / 60, s % 60);
}

void progress_begin(const char *what, int64_t total, bool quiet)
{
    progress.what = what;
    progress.total = total;
    // A quiet run or an empty total turns every later step and end call into a no-op.
    progress.on = !quiet && total > 0;
    // Descriptor 2 is standard error: a terminal gets one line redrawn in place with a carriage
    // return, anything else gets a new line per tenth.
    progress.terminal = isatty(2) != 0;
    progress.last_tenth = 0;
    progress.began = progress.last_draw = std::chrono::steady_clock::now();
}

void progress_step(int64_t done)
{
    if (!progress.on)
        return;
    auto now = std::chrono::steady_clock::now();
    double elapsed = std::chrono::duration<double>(now - progress.began).count();
    // Extrapolates the average time per step so far: 20 s for 40 of 100 steps leaves 20 / 40 * 60
    // = 30 s; before any step is done it shows 0.
    double left = done > 0 ? elapsed / static_cast<double>(done) * static_cast<double>(progress.total - done) : 0.0;
    char left_text[32];
    format_time(left, left_text, sizeof left_text);
    if (progress.terminal) {
        // Redraw at most five times a second, and always on the last step.
        if (done < progress.total && now - progress.last_draw < std::chrono::milliseconds(200))
            return;
        progress.last_draw = now;
        const int width = 30;
        // Multiplying before dividing keeps integer division from truncating to zero: 40 of 100
        // steps fill 40 * 30 / 100 = 12 of the 30 cells.
        int filled = static_cast<int>(done * width / progress.total);
        char bar[width + 1];
        for (int i = 0; i < width; i++)
            bar[i] = i < filled ? '#' : '.';
        bar[width] = '\0';
        fprintf(stderr, "\r%s [%s] %3d%% %lld/%lld, %s left ", progress.what, bar,
                static_cast<int>(done * 100 / progress.total), static_cast<long long>(done),
                static_cast<long long>(progress.total), left_text);
    } else {
        int tenth = static_cast<int>(done * 10 / progress.total);
        // Only a tenth higher than the last one printed makes a line, so a log gets at most ten
        // lines; 40 of 100 steps is tenth 4, printed once as 40%.
        if (tenth <= progress.last_tenth)
            return;
        progress.last_tenth = tenth;
        fprintf(stderr, "%s: %d%% (%lld/%lld), %s left\n", progress.what, tenth * 10,
                static_cast<long long>(done), static_cast<long long>(progress.total), left_text);
    }
    fflush(stderr);
}

void progress_end(bool succeeded)
{
    if (!progress.on)
        return;
    // Clearing on first makes a second progress_end, or a stray progress_step, do nothing.
    progress.on = false;
    // A failed run prints no summary; the caller's error message comes next.
    if (!succeeded) {
        if (progress.terminal)
            fputc('\n', stderr);   // the failure's line starts on a line of its own
        return;
    }
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - progress.began).count();
    char text[32];
    format_time(elapsed, text, sizeof text);
    // On a terminal the bar's line is still open, so a newline ends it before the summary.
    fprintf(stderr, "%s%s: done in %s (%.1f s)\n", progress.terminal ? "\n" : "", progress.what, text, elapsed);
}
