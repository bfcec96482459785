// clock.cpp -- the demo clock
#include "core/clock.h"

#include <SDL.h>

uint32_t wall_ticks() { return SDL_GetTicks(); }

TickSource tick_source = wall_ticks;
uint32_t clock_zero = 0;

void clock_start() { clock_zero = tick_source(); }

double clock_seconds()
{
    uint32_t elapsed = tick_source() - clock_zero;   // modulo 2^32
    return static_cast<double>(elapsed) * static_cast<double>(0.001f);
}
