// mesh_scenes.cpp -- the mesh scenes (placeholder until the meshes land)
#include "render/mesh.h"

uint32_t identity_indices_lattice[LATTICE_VERTEX_COUNT];
uint32_t identity_indices_car[CAR_VERTEX_COUNT];

void scene_knot() {}
void scene_rings() {}
void scene_chevrons() {}
void scene_head() {}
void scene_figure() {}
void scene_lattice() {}
void scene_car() {}
