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
    init_lattice_cubes();
}

const float SILHOUETTE_CLEAR_COLOUR[3] = {0.847f, 0.118f, 0.0f};

// The closed meshes' outward faces wind counter-clockwise, so the faces
// turned away can be skipped without changing the picture: the near side of
// the same closed surface covers them. The rest of the show draws with
// culling off and clockwise fronts, which is put back afterwards.
static void cull_back_faces()
{
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
}

static void stop_culling()
{
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CW);
}

// Black on orange-red: the background for the next clear, record 3, one draw.
static void draw_silhouette(const Mesh &mesh, bool culled)
{
    scene_clear_colour[0] = SILHOUETTE_CLEAR_COLOUR[0];
    scene_clear_colour[1] = SILHOUETTE_CLEAR_COLOUR[1];
    scene_clear_colour[2] = SILHOUETTE_CLEAR_COLOUR[2];
    apply_render_state(render_states[RS_SILHOUETTE]);
    if (culled)
        cull_back_faces();
    glVertexPointer(3, GL_FLOAT, 0, mesh.vertices);
    if (!scene_pixels_unseen)   // a walk's unseen frame: the draw would only make pixels
        glDrawElements(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_INT, mesh.indices);
    if (culled)
        stop_culling();
}

void scene_knot() { draw_silhouette(mesh_knot, false); }
void scene_rings() { draw_silhouette(mesh_rings, false); }
void scene_chevrons() { draw_silhouette(mesh_chevrons, false); }
void scene_head() { draw_silhouette(mesh_head, true); }
void scene_figure() { draw_silhouette(mesh_figure, false); }   // open in places: drawn whole

// The lattice is 27 cubes of LATTICE_CUBE_VERTICES consecutive vertices;
// their centres, found at start-up, order them nearest first each frame so
// the depth test rejects the hidden cubes' pixels before they are shaded.
float lattice_cube_centres[LATTICE_CUBES][3];

void init_lattice_cubes()
{
    for (int c = 0; c < LATTICE_CUBES; c++) {
        double sum[3] = {0.0, 0.0, 0.0};
        for (int v = 0; v < LATTICE_CUBE_VERTICES; v++)
            for (int a = 0; a < 3; a++)
                sum[a] += mesh_lattice.vertices[(c * LATTICE_CUBE_VERTICES + v) * 3 + a];
        for (int a = 0; a < 3; a++)
            lattice_cube_centres[c][a] = static_cast<float>(sum[a] / static_cast<double>(LATTICE_CUBE_VERTICES));
    }
}

void lattice_order_nearest_first(const float modelview[16], int order[LATTICE_CUBES])
{
    float distance[LATTICE_CUBES];
    for (int c = 0; c < LATTICE_CUBES; c++) {
        const float *p = lattice_cube_centres[c];
        float eye[3];
        for (int r = 0; r < 3; r++)
            eye[r] = modelview[r] * p[0] + modelview[4 + r] * p[1] + modelview[8 + r] * p[2] + modelview[12 + r];
        distance[c] = eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2];
        order[c] = c;
    }
    // Insertion sort: 27 entries, stable, no allocation.
    for (int i = 1; i < LATTICE_CUBES; i++) {
        int c = order[i], j = i;
        for (; j > 0 && distance[order[j - 1]] > distance[c]; j--)
            order[j] = order[j - 1];
        order[j] = c;
    }
}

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
    float modelview[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    int order[LATTICE_CUBES];
    lattice_order_nearest_first(modelview, order);
    cull_back_faces();
    if (!scene_pixels_unseen)
        for (int c : order)
            glDrawElements(GL_TRIANGLES, LATTICE_CUBE_VERTICES, GL_UNSIGNED_INT,
                           identity_indices_lattice + c * LATTICE_CUBE_VERTICES);
    stop_culling();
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
    cull_back_faces();
    if (!scene_pixels_unseen)
        glDrawElements(GL_TRIANGLES, CAR_INDEX_COUNT, GL_UNSIGNED_INT, identity_indices_car);
    stop_culling();
    glDisableClientState(GL_NORMAL_ARRAY);
}
