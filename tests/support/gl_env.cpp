// gl_env.cpp -- the tests' offscreen GL context and virtual clock
#include "support/gl_env.h"

#include <cstdio>
#include <cstdlib>

#include "core/gl.h"
#include "core/clock.h"

// Shared by every test in the process; gl_context_open sets them once.
static SDL_Window *window = nullptr;
static SDL_GLContext context = nullptr;
static uint32_t virtual_ticks = 0;

// Returns the current value, so each set_virtual_ticks call moves the clock without installing the
// source again.
static uint32_t read_virtual_ticks() { return virtual_ticks; }

// Every test process plays its sound on the dummy output unless its
// environment names another, from before its first test.
static const bool dummy_sound = setenv("DEMO_DOVE_SOUND", "dummy", 0) == 0;

void set_virtual_ticks(uint32_t ms)
{
    virtual_ticks = ms;
    clock_set_source(read_virtual_ticks);
}

void gl_context_open()
{
    // Only the first call opens anything; later calls return at once.
    if (context != nullptr)
        return;
    // An overwrite flag of 0 keeps any value the environment already gives.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("DEMO_DOVE_SOUND", "dummy", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        fprintf(stderr, "gl_env: SDL video: %s\n", SDL_GetError());
        abort();
    }
    // These attributes are set before the window is created, so the window and context are made
    // with them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    window = SDL_CreateWindow("Demo DOve tests", 0, 0, 1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        fprintf(stderr, "gl_env: window: %s\n", SDL_GetError());
        abort();
    }
    context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        fprintf(stderr, "gl_env: context: %s\n", SDL_GetError());
        abort();
    }
    SDL_GL_MakeCurrent(window, context);
    // Runs only after the context is made current.
    fetch_gl_extensions();
    glViewport(0, 0, 1024, 768);
}

SDL_Window *gl_test_window() { return window; }

std::vector<uint8_t> read_back_buffer(int x, int y, int width, int height)
{
    // Four bytes per pixel; pack alignment 1 keeps rows unpadded, so a width of 3 gives 12 bytes
    // per row, not 12 rounded up.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

Rgba read_pixel(int x, int y)
{
    std::vector<uint8_t> p = read_back_buffer(x, y, 1, 1);
    return {p[0], p[1], p[2], p[3]};
}

// Binds the texture, queries level 0 and unbinds it again, so the caller's binding is not kept.
int texture_width(unsigned texture)
{
    GLint width = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glBindTexture(GL_TEXTURE_2D, 0);
    return width;
}
