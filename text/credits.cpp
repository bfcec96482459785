// credits.cpp -- the credits scene (placeholder until the text lands)
#include "text/credits.h"

void scene_credits() {}
