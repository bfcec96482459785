// random.h -- the show's one random generator
//
// The C library's linear congruential generator, written out so the show's
// random values do not depend on the platform's rand(): each draw sets
// state = state * 214013 + 2531011 (mod 2^32) and returns (state >> 16) & 0x7FFF.
// init_demo starts it at 23; start-up (intro offsets) and camera_shake are its
// only users, so the offsets and shakes replay identically on every run.
#pragma once

#include <cstdint>

extern uint32_t random_state;   // generator state; 0 at load

void demo_srand(uint32_t start_value);
int demo_rand();                // 0..32767
