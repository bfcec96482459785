// main_loop.cpp -- the process entry and the event/frame loop
#include "app/main_loop.h"

#include <SDL.h>

#include "app/content.h"
#include "app/display.h"
#include "core/keys.h"
#include "core/platform.h"
#include "app/sound.h"
#include "camera/freefly.h"
#include "timeline/timeline.h"

LoopState loop_state = {};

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
            loop_state.events++;
            continue;
        }
        if (key_table[VK_ESCAPE] != 0)
            return 0;
        present_frame();
        loop_state.swaps++;
        freefly_update();
        run_frame();
        loop_state.frames++;
    }
}

int demo_main()
{
    install_quit_signals();
    if (!open_video())
        return 1;
    if (!enter_content_folder(executable_folder(), DOVE_DATA_DIR)) {
        SDL_Quit();
        return 1;
    }
    if (!create_display()) {
        // create_display has already walked back whatever it had opened.
        SDL_Quit();
        return quit_signal != 0 ? quit_signal_status(quit_signal) : 1;
    }
    int code = main_loop();
    destroy_display();
    shutdown_sound();
    SDL_Quit();
    return code;
}
