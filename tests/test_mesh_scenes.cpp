// test_mesh_scenes.cpp -- the mesh scenes drawn through the scene pass with a real camera
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/gl.h"
#include "render/mesh.h"
#include "render/render_state.h"
#include "support/gl_env.h"
#include "timeline/scene_pass.h"
#include "timeline/timeline.h"

namespace {

struct SceneCase {
    const char *name;
    SceneFn scene;
    const Mesh *mesh;
    float scale;   // the scene's own model scale
};

const SceneCase silhouettes[] = {
    {"knot", scene_knot, &mesh_knot, 1},       {"rings", scene_rings, &mesh_rings, 1},
    {"chevrons", scene_chevrons, &mesh_chevrons, 1}, {"head", scene_head, &mesh_head, 1},
    {"figure", scene_figure, &mesh_figure, 1},
};
const SceneCase shiny[] = {
    {"lattice", scene_lattice, &mesh_lattice, 1},
    {"car", scene_car, &mesh_car, 0.005f},
};

uint32_t index_at(const Mesh &mesh, uint32_t i) { return mesh.indices != nullptr ? mesh.indices[i] : i; }

// Centre and radius of the drawn vertices, in the scene's scaled units.
void bounds(const SceneCase &c, double centre[3], double &radius)
{
    double lo[3] = {1e30, 1e30, 1e30}, hi[3] = {-1e30, -1e30, -1e30};
    for (uint32_t i = 0; i < c.mesh->index_count; i++) {
        const float *p = c.mesh->vertices + 3 * index_at(*c.mesh, i);
        for (int a = 0; a < 3; a++)
            lo[a] = std::min(lo[a], static_cast<double>(p[a])), hi[a] = std::max(hi[a], static_cast<double>(p[a]));
    }
    radius = 0;
    for (int a = 0; a < 3; a++) {
        centre[a] = (lo[a] + hi[a]) / 2 * c.scale;
        radius += (hi[a] - lo[a]) * (hi[a] - lo[a]) / 4 * c.scale * c.scale;
    }
    radius = std::sqrt(radius);
}

// The camera the show's camera_apply would set: a perspective frustum and a
// view from above and to the side, the whole mesh in view.
void set_camera(const SceneCase &c)
{
    double centre[3], radius;
    bounds(c, centre, radius);
    double near = radius * 0.5, far = radius * 8;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-near * 0.55, near * 0.55, -near * 0.55 * 0.75, near * 0.55 * 0.75, near, far);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(centre[0] + radius * 1.6, centre[1] - radius * 2.2, centre[2] + radius * 1.2, centre[0], centre[1],
              centre[2], 0, 0, 1);
}

// Window position of the centroid of the mesh's largest triangle, with the
// current matrices (after scene_car they hold its scale).
void largest_triangle_pixel(const SceneCase &c, int &x, int &y)
{
    double best = -1, centroid[3] = {0, 0, 0};
    for (uint32_t t = 0; t < c.mesh->index_count / 3; t++) {
        const float *p[3];
        for (int k = 0; k < 3; k++)
            p[k] = c.mesh->vertices + 3 * index_at(*c.mesh, 3 * t + k);
        double u[3], w[3];
        for (int a = 0; a < 3; a++)
            u[a] = p[1][a] - p[0][a], w[a] = p[2][a] - p[0][a];
        double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        double area = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
        if (area > best) {
            best = area;
            for (int a = 0; a < 3; a++)
                centroid[a] = (p[0][a] + p[1][a] + p[2][a]) / 3;
        }
    }
    GLdouble model[16], projection[16], wx, wy, wz;
    GLint viewport[4] = {0, 0, 1024, 768};
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    gluProject(centroid[0], centroid[1], centroid[2], model, projection, viewport, &wx, &wy, &wz);
    x = static_cast<int>(wx), y = static_cast<int>(wy);
}

