// present_time.cpp -- times the show's present (bars, scaling, swap) on a real display
//
//   present_time [--presents N] [SHOW OPTIONS, e.g. --window 1024x768]
//
// Run in the show's run folder with DISPLAY set. Opens the display exactly as
// the show does (start-up included, without sound), waits a second for the
// window manager to size the window, then presents the picture N times
// (default 600) and prints, per present, the median and 90th percentile of
// the wall time and of the CPU time of its critical path (main thread plus
// the busiest other thread: the rasteriser on a software renderer), and the
// median CPU of all threads together. Each present is followed by glFinish,
// so the GL work it queued is inside its own figures.
#include <SDL.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/display.h"
#include "app/options.h"
#include "app/startup.h"
#include "sound/sound.h"
#include "core/gl.h"
#include "tools/capture/capture.h"

static double all_threads_ms(const ThreadCpuSample &before, const ThreadCpuSample &after)
{
    double sum = after.main_ms - before.main_ms;
    for (int i = 0; i < after.count; i++) {
        double start = 0.0;
        for (int j = 0; j < before.count; j++)
            if (before.tid[j] == after.tid[i])
                start = before.ms[j];
        sum += after.ms[i] - start;
    }
    return sum;
}

int main(int argc, char **argv)
{
    int presents = 600;
    std::vector<const char *> show_args = {argv[0]};
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--presents") == 0 && i + 1 < argc)
            presents = atoi(argv[++i]);
        else
            show_args.push_back(argv[i]);
    }
    if (presents < 10) {
        fprintf(stderr, "present_time: --presents needs 10 or more\n");
        return 2;
    }
    if (parse_options(static_cast<int>(show_args.size()), show_args.data(), &show_options) != OPTIONS_OK) {
        fprintf(stderr, "present_time: %s\n", options_error);
        return 2;
    }
    show_options.no_sound = true;
    if (!create_display(init_demo))
        return 1;
    for (Uint32 until = SDL_GetTicks() + 1000; SDL_GetTicks() < until;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        present_frame();
    }

    std::vector<double> wall(static_cast<size_t>(presents)), critical(wall.size()), all(wall.size());
    for (int k = 0; k < presents; k++) {
        SDL_PumpEvents();
        ThreadCpuSample cpu0, cpu1;
        thread_cpu_sample(&cpu0);
        auto t0 = std::chrono::steady_clock::now();
        present_frame();
        glFinish();
        auto t1 = std::chrono::steady_clock::now();
        thread_cpu_sample(&cpu1);
        wall[static_cast<size_t>(k)] = std::chrono::duration<double, std::milli>(t1 - t0).count();
        critical[static_cast<size_t>(k)] = thread_cpu_critical_ms(cpu0, cpu1);
        all[static_cast<size_t>(k)] = all_threads_ms(cpu0, cpu1);
    }
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(display_window, &width, &height);
    PresentRect r = present_rect(width, height);
    printf("present %dx%d (picture %dx%d), %d presents: wall median %.2f p90 %.2f ms, "
           "CPU critical path median %.2f p90 %.2f ms, CPU all threads median %.2f ms\n",
           width, height, r.width, r.height, presents, quantile(wall, 0.5), quantile(wall, 0.9),
           quantile(critical, 0.5), quantile(critical, 0.9), quantile(all, 0.5));
    destroy_display();
    shutdown_sound();
    SDL_Quit();
    return 0;
}
