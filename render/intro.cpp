// intro.cpp -- the intro scene (placeholder until the intro lands)
#include "render/intro.h"

float title_start = 0.0f;
int32_t title_index = 0;

void scene_intro() {}
