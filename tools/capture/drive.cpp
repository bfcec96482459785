// drive.cpp -- the show opened offscreen and driven frame by frame on a virtual clock
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <SDL.h>

#include "app/display.h"
#include "app/options.h"
#include "app/startup.h"
#include "core/gl.h"
#include "core/platform.h"
#include "camera/freefly.h"
#include "core/clock.h"
#include "render/fire.h"
#include "timeline/seek.h"
#include "timeline/timeline.h"
#include "tools/capture/capture.h"

static uint32_t virtual_ticks = 0;   // ms; what the show's clock reads

static uint32_t read_virtual_ticks() { return virtual_ticks; }

// Takes every quit request waiting in the event queue; true when there was one.
static bool quit_requested()
{
    bool quit = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == quit_event_type())
            quit = true;
    }
    return quit;
}

bool capture_open(const CaptureOptions &options, std::string *error)
{
    // The tool insists on the offscreen display and on silence, whatever the caller's environment says.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("DEMO_DOVE_SOUND", "dummy", 1);
    if (chdir(options.run_dir.c_str()) != 0) {
        *error = "cannot enter --run-dir " + options.run_dir + ": " + strerror(errno);
        return false;
    }
    virtual_ticks = 0;
    clock_set_source(read_virtual_ticks);
    show_options.picture = PICTURE_FIXED;
    show_options.picture_width = options.width;
    show_options.picture_height = options.height;
    if (!create_display(init_demo)) {
        *error = "the offscreen display could not be opened (reason above)";
        return false;
    }
    // A file that start-up could not load posts the quit request: the show
    // would end before its first frame.
    if (quit_requested()) {
        *error = "start-up asked the show to quit before its first frame";
        if (last_message_box.count > 0)
            *error += std::string(" (") + last_message_box.text + ")";
        *error += "; is --run-dir the show's run folder?";
        return false;
    }
    fire.scale = options.fire_scale;
    seek.last_tick_ms = -1;
    return true;
}

// Marks a loaded shared library to stay loaded until the process ends.
static int keep_loaded(struct dl_phdr_info *info, size_t, void *)
{
    if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
        dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

void capture_close()
{
    // Closing the display unloads the GL driver that SDL and libGL loaded on
    // their own. Keeping every library loaded lets a leak checker run at exit
    // (the sanitizer build) still name the library an allocation came from.
    dl_iterate_phdr(keep_loaded, nullptr);
    destroy_display();
    SDL_Quit();
}

bool draw_frame(int64_t tick_ms, FrameInfo *info)
{
    virtual_ticks = clock_zero + static_cast<uint32_t>(tick_ms);
    info->tick_ms = tick_ms;
    memcpy(info->clear, scene_clear_colour, sizeof info->clear);

    // As the main loop does it, minus the present: the frame stays in the picture.
    ThreadCpuSample cpu0, cpu1;
    thread_cpu_sample(&cpu0);
    auto t0 = std::chrono::steady_clock::now();
    freefly_update();
    run_frame();
    glFinish();
    auto t1 = std::chrono::steady_clock::now();
    thread_cpu_sample(&cpu1);
    info->render_ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
    info->cpu_ms = thread_cpu_critical_ms(cpu0, cpu1);
    info->entry = timeline.sync_index;
    seek.last_tick_ms = tick_ms;
    return !quit_requested();
}

bool lead_in(int64_t shot_ms, double fps, double preroll)
{
    // The engine's walk; a quit request it caused is taken off the queue here.
    bool ok = seek_walk(shot_ms, fps, preroll);
    bool quit = quit_requested();
    return ok && !quit;
}
