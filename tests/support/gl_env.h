// gl_env.h -- a real GL context for tests: SDL's offscreen driver on Mesa's llvmpipe
//
// gl_context_open() (idempotent) initialises SDL video with the offscreen
// driver, opens a hidden 1024x768 GL compatibility window with 24-bit depth and
// 8-bit stencil, makes it current and fetches the extension entry points. The
// context stays open for the whole test process. Tests that exercise
// create_display itself do not use it.
#pragma once

#include <cstdint>
#include <vector>

#include <SDL.h>

void gl_context_open();
SDL_Window *gl_test_window();

// RGBA pixels of the back buffer, bottom row first (GL order).
std::vector<uint8_t> read_back_buffer(int x, int y, int width, int height);
// One pixel of the back buffer as r, g, b, a.
struct Rgba { uint8_t r, g, b, a; };
Rgba read_pixel(int x, int y);
// The width of level 0 of a 2D texture, as GL has it (leaves no texture bound).
int texture_width(unsigned texture);
// The virtual tick counter tests drive: set_virtual_ticks points the clock at it.
void set_virtual_ticks(uint32_t ms);
