// main_loop.cpp -- the process entry, the event/frame loop and its frame pacing
#include "app/main_loop.h"

#include <SDL.h>
#include <cstdio>
#include <time.h>

#include "author/author.h"
#include "app/content.h"
#include "app/display.h"
#include "app/options.h"
#include "app/startup.h"
#include "core/heap.h"
#include "core/keys.h"
#include "core/platform.h"
#include "sound/sound.h"
#include "camera/freefly.h"
#include "timeline/timeline.h"

LoopState loop_state = {};
FramePacing frame_pacing = {PACING_UNCAPPED, 0, 0, -1, 0, -1, -1, -1};

void pacing_start(bool no_vsync, int refresh_hz)
{
    frame_pacing = {PACING_UNCAPPED, 1000000000LL / (refresh_hz > 0 ? refresh_hz : 60), 0, -1, 0, -1, -1, -1};
    if (no_vsync)
        SDL_GL_SetSwapInterval(0);
    else if (SDL_GL_SetSwapInterval(-1) == 0)
        frame_pacing.mode = PACING_ADAPTIVE_VSYNC;
    else if (SDL_GL_SetSwapInterval(1) == 0)
        frame_pacing.mode = PACING_VSYNC;
    else {
        SDL_GL_SetSwapInterval(0);
        frame_pacing.mode = PACING_CAPPED;
    }
    frame_pacing.next_ns = pacing_clock.now_ns();
}

static void sleep_until_ns(int64_t when_ns)
{
    timespec until = {static_cast<time_t>(when_ns / 1000000000LL), static_cast<long>(when_ns % 1000000000LL)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) != 0) {
    }
}

PacingClock pacing_clock = {monotonic_ns, sleep_until_ns};

void pace_frame()
{
    FramePacing &p = frame_pacing;
    int64_t now = pacing_clock.now_ns();
    if (p.mode == PACING_ADAPTIVE_VSYNC || p.mode == PACING_VSYNC) {
        // A driver may accept a swap interval and still not wait (a virtual
        // display has no refresh to wait for): then pace by sleeping.
        if (p.probe_start_ns < 0) {
            p.probe_start_ns = now;
        } else if (p.probe_frames < PACING_PROBE_FRAMES && ++p.probe_frames == PACING_PROBE_FRAMES &&
                   now - p.probe_start_ns < PACING_PROBE_FRAMES * p.period_ns * 3 / 4) {
            SDL_GL_SetSwapInterval(0);
            p.mode = PACING_CAPPED;
            p.next_ns = now;
        }
        return;
    }
    if (p.mode != PACING_CAPPED)
        return;
    p.next_ns += p.period_ns;
    if (p.next_ns < now - p.period_ns)
        p.next_ns = now;   // far behind (a slow frame): start counting again from now
    else if (p.next_ns > now)
        pacing_clock.sleep_until_ns(p.next_ns);
}

// How late a frame is seen against the clock it was drawn for: the time from
// reading the clock to the frame's swap, plus half the time between swaps (a
// moment of the show is seen, on average, that long after it falls between
// two frames). Averaged over about ten frames; the audio clock reads ahead by it.
static void note_picture_lead()
{
    FramePacing &p = frame_pacing;
    int64_t now = monotonic_ns();
    if (p.drawn_ns >= 0 && p.swapped_ns >= 0) {
        int64_t late = (now - p.drawn_ns) + (now - p.swapped_ns) / 2;
        p.lead_ns = p.lead_ns < 0 ? late : p.lead_ns + (late - p.lead_ns) / 10;
        sound_set_picture_lead(p.lead_ns);
    }
    p.swapped_ns = now;
}

int main_loop()
{
    for (;;) {
        if (quit_signal != 0)
            return quit_signal_status(quit_signal);   // SIGHUP, SIGQUIT or SIGTERM: end through the teardown
        SDL_Event event;
        if (SDL_PollEvent(&event)) {
            if (event.type == quit_event_type())
                return event.user.code;
            if (event.type == SDL_QUIT)
                return 0;   // the desktop asked the window to close
            bool press = false;
            if (is_fullscreen_toggle(event, &press)) {
                if (press)
                    toggle_fullscreen();
            } else {
                window_proc(event);
            }
            if (event.type == SDL_WINDOWEVENT)
                present_clear_bars();   // shown, exposed, moved, resized: the bars are drawn afresh
            loop_state.events++;
            continue;
        }
        if (key_pressed(VK_ESCAPE))
            return 0;
        present_frame();
        loop_state.swaps++;
        note_picture_lead();
        pace_frame();
        bool draw = !author.on || author_before_frame();
        if (draw) {
            freefly_update();
            frame_pacing.drawn_ns = monotonic_ns();
            run_frame();
            loop_state.frames++;
            keys_frame_done();
        }
        if (author.on)
            author_after_frame(draw);
    }
}

int demo_main()
{
    keep_heap();   // a refusal only costs speed
    install_quit_signals();
    if (!open_video())
        return 1;
    if (!enter_content_folder(executable_folder(), DOVE_DATA_DIR)) {
        SDL_Quit();
        return 1;
    }
    snprintf(recorder.started_from, sizeof recorder.started_from, "%s", content_search.tried[0]);
    if (!create_display(init_demo)) {
        // create_display has already walked back whatever it had opened.
        SDL_Quit();
        return quit_signal != 0 ? quit_signal_status(quit_signal) : 1;
    }
    SDL_DisplayMode mode = {};
    int refresh_hz = SDL_GetWindowDisplayMode(display_window, &mode) == 0 ? mode.refresh_rate : 0;
    pacing_start(show_options.no_vsync, refresh_hz);
    if (show_options.author)
        author_start(show_options.author_entry, show_options.author_at);
    int code = main_loop();
    destroy_display();
    shutdown_sound();
    SDL_Quit();
    return code;
}
