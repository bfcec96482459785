// main_loop.cpp -- the process entry and the event/frame loop
#include "app/main_loop.h"

#include <SDL.h>

#include "app/author.h"
#include "app/display.h"
#include "app/options.h"
#include "core/keys.h"
#include "core/platform.h"
#include "app/sound.h"
#include "camera/freefly.h"
#include "timeline/timeline.h"

LoopState loop_state = {};

int main_loop()
{
    for (;;) {
        SDL_Event event;
        if (SDL_PollEvent(&event)) {
            if (event.type == quit_event_type())
                return event.user.code;
            if (event.type == SDL_QUIT)
                return 0;   // the desktop asked the window to close
            window_proc(event);
            loop_state.events++;
            continue;
        }
        if (key_table[VK_ESCAPE] != 0)
            return 0;
        SDL_GL_SwapWindow(display_window);
        loop_state.swaps++;
        bool draw = !author.on || author_before_frame();
        if (draw) {
            freefly_update();
            run_frame();
            loop_state.frames++;
        }
        if (author.on)
            author_after_frame(draw);
    }
}

int demo_main()
{
    if (!create_display()) {
        SDL_Quit();
        return 1;
    }
    if (show_options.author)
        author_start(show_options);
    int code = main_loop();
    destroy_display();
    shutdown_sound();
    SDL_Quit();
    return code;
}
