// mesh.h -- the seven compiled-in meshes and their scene functions
//
// Five meshes are drawn as flat black silhouettes on orange-red (render state
// 3); mesh_lattice and mesh_car carry per-triangle normals and are drawn
// opaque, depth-tested and sphere-mapped (render state 0). The two plain
// triangle lists are drawn through identity_indices_*, filled at start-up.
#pragma once

#include <cstdint>

enum { LATTICE_VERTEX_COUNT = 16524, CAR_VERTEX_COUNT = 122067 };

extern uint32_t identity_indices_lattice[LATTICE_VERTEX_COUNT];   // 0, 1, 2, ...
extern uint32_t identity_indices_car[CAR_VERTEX_COUNT];           // 0, 1, 2, ...

void scene_knot();
void scene_rings();
void scene_chevrons();
void scene_head();
void scene_figure();
void scene_lattice();
void scene_car();