// Counts of background-coloured and black pixels over the whole frame.
void census(int &background, int &black)
{
    std::vector<uint8_t> p = read_back_buffer(0, 0, 1024, 768);
    background = black = 0;
    for (size_t i = 0; i < p.size(); i += 4) {
        if (std::abs(p[i] - 216) <= 1 && std::abs(p[i + 1] - 30) <= 1 && p[i + 2] == 0)
            background++;
        if (p[i] == 0 && p[i + 1] == 0 && p[i + 2] == 0)
            black++;
    }
}

class MeshScenes : public ::testing::Test {
protected:
    void SetUp() override
    {
        gl_context_open();
        init_identity_indices();
        // What start-up leaves: vertex arrays on, lighting off, clockwise fronts.
        glEnableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // Texture 2, the lattice's and the car's sphere map: plain white.
        std::vector<uint8_t> white(8 * 8 * 3, 255);
        glActiveTextureARB(GL_TEXTURE0_ARB);
        glBindTexture(GL_TEXTURE_2D, 2);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 8, 8, 0, GL_RGB, GL_UNSIGNED_BYTE, white.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        for (int a = 0; a < 3; a++)
            scene_clear_colour[a] = 0;
        timeline.sync_index = 1;
    }
    void pass(const SceneCase &c)
    {
        set_camera(c);
        scene_pass(c.scene, 0);
    }
};

}   // namespace

TEST_F(MeshScenes, SilhouettesAreBlackOnOrangeRedFromTheSecondFrame)
{
    for (const SceneCase &c : silhouettes) {
        SCOPED_TRACE(c.name);
        for (int a = 0; a < 3; a++)
            scene_clear_colour[a] = 0;   // as a black-background scene leaves it
        pass(c);
        int x, y, background, black;
        largest_triangle_pixel(c, x, y);
        census(background, black);
        EXPECT_EQ(background, 0) << "first frame after a black scene is cleared black";
        Rgba corner = read_pixel(2, 2);
        EXPECT_EQ(corner.r, 0);
        EXPECT_EQ(corner.g, 0);

        pass(c);
        census(background, black);
        Rgba on_mesh = read_pixel(x, y);
        EXPECT_EQ(on_mesh.r, 0);
        EXPECT_EQ(on_mesh.g, 0);
        EXPECT_EQ(on_mesh.b, 0);
        EXPECT_GT(black, 1024 * 768 / 400) << "the mesh covers a visible part of the frame";
        EXPECT_GT(background, 1024 * 768 / 4);
        EXPECT_EQ(background + black, 1024 * 768) << "only background and black, nothing else";
        EXPECT_EQ(scene_clear_colour[0], 0.847f);
        EXPECT_EQ(scene_clear_colour[1], 0.118f);
        EXPECT_EQ(scene_clear_colour[2], 0.0f);
    }
}

TEST_F(MeshScenes, ShinyScenesDrawTexturedDepthTestedAndSwitchTheNormalArrayOffAgain)
{
    for (const SceneCase &c : shiny) {
        SCOPED_TRACE(c.name);
        scene_clear_colour[0] = 0.25f, scene_clear_colour[1] = 0.5f, scene_clear_colour[2] = 0.75f;
        glDisable(GL_DEPTH_TEST);
        pass(c);
        int x, y;
        largest_triangle_pixel(c, x, y);   // the car's matrix now holds its 0.005 scale
        Rgba on_mesh = read_pixel(x, y);
        EXPECT_EQ(on_mesh.r, 255);   // white sphere map, replace
        EXPECT_EQ(on_mesh.g, 255);
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
        GLint unit = 0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
        EXPECT_EQ(unit, GL_TEXTURE1);
        if (c.scene == scene_car) {
            // Keeps the background of the scene before it, scales the modelview.
            EXPECT_EQ(scene_clear_colour[0], 0.25f);
            GLfloat m[16];
            glGetFloatv(GL_MODELVIEW_MATRIX, m);
            set_camera({"", nullptr, c.mesh, 1});
            GLfloat unscaled[16];
            glGetFloatv(GL_MODELVIEW_MATRIX, unscaled);
            for (int i = 0; i < 12; i++)
                EXPECT_NEAR(m[i], unscaled[i] * 0.005f, 1e-6f) << i;
        } else {
            EXPECT_EQ(scene_clear_colour[0], 0.847f);
            EXPECT_EQ(scene_clear_colour[1], 0.118f);
        }
    }
}

