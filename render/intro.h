// intro.h -- the intro scene: texture flashes at fixed times, then eight growing title words
//
// scene_intro() is the SceneFn of entry 0 (0 to 59.16 s). It reads
// frame_times.entry_time, the offsets intro_offset_x/y filled at start-up, the
// render states 1, 2 and 4..6 and the Arial outline font set.
#pragma once

#include <cstdint>

extern const float flash_times_a[11];   // s of entry time; each flash lasts 0.12 s
extern const float flash_times_b[11];   // s; each lasts 0.05 s
extern const float title_times[8];      // s; trigger windows 0.05 s long
extern const char *const title_words[8];   // code page 1252 bytes

extern float title_start;     // entry time, s, of the last title trigger; 0 at start
extern int32_t title_index;   // the word being shown; 0 at start

// Where each of the 11 flashes is shifted to, -0.8..0.8 in x and y. Filled by
// init_intro_offsets() from the next 22 draws of the generator (x then y per
// flash), which start-up calls right after the generator is started at 23.
extern float intro_offset_x[11];
extern float intro_offset_y[11];
void init_intro_offsets();

void scene_intro();
