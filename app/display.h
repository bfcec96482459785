// display.h -- the show's window, its GL context, and the picture put into the window
//
// The show always draws into its own framebuffer object (the "picture":
// 8-bit colour, 24-bit depth, 8-bit stencil) of picture_size (core/frame.h),
// a 4:3 size this module chooses and owns. The picture stands for a window
// without alpha: its colour is stored with an alpha channel (the layout the
// present draws fastest, below) whose values mean nothing; nothing reads
// them (the post layer that multiplies by the destination's alpha draws as
// a plain replace, render/post.h), and the present puts alpha 1.
// Everything that the show calls the back buffer -- the viewport, the scene
// pass's copies into the render targets, the post layers, text placed in
// pixels -- is this picture, whatever the window's size. present_frame() puts the picture into the window: the
// largest 4:3 rectangle that fits the drawable (HiDPI pixels), centred, black
// bars elsewhere, linear filtering; a picture of the drawable's own pixels
// (native, below) is copied without a scaling step. Then it swaps.
//
// The picture's size (show_options.picture, --picture):
//   PICTURE_FIXED        picture_width x picture_height, scaled into the window;
//   PICTURE_NATIVE       native_picture_size() of the drawable: its largest 4:3
//                        rectangle at its own pixels, nothing scaled. The
//                        picture follows the drawable: after a present that
//                        finds the drawable's size changed (a resized window,
//                        F11), resize_picture() makes everything sized to the
//                        picture again before the next frame is drawn;
//   PICTURE_BY_RENDERER  (the default) 1024x768 on a software renderer, which
//                        pays for every pixel (software_renderer() of
//                        GL_RENDERER), native on any other.
//
// create_display(start) reads show_options (app/options.h) to open one of:
//   default        fullscreen at the desktop's own resolution, no mode change,
//                  cursor hidden;
//   mode_switch    the display itself switched to 1024x768 at 32 bits per
//                  pixel, cursor hidden. A mode the display does not offer shows
//                  the "Error" box "The requested fullscreen mode can not be
//                  set." and returns false before anything else happens;
//   window         a decorated, resizable window of window_width x
//                  window_height, cursor visible.
// The display must be a real one (X11 or Wayland) unless SDL_VIDEODRIVER
// names a driver on purpose (the tests' and the capture tool's offscreen one):
// where SDL would fall back to a headless driver, one line "no display ..."
// goes to standard error and create_display returns false.
//
// All are titled and classed "Demo DOve", double-buffered GL compatibility
// contexts. With the context current it chooses the picture's size, makes the
// picture framebuffer, binds it, and calls the start-up it is given (the show's is init_demo,
// app/startup.h). When the window, the context or the picture framebuffer
// cannot be made it says why on standard error and returns false; when the
// start-up returns false it tears the display down again and returns false.
//
// destroy_display() walks back: scratch buffers freed, the desktop mode back,
// the cursor shown, the picture framebuffer, the context and the window gone.
// It is safe to call when the display is closed or half open.
#pragma once

#include <SDL.h>
#include <cstdint>

#include "core/frame.h"   // picture_size

struct DisplayMode {
    int width, height, bits_per_pixel;
};

// Where the picture lands in a drawable, in GL window coordinates (origin
// at the bottom left), in drawable pixels.
struct PresentRect {
    int x, y, width, height;
};

// The picture's framebuffer object, its colour texture (PICTURE_TEXTURE,
// core/frame.h) and its depth and stencil renderbuffer; all 0 when closed.
struct PictureTarget {
    uint32_t framebuffer;
    uint32_t colour;
    uint32_t depth_stencil;
    uint32_t present_program;   // 0: the present draws a fixed-function quad
    bool native;   // the picture follows the drawable's size (PICTURE_NATIVE, or chosen by the renderer)
};

// The present's memory of the window. The bars around the picture are
// cleared only in the PRESENT_BAR_CLEARS presents after the drawable's size
// (and with it the picture's rectangle) changes or present_clear_bars() asks
// for it: enough to reach every buffer of the window's swap chain (two, or
// three where a driver keeps three), each of which keeps its bars from then on.
enum { PRESENT_BAR_CLEARS = 3 };
struct PresentState {
    int drawable_width, drawable_height;   // pixels, at the last present
    int bar_clears_left;                   // presents that still clear the bars
};

