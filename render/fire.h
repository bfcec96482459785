// fire.h -- the volumetric fire: a 20x20x50 heat simulation drawn as blended points
//
// fire_init() builds the wave tables, zeroes both grids and reads the palette
// file "textures/palette_64_4.raw" into fire_colours; on a missing or short
// file it shows the "Error" box with the path and posts the quit request.
// fire_reset(0) follows once at start-up. Each frame of a fire entry,
// scene_fire() takes one step (fire_advance) and draws the grid just written.
// The state carries over from one fire entry to the next.
#pragma once

#include <cstdint>

enum { FIRE_W = 20, FIRE_H = 20, FIRE_D = 50, FIRE_CELLS = FIRE_W * FIRE_H * FIRE_D };
enum { FIRE_PALETTE_SETS = 64, FIRE_PALETTE_ENTRIES = 1024 };

// Cell (x, y, z) is element x * 1000 + y * 50 + z; z = 0 is the bottom layer.
typedef int32_t FireGrid[FIRE_CELLS];

extern FireGrid fire_grids[2];
extern int32_t fire_step_count;      // steps since fire_reset; parity picks the roles
extern int32_t fire_phase;           // 0..40, injection pattern position
extern int32_t fire_palette_index;   // 0..63, colour set in use
extern float fire_palette_time;      // s of entry time at which the set next advances
extern uint32_t fire_start_time;     // whole seconds, origin of fade-in and palette time
extern float fire_colours[FIRE_PALETTE_SETS * FIRE_PALETTE_ENTRIES][3];   // r, g, b in 0..1
extern int32_t fire_wave_x[80], fire_wave_y[80];     // 0..4096
extern int32_t fire_shift_x[60], fire_shift_y[60];   // 0..60

void fire_init();
void fire_reset(float start);
void fire_advance(float t);
void fire_step(FireGrid &src, FireGrid &dst, float t);
void fire_render();
void fire_draw(const FireGrid &grid);
void scene_fire();
