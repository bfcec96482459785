// frame.h -- the show's picture and length, and what a scene reads and writes of the frame being drawn
//
// The picture is the show's own PICTURE_WIDTH x PICTURE_HEIGHT framebuffer
// (app/display.h scales it into the window): every viewport, copy and pixel
// position of the show is in its pixels. The show lasts SHOW_SECONDS: the end
// time of its last timeline entry.
//
// Each frame the frame driver (timeline/) fills frame_times before any scene
// runs; scenes only read it. A scene may write scene_clear_colour: the scene
// pass clears the *next* view with it, so a colour chosen in one frame shows
// from the next one on.
//
// Sizes are pixels; times are seconds in floats from the demo clock.
#pragma once

enum { PICTURE_WIDTH = 1024, PICTURE_HEIGHT = 768 };   // the picture, 4:3
enum { RENDER_TARGET_SIZE = 512 };                     // side of a render-target texture
constexpr double SHOW_SECONDS = 319.44;                // the show's length: its last entry's end time, s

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
