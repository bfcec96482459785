// fire_study.cpp -- prints the heat range the fire simulation produces, to shape the palette
//
// Runs fire_step on the engine's own code over the show's fire entries (their
// lengths at a given frame rate, state carried from one to the next) and over
// a long steady run past the fade-in, and prints histograms of the heat of the
// cells that are drawn (v > 0), overall and by layer band. It also times
// fire_advance (one step) and prints the median.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>
#include <cstdlib>
#include <cstring>

#include "render/fire.h"

// Lengths in seconds of the fire entries of the show, in timeline order.
static const float fire_entry_lengths[] = {
    0.88f, 1.89f, 0.87f, 0.56f, 1.92f, 1.57f, 3.93f, 1.86f, 6.71f, 0.41f, 3.02f, 2.87f,
};

enum { BUCKET = 128, BUCKETS = 72 };   // 0..9215 in steps of 128

struct Histogram {
    long long count[BUCKETS];
    long long total;
    long long band[5][BUCKETS];   // layers 0-9, 10-19, ... 40-49
};

static void add_grid(Histogram &h, const FireGrid &grid)
{
    for (int x = 0; x < FIRE_W; x++)
        for (int y = 0; y < FIRE_H; y++)
            for (int z = 0; z < FIRE_D; z++) {
                int v = grid[x * 1000 + y * 50 + z];
                if (v <= 0)
                    continue;
                int b = v / BUCKET < BUCKETS ? v / BUCKET : BUCKETS - 1;
                h.count[b]++;
                h.band[z / 10][b]++;
                h.total++;
            }
}

static void print(const char *title, const Histogram &h)
{
    printf("== %s: %lld drawn cells\n", title, h.total);
    long long running = 0;
    for (int b = 0; b < BUCKETS; b++) {
        if (h.count[b] == 0)
            continue;
        running += h.count[b];
        printf("  %5d..%5d %7.3f%%  cum %7.3f%%   bands", b * BUCKET, b * BUCKET + BUCKET - 1,
               100.0 * h.count[b] / h.total, 100.0 * running / h.total);
        for (int k = 0; k < 5; k++)
            printf(" %9lld", h.band[k][b]);
        printf("\n");
    }
}

int main(int argc, char **argv)
{
    float fps = argc > 1 ? static_cast<float>(atof(argv[1])) : 60.0f;
    fire_build_tables();
    memset(fire.grids, 0, sizeof fire.grids);
    fire_reset(0);

    static Histogram show, steady;
    for (float length : fire_entry_lengths) {
        int frames = static_cast<int>(length * fps);
        for (int f = 0; f < frames; f++) {
            fire_advance(f / fps);
            add_grid(show, fire.grids[fire.step_count % 2]);
            fire.phase = fire.phase + 1 > 40 ? 0 : fire.phase + 1;
        }
    }
    for (int f = 0; f < static_cast<int>(20 * fps); f++) {
        fire_advance(f / fps);
        if (f / fps >= 6)
            add_grid(steady, fire.grids[fire.step_count % 2]);
        fire.phase = fire.phase + 1 > 40 ? 0 : fire.phase + 1;
    }
    // CPU time of one step at full injection, median over many steps.
    std::vector<double> times;
    for (int k = 0; k < 5000; k++) {
        auto begin = std::chrono::steady_clock::now();
        fire_advance(10.0f);
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
        fire.phase = fire.phase + 1 > 40 ? 0 : fire.phase + 1;
    }
    std::sort(times.begin(), times.end());
    printf("fire_step: median %.1f us, 10%% %.1f us, 90%% %.1f us over %zu steps\n", times[times.size() / 2],
           times[times.size() / 10], times[times.size() * 9 / 10], times.size());
    printf("frame rate %.0f\n", fps);
    print("the show's fire entries", show);
    print("steady state past the fade-in", steady);
    return 0;
}
