// clock.h -- the demo clock: seconds since a zero point, from a millisecond tick counter
//
// The show follows this clock alone. Its tick source is the wall clock
// (wall_ticks) until the soundtrack plays; then it is the position of the
// music the listener hears (sound.h), so the picture follows the sound.
// clock_start() takes the zero point at the very end of start-up, right after
// the soundtrack starts, so clock time 0 is the first moment of the music.
//
// clock_seconds() subtracts in unsigned 32-bit arithmetic (right across a wrap
// of the counter), converts the difference exactly to double and multiplies it
// by 0.001 held as a float (0.0010000000474974513). Callers store the result
// in floats.
//
// The tick source is replaceable: the sound points it at the audio clock,
// tests and the capture tool at a virtual counter so that time is whatever
// they say it is.
#pragma once

#include <cstdint>

typedef uint32_t (*TickSource)();

uint32_t wall_ticks();           // SDL_GetTicks: milliseconds since SDL started

extern TickSource tick_source;   // milliseconds, monotonic; wall_ticks by default
extern uint32_t clock_zero;      // DemoClock: tick count at the zero point; 0 until clock_start

void clock_start();
double clock_seconds();
