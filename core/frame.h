// frame.h -- the show's picture and length, and what a scene reads and writes of the frame being drawn
//
// The picture is the show's own framebuffer (app/display.h puts it into the
// window), picture_size pixels: any 4:3 size from PICTURE_MIN_WIDTH to
// PICTURE_MAX_WIDTH wide. Every position of the show is in the design's
// units, the pixels of a DESIGN_WIDTH x DESIGN_HEIGHT picture; everything
// pixel-sized (viewports, the copies into the render targets, the fire's
// points and its reduced target, glyph heights, scissor boxes) is its design
// size times picture_scale(). The show lasts SHOW_SECONDS: the end time of
// its last timeline entry.
//
// Each frame the frame driver (timeline/) fills frame_times before any scene
// runs; scenes only read it. A scene may write scene_clear_colour: the scene
// pass clears the *next* view with it, so a colour chosen in one frame shows
// from the next one on.
//
// Sizes are pixels; times are seconds in floats from the demo clock.
#pragma once

enum { DESIGN_WIDTH = 1024, DESIGN_HEIGHT = 768 };            // the units of every position, 4:3
enum { PICTURE_MIN_WIDTH = 640, PICTURE_MAX_WIDTH = 4096 };   // pixels
enum { RENDER_TARGET_SIZE = 512 };                            // side of a render-target texture, design units
constexpr double SHOW_SECONDS = 319.44;                       // the show's length: its last entry's end time, s

// The picture's size in pixels, exactly 4:3 (width * 3 == height * 4), so
// the width is a multiple of 4. One record for the whole frame, written only
// by app/display.cpp: by create_display before start-up, by resize_picture
// when a native picture follows the window, back to the design's size when
// the display closes; everything else reads it. GL storage whose size
// follows it is made at start-up and again only on such a change.
struct PictureSize {
    int width, height;
};
extern PictureSize picture_size;   // DESIGN_WIDTH x DESIGN_HEIGHT until the display sets it

// Picture pixels per design unit: width / DESIGN_WIDTH, exactly 1 at 1024x768.
float picture_scale();
// The side of a render-target texture: RENDER_TARGET_SIZE design units in pixels (half the width).
int render_target_size();
// True for a size the picture can take: 4:3 exactly, PICTURE_MIN_WIDTH..PICTURE_MAX_WIDTH wide.
bool picture_size_allowed(int width, int height);

// Texture names are fixed, never generated; every one above the texture set
// (1..6) is listed here so that no two owners pick the same number.
enum {
    RT_VIEW_A            = 121,   // cross-fade render targets
    RT_VIEW_B            = 122,
    FIRE_TARGET_TEXTURE  = 123,   // the fire's reduced-resolution target
    FIRE_PROFILE_TEXTURE = 124,   // the fire's sprite profile where shaders are missing
    PAUSED_FRAME_TEXTURE = 125,   // author mode: the frame held while paused
    GLYPH_CACHE_TEXTURE  = 126,   // the bitmap fonts' glyph images (text/font.h)
    PICTURE_TEXTURE      = 127,   // the colour of the picture the show draws into (app/display.h)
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
