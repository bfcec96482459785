// mesh.h -- the seven compiled-in meshes and their scene functions
//
// Five meshes are drawn as flat black silhouettes on orange-red (render state
// 3); mesh_lattice and mesh_car carry per-triangle normals and are drawn
// opaque, depth-tested and sphere-mapped (render state 0). The two plain
// triangle lists are drawn through identity_indices_*, filled at start-up
// (init_identity_indices, before the first frame).
//
// The vertex, normal and index data are written by tools/meshgen at build time
// and linked in as constant arrays: vertices are float x, y, z in model units
// (stride 12 bytes), normals one unit float x, y, z per vertex (the same on a
// triangle's three vertices), indices uint32, three per GL_TRIANGLES triangle.
//
// Every scene function is a SceneFn: called by the scene pass with the
// camera's matrices set and both texture units off. It writes
// scene_clear_colour (all but scene_car), applies its render state, sets the
// arrays and issues one glDrawElements. It leaves blending on (silhouettes) or
// off (lattice, car), the depth test as it found it (silhouettes) or on
// (lattice, car), texture unit 1 active and the normal array off.
#pragma once

#include <cstdint>

enum {
    FIGURE_VERTEX_COUNT = 17648,   FIGURE_INDEX_COUNT = 95973,
    HEAD_VERTEX_COUNT = 7691,      HEAD_INDEX_COUNT = 38898,
    LATTICE_VERTEX_COUNT = 16524,  LATTICE_INDEX_COUNT = 16524,
    CAR_VERTEX_COUNT = 122067,     CAR_INDEX_COUNT = 122067,
    KNOT_VERTEX_COUNT = 1440,      KNOT_INDEX_COUNT = 8640,
    RINGS_VERTEX_COUNT = 864,      RINGS_INDEX_COUNT = 5184,
    CHEVRONS_VERTEX_COUNT = 192,   CHEVRONS_INDEX_COUNT = 480,
};

// One compiled-in mesh. normals is null for the silhouette meshes; indices is
// null for the two plain triangle lists (vertex 3t, 3t+1, 3t+2 is triangle t).
struct Mesh {
    const float *vertices;     // vertex_count * 3 floats, model units
    const float *normals;      // vertex_count * 3 floats, unit length, or null
    const uint32_t *indices;   // index_count entries, or null
    uint32_t vertex_count;
    uint32_t index_count;      // three per triangle
};

extern const Mesh mesh_figure;     // a crouching figure with arms spread
extern const Mesh mesh_head;       // a head; its vertex array holds a whole standing figure
extern const Mesh mesh_lattice;    // 27 rounded cubes in a 3 x 3 x 3 block, flat normals
extern const Mesh mesh_car;        // a sports car, length along z, height along y; drawn at 0.005
extern const Mesh mesh_knot;       // a trefoil tube, 120 rings of 12, ring-major
extern const Mesh mesh_rings;      // four thick rings on z = 0 in a two-by-two square
extern const Mesh mesh_chevrons;   // ten small angle pieces in a row

extern uint32_t identity_indices_lattice[LATTICE_VERTEX_COUNT];   // 0, 1, 2, ...
extern uint32_t identity_indices_car[CAR_VERTEX_COUNT];           // 0, 1, 2, ...
// Fills both identity arrays; start-up calls it once, before the first frame.
void init_identity_indices();

// The silhouette background, single-precision red, green, blue.
extern const float SILHOUETTE_CLEAR_COLOUR[3];   // 0.847, 0.118, 0

void scene_knot();
void scene_rings();
void scene_chevrons();
void scene_head();
void scene_figure();
void scene_lattice();
void scene_car();
