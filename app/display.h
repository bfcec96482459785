// display.h -- the fullscreen window, its display mode and its GL context
//
// create_display() switches display 0 to 1024x768 at 32 bits per pixel,
// hides the cursor, opens a borderless fullscreen window titled (and classed)
// "Demo DOve" with a double-buffered GL compatibility context (24-bit depth,
// 8-bit stencil), makes it current and runs init_demo. When the mode cannot be
// set it shows the "Error" box "The requested fullscreen mode can not be set."
// and returns false before anything else happens; when the window or the
// context cannot be made it says why on standard error and returns false.
//
// destroy_display() walks back: scratch buffers freed, the desktop mode back,
// the cursor shown, the context released and deleted, the window destroyed.
#pragma once

#include <SDL.h>

struct DisplayMode {
    int width, height, bits_per_pixel;
};

extern DisplayMode requested_mode;      // 1024x768x32; tests may ask for another
extern SDL_Window *display_window;      // null when closed
extern SDL_GLContext display_context;   // null when closed

// True when display 0 offers the mode; *out receives SDL's record of it.
bool find_display_mode(const DisplayMode &mode, SDL_DisplayMode *out);

bool create_display();
void destroy_display();
