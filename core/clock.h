// clock.h -- the demo clock: seconds since a zero point, from the millisecond tick source it owns
//
// The show follows this clock alone. It reads one tick source at a time: the
// wall clock (wall_ticks) until something takes it with clock_set_source().
// While the soundtrack plays, the sound takes it (sound/sound.h), so the
// picture follows the music heard; author mode, the walk to a show time, the
// capture tool and tests take it for their own counters and give it back
// the same way. clock_on_wall() says whether nobody has taken it.
// clock_start() takes the zero point at the very end of start-up, right after
// the soundtrack starts, so clock time 0 is the first moment of the music.
//
// clock_seconds() subtracts in unsigned 32-bit arithmetic (right across a wrap
// of the counter), converts the difference exactly to double and multiplies it
// by 0.001 held as a float (0.0010000000474974513). Callers store the result
// in floats.
//
// Units: ticks are milliseconds and never run backwards on one source;
// monotonic_ns() is nanoseconds of the monotonic clock, the time base of the
// sound's reports and of frame pacing.
#pragma once

#include <cstdint>

typedef uint32_t (*TickSource)();

uint32_t wall_ticks();   // SDL_GetTicks: milliseconds since SDL started
int64_t monotonic_ns();

// The source the clock reads from now on; null gives it back to the wall.
void clock_set_source(TickSource source);
TickSource clock_source();
bool clock_on_wall();

extern uint32_t clock_zero;   // DemoClock: tick count at the zero point; 0 until clock_start

void clock_start();
double clock_seconds();
