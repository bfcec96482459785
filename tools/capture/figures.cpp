// figures.cpp -- per-entry frame times and drawn-pixel shares: the CSV and the per-scene table
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "timeline/timeline.h"
#include "tools/capture/capture.h"

// The vector is taken by value, so sorting it leaves the caller's figures in their order. Worked
// example: p = 0.99 over 11 values gives pos = 9.9, lo = 9, hi = 10, and the result is values[9] +
// 0.9 × (values[10] − values[9]).
double quantile(std::vector<double> values, double p)
{
    // Returning early for no values also keeps values.size() − 1 from wrapping around below zero.
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    // Linear between the two nearest ranks, so the median of an even count is
    // the mean of the middle two.
    double pos = p * static_cast<double>(values.size() - 1);
    size_t lo = static_cast<size_t>(std::floor(pos));
    // The clamp covers p = 1. There pos lands on the last index, lo and hi are the same, and the
    // maximum comes back unchanged.
    size_t hi = std::min(lo + 1, values.size() - 1);
    return values[lo] + (values[hi] - values[lo]) * (pos - static_cast<double>(lo));
}

static double mean(const std::vector<double> &values)
{
    double sum = 0.0;
    for (double v : values)
        sum += v;
    return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
}

bool write_figures_csv(const std::string &path, const std::vector<FrameFigure> &figures, std::string *error)
{
    FILE *file = fopen(path.c_str(), "w");
    if (file == nullptr) {
        *error = "cannot write " + path + ": " + strerror(errno);
        return false;
    }
    fprintf(file, "entry,scene,start_s,end_s,frames,median_ms,p99_ms,drawn_share\n");
    // Every timeline entry gets a row, including entries that had no frame in the range. Such a
    // row keeps its start and end times but leaves the three figure columns empty.
    for (int e = 0; e < SYNC_ENTRY_COUNT; e++) {
        std::vector<double> times, shares;
        for (const FrameFigure &f : figures) {
            if (f.entry == e) {
                times.push_back(f.render_ms);
                shares.push_back(f.share);
            }
        }
        // An entry starts where the previous one ends. Entry 0 starts at time 0.
        double start = e == 0 ? 0.0 : sync_table[e - 1].end_time;
        fprintf(file, "%d,%s,%.2f,%.2f,%zu", e, scene_name(e), start, static_cast<double>(sync_table[e].end_time),
                times.size());
        if (times.empty())
            fprintf(file, ",,,\n");
        else
            fprintf(file, ",%.3f,%.3f,%.4f\n", quantile(times, 0.5), quantile(times, 0.99), mean(shares));
    }
    // errno is saved right after the flush because fclose may overwrite it. The message then
    // reports whichever of the two steps failed first.
    bool ok = fflush(file) == 0 && !ferror(file);
    int flush_errno = errno;
    bool closed = fclose(file) == 0;
    if (!ok || !closed) {
        *error = "cannot write " + path + ": " + strerror(ok ? errno : flush_errno);
        remove_incomplete(path);
        return false;
    }
    return true;
}

// Several entries can share one scene name, so this table groups frames by name rather than by
// entry. A scene with no frames in the run prints no row.
void print_scene_summary(const std::vector<FrameFigure> &figures)
{
    // Scenes in the order they first appear in the table.
    std::vector<std::string> names;
    for (int e = 0; e < SYNC_ENTRY_COUNT; e++) {
        if (std::find(names.begin(), names.end(), scene_name(e)) == names.end())
            names.push_back(scene_name(e));
    }
    printf("%-16s %7s %7s %10s %10s %8s\n", "scene", "entries", "frames", "median ms", "p99 ms", "drawn %");
    for (const std::string &name : names) {
        std::vector<double> times, shares;
        // The flags mark which entries contributed frames, so the "entries" column counts distinct
        // entries, not frames.
        std::vector<bool> seen(SYNC_ENTRY_COUNT, false);
        for (const FrameFigure &f : figures) {
            if (name == scene_name(f.entry)) {
                times.push_back(f.render_ms);
                shares.push_back(f.share);
                seen[f.entry] = true;
            }
        }
        if (times.empty())
            continue;
        int entries = static_cast<int>(std::count(seen.begin(), seen.end(), true));
        printf("%-16s %7d %7zu %10.2f %10.2f %8.1f\n", name.c_str(), entries, times.size(), quantile(times, 0.5),
               quantile(times, 0.99), mean(shares) * 100.0);
    }
    fflush(stdout);
}