extern DisplayMode requested_mode;      // for mode_switch: 1024x768x32; tests may ask for another
extern SDL_Window *display_window;      // null when closed
extern SDL_GLContext display_context;   // null when closed
extern PictureTarget picture;
extern PresentState presenting;

// True when display 0 offers the mode; *out receives SDL's record of it.
bool find_display_mode(const DisplayMode &mode, SDL_DisplayMode *out);

// The largest 4:3 rectangle inside a drawable of this size, centred. Sizes
// below 1 give an empty rectangle.
PresentRect present_rect(int drawable_width, int drawable_height);

// The native picture of a drawable: the largest 4:3 size inside present_rect
// whose width is a multiple of NATIVE_PICTURE_STEP (so its height is one of
// 12 and the fire's blocks of 4 pixels divide both), kept within
// PICTURE_MIN_WIDTH..PICTURE_MAX_WIDTH. 1920x1080 gives 1440x1080.
enum { NATIVE_PICTURE_STEP = 16 };   // pixels
PictureSize native_picture_size(int drawable_width, int drawable_height);
// Where the present puts a picture of this size: at its own size, centred in
// present_rect, when it fits there and is less than NATIVE_PICTURE_STEP
// pixels narrower (a native picture: no scaling step); otherwise scaled over
// present_rect.
PresentRect picture_rect(int drawable_width, int drawable_height, PictureSize size);
// True for the GL_RENDERER strings of Mesa's software renderers: llvmpipe,
// softpipe and swrast ("Software Rasterizer"), also under another driver
// ("zink ... llvmpipe"); case-insensitive. Hardware renderers name their GPU.
bool software_renderer(const char *gl_renderer);
// The picture becomes width x height (picture_size_allowed): the picture
// framebuffer's storage, the fire's reduced target (fire_sprite_resize) and
// the bitmap glyph cache (resize_bitmap_fonts) are made again at the new
// size, and the bars are cleared afresh. A user's action (a window resized
// with a native picture), never a per-frame cost; needs start-up done.
void resize_picture(int width, int height);

// Starts SDL's video and events on a real display (the check above); says
// why on standard error and returns false when there is none. create_display
// calls it; the show calls it first of all, so "no display" is its one line.
bool open_video();
typedef bool (*DisplayStart)();   // start-up work run with the context current; false: give up
bool create_display(DisplayStart start);
void destroy_display();

// present_picture() puts the picture into the window's own framebuffer, in
// picture_rect: a copy when the rectangle is the picture's own size, else one
// linear-filtered textured quad, drawn by the present's GLSL program (the
// fixed-function quad where the driver has none); the bars beside it black
// (see PresentState). The window has no depth or stencil buffer: with none,
// and with the picture's layout and the program, Mesa's software renderer
// takes its fast path for the quad (3.0-3.6 ms instead of 6.5-7.5 for
// 1024x768 into 1440x1080 on two cores).
// It leaves every piece of GL state as it found it, the picture bound.
// present_frame() does this and swaps, then has a native picture follow the
// drawable's size (resize_picture); with no picture framebuffer (a test's
// bare window) it only swaps. present_clear_bars() has the next presents
// clear the bars again (the main loop asks on every window event).
void present_picture();
void present_frame();
void present_clear_bars();

// F11 and Alt+Enter: fullscreen (the kind the display was opened with; the
// desktop's resolution unless mode_switch) to a decorated resizable window
// and back. The cursor is hidden in fullscreen and shown in a window.
void toggle_fullscreen();

// Fullscreen at the desktop's resolution is a request to the window manager.
// Where none answers it (an X server with no window manager: a bare xinit
// session, a kiosk), the window stays as it was created while SDL reports the
// display's size. So create_display, once start-up is done, looks where the
// X server has the window; when it does not cover the display within
// FULLSCREEN_ANSWER_MS of being shown, the show places it there itself:
// borderless, at the display's origin, the display's size (one line on
// standard error says so). From then on the fullscreen toggle does the same
// by hand. Other displays (Wayland, the offscreen driver) are left to SDL.
enum { FULLSCREEN_ANSWER_MS = 500 };
struct WindowPlacement {
    bool by_hand;    // nothing answered the fullscreen request: fullscreen is placed by hand
    bool covering;   // the window is placed over the display by hand now
};
extern WindowPlacement placement;

// The window's rectangle as the X server has it, in root window coordinates;
// false when the window is not an X11 one.
bool x11_window_rect(SDL_Window *window, SDL_Rect *out);
