// sdl_trace.cpp -- a preload library for child-process tests: logs the show's display and cursor calls
//
// Loaded with LD_PRELOAD into a real demo_dove, it appends one line per call
// to the file named by SDL_TRACE_FILE, then calls SDL's own function:
//   ShowCursor <toggle>, SetWindowFullscreen <flags>, SetWindowDisplayMode,
//   GL_DeleteContext, DestroyWindow, Quit.
// Tests read the file to see that a way out walked the desktop back.
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

static void trace(const char *line, long value, bool has_value)
{
    const char *path = getenv("SDL_TRACE_FILE");
    if (path == nullptr)
        return;
    FILE *file = fopen(path, "a");
    if (file == nullptr)
        return;
    if (has_value)
        fprintf(file, "%s %ld\n", line, value);
    else
        fprintf(file, "%s\n", line);
    fclose(file);
}

template <typename Fn> static Fn next(const char *name)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

extern "C" {

int SDL_ShowCursor(int toggle)
{
    if (toggle != SDL_QUERY)
        trace("ShowCursor", toggle, true);
    return next<int (*)(int)>("SDL_ShowCursor")(toggle);
}

int SDL_SetWindowFullscreen(SDL_Window *window, Uint32 flags)
{
    trace("SetWindowFullscreen", static_cast<long>(flags), true);
    return next<int (*)(SDL_Window *, Uint32)>("SDL_SetWindowFullscreen")(window, flags);
}

int SDL_SetWindowDisplayMode(SDL_Window *window, const SDL_DisplayMode *mode)
{
    trace("SetWindowDisplayMode", 0, false);
    return next<int (*)(SDL_Window *, const SDL_DisplayMode *)>("SDL_SetWindowDisplayMode")(window, mode);
}

void SDL_GL_DeleteContext(SDL_GLContext context)
{
    trace("GL_DeleteContext", 0, false);
    next<void (*)(SDL_GLContext)>("SDL_GL_DeleteContext")(context);
}

void SDL_DestroyWindow(SDL_Window *window)
{
    trace("DestroyWindow", 0, false);
    next<void (*)(SDL_Window *)>("SDL_DestroyWindow")(window);
}

void SDL_Quit(void)
{
    trace("Quit", 0, false);
    next<void (*)(void)>("SDL_Quit")();
}

} // extern "C"
