// frame.h -- what a scene reads and writes of the frame being drawn
//
// The frame driver (timeline/) fills frame_times at the top of every frame,
// before any scene runs; scenes only read it. A scene may write
// scene_clear_colour: the scene pass clears the *next* view with it, so a
// colour chosen in one frame shows from the next one on.
//
// restart_entry_clock() belongs to the frame driver; the recorder calls it to
// watch the current entry again from its start. It restarts the demo clock
// and sets entry_time to the fresh clock reading; the entry index and the
// time the entry began are kept, so entry_time runs negative until the clock
// passes that time again.
//
// Sizes are pixels; times are seconds in floats from the demo clock.
#pragma once

enum { SCREEN_WIDTH = 1024, SCREEN_HEIGHT = 768 };   // the window and its viewport
enum { RENDER_TARGET_SIZE = 512 };                   // side of a render-target texture
// Texture names are fixed, never generated; every one above the texture set
// (1..6) is listed here so that no two owners pick the same number.
enum {
    RT_VIEW_A            = 121,   // cross-fade render targets
    RT_VIEW_B            = 122,
    FIRE_TARGET_TEXTURE  = 123,   // the fire's reduced-resolution target
    FIRE_PROFILE_TEXTURE = 124,   // the fire's sprite profile where shaders are missing
    PAUSED_FRAME_TEXTURE = 125,   // author mode: the frame held while paused
    GLYPH_CACHE_TEXTURE  = 126,   // the bitmap fonts' glyph images (text/font.h)
    PICTURE_TEXTURE      = 127,   // the colour of the 1024x768 picture the show draws into (app/display.h)
};

struct FrameTimes {
    float entry_time;      // s since the current entry began
    float absolute_time;   // s, this frame's clock reading
};
extern FrameTimes frame_times;        // all 0 at start

extern float scene_clear_colour[3];   // red, green, blue, 0..1; all 0 at start

// True while a walk frame runs inside its 1x1 scissor box (timeline/seek.h).
// A scene may then leave out drawing whose only effect is pixels, provided it
// leaves every piece of state (GL state included) as drawing would; false in
// every frame that is shown.
extern bool scene_pixels_unseen;

void restart_entry_clock();
