// fire_sprite.h -- how one fire point looks (the bowl profile) and where the points are drawn
//
// Every fire point is a disc of radius FIRE_POINT_SIZE / 2 design units
// (fire_point_radius() pixels: 12.5 at 1024x768, twice that at 2048x1536)
// whose alpha is the cell's alpha times the bowl profile
//     f(d) = max(1, (1 - d) / (1 - k))  for d < 1,   0 outside,
// with d the squared distance from the point's centre in radii (measured at
// pixel centres) and k = (1 - 1 / r)^2 for r = 12.5: flat at the rim, rising
// to 1 / (1 - k) = 6.51 at the centre. The profile is the same share of the
// disc at every picture size, so the fire looks the same at every size. The
// fire's palette was tuned to this look, so it is drawn the same way on
// every GPU:
//
//   - Shader path (GL 2.0 shaders and framebuffer objects): a point sprite
//     whose fragment program evaluates the bowl itself. The points go into the
//     offscreen target texture FIRE_TARGET_TEXTURE at 1/scale of the screen's
//     resolution in each direction (each target pixel carries the mean of the
//     profile over the scale x scale screen pixels it stands for: exact inside
//     the bowl, a one-block ramp at the rim), and the
//     target is then added back, bilinearly filtered, over the fire's screen
//     rectangle only. scale is chosen per frame from the fire's projected
//     size (fire_choose_scale); scale 1 draws straight into the frame.
//   - Fallback (no shaders): full-resolution point sprites textured with the
//     profile (texture FIRE_PROFILE_TEXTURE, alpha = f / f(0)), the vertex
//     alpha raised by f(0) to match.
//
// Call order: fire_sprite_init() once with a current context (fire_init does
// it; it compiles the programs and creates both textures, the target at the
// picture's size: picture_size / 2 plus a margin). fire_sprite_resize() after
// the picture's size changes (app/display.h does it) makes the target again
// and sets the points' radius; nothing else allocates. fire_sprite_begin(scale) before the points, fire_sprite_end()
// after them; between the two, glBegin(GL_POINTS) ... glEnd() with the
// cells' colours and alpha fire_sprite.vertex_alpha. fire_sprite_end leaves blending
// on with (GL_SRC_ALPHA, GL_ONE), point sprites and point smoothing off,
// program 0, texturing off on both units, unit 0 active, and the frame's
// viewport and scissor as it found them. It changes the clear colour.
#pragma once

#include "core/frame.h"   // FIRE_TARGET_TEXTURE, FIRE_PROFILE_TEXTURE

#include <cstdint>

enum { FIRE_PROFILE_SIZE = 64 };                                  // texels across the fallback profile
enum { FIRE_SPRITE_SHADER = 1, FIRE_SPRITE_TEXTURE = 2 };

static const float FIRE_POINT_SIZE = 25.0f;    // design units across (25 px at 1024x768)
static const float FIRE_POINT_ALPHA = 0.012f;

// The bowl: the profile factor at squared distance d (in radii) of a point
// radius_px pixels in radius.
float fire_profile(float d, float radius_px);
// The largest palette byte that a point at its brightest (the profile's
// centre) still turns into nothing in an 8-bit frame: byte * alpha8 / 255
// rounds to 0. Cells whose three bytes are all at most this are skipped.
int fire_invisible_byte();

struct FireSpriteState {
    int path;               // FIRE_SPRITE_SHADER or FIRE_SPRITE_TEXTURE; 0 before fire_sprite_init
    bool has_target;        // framebuffer objects available: scale 2 and 4 possible
    unsigned point_program, composite_program, framebuffer;
    int u_centre_scale, u_target_origin, u_radius, u_bowl, u_scale, u_spread;   // point program uniforms
    int u_sampler, u_texel_scale;                                       // composite program uniforms
    int target_width, target_height;   // texels of the target as made (picture_size / 2 + 4)
    // The frame being drawn (set by fire_sprite_begin).
    int scale;                 // 1, 2 or 4
    float vertex_alpha;        // the alpha each point's colour carries on this path
    int viewport[4];           // the frame's viewport
    int frame_framebuffer;     // the framebuffer the frame is drawn into, bound again after the target
    int rect[4];               // screen rectangle drawn: x, y, width, height; width 0 = nothing visible
    bool scissor_was_on;
    int scissor_box[4];        // the caller's scissor box, put back after the target's clear
};
extern FireSpriteState fire_sprite;

// The rectangle of the frame the grid box can touch (points included) under
// the current matrices and viewport; the whole viewport when part of the box
// lies behind the eye. Returns false when nothing of it is on screen.
bool fire_screen_rect(const int viewport[4], int rect[4]);
// 4 when the fire's rectangle is large on screen, 2 when it is small (a far
// view, whose outline would blur at a quarter), by its area against
// 200 x 200 design units. A viewport that does not divide into whole blocks
// of 4 takes 2, then 1 (fire_sprite_begin).
int fire_choose_scale(const int rect[4]);
// A point's radius in the picture's pixels: FIRE_POINT_SIZE / 2 x picture_scale().
float fire_point_radius();

void fire_sprite_init();
void fire_sprite_resize();
// scale 0 chooses from the projected size; 1, 2, 4 force one (tests, comparisons).
void fire_sprite_begin(int scale);
void fire_sprite_end();
