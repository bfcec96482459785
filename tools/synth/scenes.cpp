// scenes.cpp -- the scene functions the show's script names, as empty bodies for the synthesiser
//
// The score reads the script (data/sync_table.cpp) to find where the fire
// burns and where the credits begin. The script points at the engine's scene
// functions; the synthesiser only compares those pointers, so it links these
// bodies instead of the renderer.
#include "render/fire.h"
#include "render/intro.h"
#include "render/mesh.h"
#include "text/credits.h"

void scene_intro() {}
void scene_knot() {}
void scene_rings() {}
void scene_chevrons() {}
void scene_head() {}
void scene_figure() {}
void scene_lattice() {}
void scene_car() {}
void scene_fire() {}
void scene_credits() {}
