// fire.h -- the volumetric fire: a 20x20x50 heat simulation drawn as blended points
//
// Call order: fire_init() once at start-up with a current context (it needs
// SDL's event subsystem for the quit request), then fire_reset(0). From then
// on scene_fire(), the SceneFn of the fire entries, takes one simulation step
// per frame at frame_times.entry_time and draws the grid it wrote. Nothing
// else resets the state: the grids, the injection phase and the colour set
// carry over from one fire entry to the next, while each entry starts a fresh
// five-second fade-in of the injected heat.
//
// The palette. fire_init() reads FIRE_PALETTE_PATH (64 sets x 1024 entries x
// r, g, b bytes, no header; never more than that) into fire_colours. A
// missing, unreadable or short file puts the path and the reason on standard
// error, shows the "Error" box with the path and posts the quit request with
// code 1; fire_colours is then all black and start-up carries on.
//
// What a frame leaves. scene_fire clears to black from the next pass on.
// fire_render leaves blending on with (GL_SRC_ALPHA, GL_ONE), point smoothing
// and point sprites off, depth test, lighting and texturing (and texture
// generation) off on both units, unit 0 active, program 0, point size 1. In a
// walk's unseen frames (scene_pixels_unseen) it draws no point and leaves the
// same state, the current colour included.
//
// Units: heat is an integer per cell (0 cold; palette entries run to 1023
// within a set); cell (x, y, z) stands at world (x - 10, y - 10, z - 25), the
// fire rising to +z; times are seconds of entry time.
#pragma once

#include <cstdint>

enum { FIRE_W = 20, FIRE_H = 20, FIRE_D = 50, FIRE_CELLS = FIRE_W * FIRE_H * FIRE_D };
enum { FIRE_PALETTE_SETS = 64, FIRE_PALETTE_ENTRIES = 1024 };
enum { FIRE_PALETTE_BYTES = FIRE_PALETTE_SETS * FIRE_PALETTE_ENTRIES * 3 };   // 196608
#define FIRE_PALETTE_PATH "textures/palette_64_4.raw"

// Cell (x, y, z) is element x * 1000 + y * 50 + z; z = 0 is the bottom layer.
typedef int32_t FireGrid[FIRE_CELLS];

// Everything the fire carries from frame to frame, in one record: tests reset
// it with fire = FireState{}.
struct FireState {
    FireGrid grids[2];
    int32_t step_count;      // steps since fire_reset; parity picks the roles
    int32_t phase;           // 0..40, injection pattern position
    int32_t palette_index;   // 0..63, colour set in use
    float palette_time;      // s of entry time at which the set next advances
    uint32_t start_time;     // whole seconds, origin of fade-in and palette time
    int scale;               // 0: the target's resolution follows the projected size; 1, 2, 4 force it
};
extern FireState fire;

extern float fire_colours[FIRE_PALETTE_SETS * FIRE_PALETTE_ENTRIES][3];   // r, g, b in 0..1
extern int32_t fire_wave_x[80], fire_wave_y[80];     // 0..4096
extern int32_t fire_shift_x[60], fire_shift_y[60];   // 0..60

void fire_init();
// The pieces of fire_init: the four tables from the single-precision pi, and
// the palette read (1 on success, 0 when the file is missing or short, with
// fire_colours left all black; no message). fire_palette_failure_reason()
// says why the last read failed ("" after one that succeeded).
void fire_build_tables();
int fire_load_palette(const char *path);
const char *fire_palette_failure_reason();
void fire_reset(float start);
void fire_advance(float t);
void fire_step(FireGrid &src, FireGrid &dst, float t);   // writes layer 0 of src, 1..49 of dst
void fire_render();
void fire_draw(const FireGrid &grid);
// The colour a cell of heat v is drawn with in the current colour set, or null
// when it draws nothing: it is cold, or its colour bytes all stay at or below
// fire_invisible_byte(), so even at the sprite's centre, where its alpha is
// highest, 8-bit blending rounds the point's whole contribution away.
const float *fire_point_colour(int32_t v);
void scene_fire();