TEST_F(MeshScenes, IndexedMeshAfterAShinySceneReadsNoNormals)
{
    // The figure has more vertices than the lattice's normal array: drawing it
    // after scene_lattice must not read normals (the array is off again).
    pass(shiny[0]);
    pass(silhouettes[4]);
    pass(silhouettes[4]);
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
    int background, black;
    census(background, black);
    EXPECT_EQ(background + black, 1024 * 768);
}

TEST(MeshIdentity, IdentityArraysCountUpAfterStartUpFillsThem)
{
    init_identity_indices();
    EXPECT_EQ(identity_indices_lattice[0], 0u);
    EXPECT_EQ(identity_indices_lattice[LATTICE_VERTEX_COUNT - 1], 16523u);
    EXPECT_EQ(identity_indices_car[CAR_VERTEX_COUNT - 1], 122066u);
}

// Frame times on llvmpipe at 1024x768; run with --gtest_also_run_disabled_tests.
TEST_F(MeshScenes, DISABLED_FrameTimes)
{
    const SceneCase all[] = {silhouettes[0], silhouettes[1], silhouettes[2], silhouettes[3], silhouettes[4],
                             shiny[0],       shiny[1]};
    for (const SceneCase &c : all) {
        std::vector<double> ms;
        for (int frame = 0; frame < 55; frame++) {
            auto start = std::chrono::steady_clock::now();
            pass(c);
            glFinish();
            double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            if (frame >= 5)
                ms.push_back(elapsed);
        }
        std::sort(ms.begin(), ms.end());
        printf("frame time %-8s median %.2f ms (min %.2f, max %.2f) over %zu frames\n", c.name, ms[ms.size() / 2],
               ms.front(), ms.back(), ms.size());
    }
}

TEST(LatticeOrder, CubesComeNearestFirstFromWhereverTheEyeIs)
{
    init_lattice_cubes();
    // Each cube's centre is the mean of its own run of vertices; the block is
    // 3 x 3 x 3 with equal spacing.
    float spacing = lattice_cube_centres[1][2] - lattice_cube_centres[0][2];
    EXPECT_GT(std::fabs(spacing), 10.0f);
    // Eyes: inside cube 0, inside cube 26, inside cube 13 (the middle) and far out along -x.
    struct { int eye_cube; float extra_x; int first; } cases[] = {
        {0, 0.0f, 0}, {26, 0.0f, 26}, {13, 0.0f, 13}, {4, -1000.0f, 4},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.eye_cube);
        const float *eye = lattice_cube_centres[c.eye_cube];
        // A view that only moves the eye to (eye.x + extra_x, eye.y, eye.z).
        float modelview[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0,
                               -(eye[0] + c.extra_x), -eye[1], -eye[2], 1};
        int order[LATTICE_CUBES];
        lattice_order_nearest_first(modelview, order);
        EXPECT_EQ(order[0], c.first);
        std::vector<bool> seen(LATTICE_CUBES, false);
        float last = -1.0f;
        for (int i = 0; i < LATTICE_CUBES; i++) {
            const float *p = lattice_cube_centres[order[i]];
            float dx = p[0] - eye[0] - c.extra_x, dy = p[1] - eye[1], dz = p[2] - eye[2];
            float d = dx * dx + dy * dy + dz * dz;
            EXPECT_GE(d, last) << "position " << i;
            last = d;
            seen[order[i]] = true;
        }
        EXPECT_EQ(std::count(seen.begin(), seen.end(), true), LATTICE_CUBES);
    }
}
