// mesh_scenes.cpp -- the seven meshes' records and their scene functions
#include "render/mesh.h"

#include "core/gl.h"
#include "mesh_data.h"
#include "render/render_state.h"
#include "core/frame.h"

const Mesh mesh_figure = {mesh_figure_vertices, nullptr, mesh_figure_indices, FIGURE_VERTEX_COUNT, FIGURE_INDEX_COUNT};
const Mesh mesh_head = {mesh_head_vertices, nullptr, mesh_head_indices, HEAD_VERTEX_COUNT, HEAD_INDEX_COUNT};
const Mesh mesh_lattice = {mesh_lattice_vertices, mesh_lattice_normals, nullptr, LATTICE_VERTEX_COUNT, LATTICE_INDEX_COUNT};
const Mesh mesh_car = {mesh_car_vertices, mesh_car_normals, nullptr, CAR_VERTEX_COUNT, CAR_INDEX_COUNT};
const Mesh mesh_knot = {mesh_knot_vertices, nullptr, mesh_knot_indices, KNOT_VERTEX_COUNT, KNOT_INDEX_COUNT};
const Mesh mesh_rings = {mesh_rings_vertices, nullptr, mesh_rings_indices, RINGS_VERTEX_COUNT, RINGS_INDEX_COUNT};
const Mesh mesh_chevrons = {mesh_chevrons_vertices, nullptr, mesh_chevrons_indices, CHEVRONS_VERTEX_COUNT,
                            CHEVRONS_INDEX_COUNT};

uint32_t identity_indices_lattice[LATTICE_VERTEX_COUNT];
uint32_t identity_indices_car[CAR_VERTEX_COUNT];

void init_identity_indices()
{
    for (uint32_t i = 0; i < LATTICE_VERTEX_COUNT; i++)
        identity_indices_lattice[i] = i;
    for (uint32_t i = 0; i < CAR_VERTEX_COUNT; i++)
        identity_indices_car[i] = i;
}

const float SILHOUETTE_CLEAR_COLOUR[3] = {0.847f, 0.118f, 0.0f};

// Black on orange-red: the background for the next clear, record 3, one draw.
static void draw_silhouette(const Mesh &mesh)
{
    scene_clear_colour[0] = SILHOUETTE_CLEAR_COLOUR[0];
    scene_clear_colour[1] = SILHOUETTE_CLEAR_COLOUR[1];
    scene_clear_colour[2] = SILHOUETTE_CLEAR_COLOUR[2];
    apply_render_state(render_states[RS_SILHOUETTE]);
    glVertexPointer(3, GL_FLOAT, 0, mesh.vertices);
    if (!scene_pixels_unseen)   // a walk's unseen frame: the draw would only make pixels
        glDrawElements(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_INT, mesh.indices);
}

void scene_knot() { draw_silhouette(mesh_knot); }
void scene_rings() { draw_silhouette(mesh_rings); }
void scene_chevrons() { draw_silhouette(mesh_chevrons); }
void scene_head() { draw_silhouette(mesh_head); }
void scene_figure() { draw_silhouette(mesh_figure); }

void scene_lattice()
{
    scene_clear_colour[0] = SILHOUETTE_CLEAR_COLOUR[0];
    scene_clear_colour[1] = SILHOUETTE_CLEAR_COLOUR[1];
    scene_clear_colour[2] = SILHOUETTE_CLEAR_COLOUR[2];
    apply_render_state(render_states[RS_CHROME]);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, mesh_lattice.vertices);
    glNormalPointer(GL_FLOAT, 0, mesh_lattice.normals);
    if (!scene_pixels_unseen)
        glDrawElements(GL_TRIANGLES, LATTICE_INDEX_COUNT, GL_UNSIGNED_INT, identity_indices_lattice);
    glDisableClientState(GL_NORMAL_ARRAY);
}

// Keeps the background the scene before it set.
void scene_car()
{
    glEnable(GL_DEPTH_TEST);
    apply_render_state(render_states[RS_CHROME]);
    glDisable(GL_BLEND);
    glScalef(0.005f, 0.005f, 0.005f);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, mesh_car.vertices);
    glNormalPointer(GL_FLOAT, 0, mesh_car.normals);
    if (!scene_pixels_unseen)
        glDrawElements(GL_TRIANGLES, CAR_INDEX_COUNT, GL_UNSIGNED_INT, identity_indices_car);
    glDisableClientState(GL_NORMAL_ARRAY);
}
