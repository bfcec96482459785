// fire.cpp -- the volumetric fire (placeholder until the fire lands)
#include "render/fire.h"

FireGrid fire_grids[2];
int32_t fire_step_count = 0;
int32_t fire_phase = 0;
int32_t fire_palette_index = 0;
float fire_palette_time = 0.0f;
uint32_t fire_start_time = 0;
float fire_colours[FIRE_PALETTE_SETS * FIRE_PALETTE_ENTRIES][3];
int32_t fire_wave_x[80], fire_wave_y[80];
int32_t fire_shift_x[60], fire_shift_y[60];

void fire_init() {}
void fire_reset(float) {}
void fire_advance(float) {}
void fire_step(FireGrid &, FireGrid &, float) {}
void fire_render() {}
void fire_draw(const FireGrid &) {}
void scene_fire() {}
