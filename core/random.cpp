// random.cpp -- the show's linear congruential generator
#include "core/random.h"

uint32_t random_state = 0;

void demo_srand(uint32_t start_value) { random_state = start_value; }

int demo_rand()
{
    random_state = random_state * 214013u + 2531011u;
    return static_cast<int>((random_state >> 16) & 0x7FFF);
}
