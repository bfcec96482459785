// clock.cpp -- the demo clock and the tick source it reads
#include "core/clock.h"

#include <SDL.h>
#include <chrono>

// The one tick source; only clock_set_source changes it.
static TickSource tick_source = wall_ticks;
uint32_t clock_zero = 0;

uint32_t wall_ticks() { return SDL_GetTicks(); }

int64_t monotonic_ns()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

void clock_set_source(TickSource source) { tick_source = source != nullptr ? source : wall_ticks; }
TickSource clock_source() { return tick_source; }
bool clock_on_wall() { return tick_source == wall_ticks; }

void clock_start() { clock_zero = tick_source(); }

double clock_seconds()
{
    uint32_t elapsed = tick_source() - clock_zero;   // modulo 2^32
    return static_cast<double>(elapsed) * static_cast<double>(0.001f);
}
