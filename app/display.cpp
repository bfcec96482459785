// display.cpp -- the fullscreen window and GL context on SDL2
#include "app/display.h"

#include <cstdio>
#include <cstdlib>

#include "core/platform.h"
#include "app/startup.h"
#include "image/texture.h"

DisplayMode requested_mode = {1024, 768, 32};
SDL_Window *display_window = nullptr;
SDL_GLContext display_context = nullptr;

static bool mode_matches(const DisplayMode &mode, const SDL_DisplayMode &candidate)
{
    // 32 bits per pixel: four bytes per pixel, as XRGB8888 and ARGB8888 are.
    int bits = SDL_BYTESPERPIXEL(candidate.format) * 8;
    return candidate.w == mode.width && candidate.h == mode.height && bits == mode.bits_per_pixel;
}

bool find_display_mode(const DisplayMode &mode, SDL_DisplayMode *out)
{
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; i++) {
        SDL_DisplayMode candidate;
        if (SDL_GetDisplayMode(0, i, &candidate) == 0 && mode_matches(mode, candidate)) {
            *out = candidate;
            return true;
        }
    }
    // Some drivers (the offscreen one among them) list no modes but the desktop's.
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && mode_matches(mode, desktop)) {
        *out = desktop;
        return true;
    }
    return false;
}

bool create_display()
{
    // The window class of the original is the X11 / Wayland class here.
    setenv("SDL_VIDEO_X11_WMCLASS", "Demo DOve", 1);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", "Demo DOve", 1);
    SDL_SetHint(SDL_HINT_APP_NAME, "Demo DOve");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        fprintf(stderr, "Demo DOve: no display can be opened: %s\n", SDL_GetError());
        return false;
    }

    SDL_DisplayMode mode;
    if (!find_display_mode(requested_mode, &mode)) {
        show_message_box("The requested fullscreen mode can not be set.", "Error", MESSAGE_ICON_WARNING);
        return false;
    }

    SDL_ShowCursor(SDL_DISABLE);

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    display_window = SDL_CreateWindow("Demo DOve", 0, 0, requested_mode.width, requested_mode.height,
                                      SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_BORDERLESS |
                                          SDL_WINDOW_HIDDEN);
    if (display_window == nullptr) {
        fprintf(stderr, "Demo DOve: the window cannot be created: %s\n", SDL_GetError());
        SDL_ShowCursor(SDL_ENABLE);
        return false;
    }
    if (SDL_SetWindowDisplayMode(display_window, &mode) != 0)
        fprintf(stderr, "Demo DOve: the display mode is not switched: %s\n", SDL_GetError());

    display_context = SDL_GL_CreateContext(display_window);
    if (display_context == nullptr) {
        fprintf(stderr, "Demo DOve: no OpenGL context: %s\n", SDL_GetError());
        SDL_DestroyWindow(display_window);
        display_window = nullptr;
        SDL_ShowCursor(SDL_ENABLE);
        return false;
    }
    SDL_GL_MakeCurrent(display_window, display_context);
    SDL_GL_SetSwapInterval(0);   // no frame pacing: the show follows the clock

    SDL_ShowWindow(display_window);
    SDL_RaiseWindow(display_window);

    init_demo();
    return true;
}

void destroy_display()
{
    free_scratch_buffers();
    if (display_window != nullptr)
        SDL_SetWindowFullscreen(display_window, 0);   // the desktop mode comes back
    SDL_ShowCursor(SDL_ENABLE);
    SDL_GL_MakeCurrent(display_window, nullptr);
    if (display_context != nullptr)
        SDL_GL_DeleteContext(display_context);
    display_context = nullptr;
    if (display_window != nullptr)
        SDL_DestroyWindow(display_window);
    display_window = nullptr;
}
