// test_meshes.cpp -- the compiled-in meshes: counts, index ranges, boxes, normals, the knot's layout
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "render/mesh.h"

namespace {

// Describes one compiled-in mesh: its vertex and index counts, whether it carries a normal array,
// and whether it has its own index array. Without one, its indices are implicit, and index_at
// reads vertex i at position i. The box covers only the vertices that the indices reach.
struct Expected {
    const char *name;
    const Mesh *mesh;
    uint32_t vertices, indices;
    bool normals, own_indices;
    float box[6];   // x lo hi, y lo hi, z lo hi of the drawn vertices
};

// The lattice and the car have no index array, and their index counts equal their vertex counts,
// so they draw every vertex in order. The figure, head, knot, rings and chevrons share vertices
// through their own indices.
const Expected expected[] = {
    {"figure", &mesh_figure, 17648, 95973, false, true, {-32.24f, 35.68f, 3.06f, 32.58f, -1.85f, 49.74f}},
    {"head", &mesh_head, 7691, 38898, false, true, {-4.94f, 4.80f, 12.29f, 22.17f, 43.84f, 56.39f}},
    {"lattice", &mesh_lattice, 16524, 16524, true, false, {-88.53f, 94.80f, 0.005f, 183.34f, 24.29f, 207.62f}},
    {"car", &mesh_car, 122067, 122067, true, false, {-2176, 1667, -840, 1375, -4778, 3648}},
    {"knot", &mesh_knot, 1440, 8640, false, true, {-14.62f, 12.06f, -13.69f, 14.83f, -10.03f, 10.03f}},
    {"rings", &mesh_rings, 864, 5184, false, true, {-84.18f, 84.05f, -83.87f, 84.98f, 0, 13.11f}},
    {"chevrons", &mesh_chevrons, 192, 480, false, true, {-22.96f, 25.42f, -9.57f, 5.68f, -0.03f, 2.23f}},
};

// A null index array means position i is itself the vertex index.
uint32_t index_at(const Mesh &mesh, uint32_t i) { return mesh.indices != nullptr ? mesh.indices[i] : i; }

}   // namespace

// A triangle list needs a multiple of three indices. The 4-byte alignment checks cover the float
// and uint32 arrays, and the two count constants must agree with the meshes they size.
TEST(Meshes, CountsAndArraysMatchTheirKind)
{
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.mesh->vertex_count, e.vertices);
        EXPECT_EQ(e.mesh->index_count, e.indices);
        EXPECT_EQ(e.mesh->index_count % 3, 0u);
        EXPECT_EQ(e.mesh->normals != nullptr, e.normals);
        EXPECT_EQ(e.mesh->indices != nullptr, e.own_indices);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(e.mesh->vertices) % 4, 0u);
        if (e.mesh->indices != nullptr) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(e.mesh->indices) % 4, 0u);
        }
    }
    EXPECT_EQ(static_cast<uint32_t>(LATTICE_VERTEX_COUNT), mesh_lattice.vertex_count);
    EXPECT_EQ(static_cast<uint32_t>(CAR_VERTEX_COUNT), mesh_car.vertex_count);
}

// The box is built only from indexed vertices, so vertices that no index reaches do not widen it.
TEST(Meshes, IndicesStayInsideTheirVertexArrayAndBoxesMatch)
{
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.name);
        const Mesh &m = *e.mesh;
        float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
        uint32_t out_of_range = 0;
        // An out-of-range index is counted and skipped, never used to read past the vertex array.
        for (uint32_t i = 0; i < m.index_count; i++) {
            uint32_t v = index_at(m, i);
            if (v >= m.vertex_count) {
                out_of_range++;
                continue;
            }
            for (int a = 0; a < 3; a++) {
                lo[a] = std::min(lo[a], m.vertices[v * 3 + a]);
                hi[a] = std::max(hi[a], m.vertices[v * 3 + a]);
            }
        }
        EXPECT_EQ(out_of_range, 0u);
        // The allowed error is 3 % of the expected span on each axis. For the knot's x axis,
        // -14.62 to 12.06, the span is 26.68, so each end may be off by about 0.80.
        for (int a = 0; a < 3; a++) {
            // Within 3 % of the box's size on each side.
            float tolerance = 0.03f * (e.box[2 * a + 1] - e.box[2 * a]);
            EXPECT_NEAR(lo[a], e.box[2 * a], tolerance) << "axis " << a;
            EXPECT_NEAR(hi[a], e.box[2 * a + 1], tolerance) << "axis " << a;
        }
    }
}

TEST(Meshes, EveryTriangleHasAreaAndTheListsCarryOneUnitNormalPerTriangle)
{
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.name);
        const Mesh &m = *e.mesh;
        uint32_t flat = 0, bad_normals = 0, unequal = 0, disagreeing = 0;
        // The cross product of two edges has twice the triangle's area as its length. A zero
        // length counts as flat and skips the normal checks, which also avoids dividing by zero
        // below.
        for (uint32_t t = 0; t < m.index_count / 3; t++) {
            uint32_t v[3] = {index_at(m, 3 * t), index_at(m, 3 * t + 1), index_at(m, 3 * t + 2)};
            const float *a = m.vertices + 3 * v[0], *b = m.vertices + 3 * v[1], *c = m.vertices + 3 * v[2];
            double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
            double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
            double area = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            if (area == 0) {
                flat++;
                continue;
            }
            if (m.normals == nullptr)
                continue;
            // Only the first vertex's normal is tested for unit length. The other two vertices
            // must hold exactly the same three floats, which gives one normal per triangle.
            const float *n0 = m.normals + 3 * v[0];
            double len = std::sqrt(n0[0] * n0[0] + n0[1] * n0[1] + n0[2] * n0[2]);
            if (std::fabs(len - 1.0) > 1e-5)
                bad_normals++;
            for (int k = 1; k < 3; k++)
                if (!std::equal(n0, n0 + 3, m.normals + 3 * v[k]))
                    unequal++;
            // The stored normal is the face's own (either side).
            double cosine = (n[0] * n0[0] + n[1] * n0[1] + n[2] * n0[2]) / area;
            // The cosine is the dot product over the cross product's length, and the absolute
            // value accepts either winding.
            if (std::fabs(cosine) < 0.99)
                disagreeing++;
        }
        EXPECT_EQ(flat, 0u);
        EXPECT_EQ(bad_normals, 0u);
        EXPECT_EQ(unequal, 0u);
        EXPECT_EQ(disagreeing, 0u);
    }
}

// The knot is 120 rings of 12 vertices (1440), and each ring-to-next quad is two triangles, or 6
// indices (8640 in all). The first triangles join ring 0's vertices 0 and 1 to ring 1's vertices
// 12 and 13.
TEST(Meshes, KnotIsRingMajorWithItsFirstTrianglesAndVertices)
{
    const uint32_t first[12] = {0, 12, 13, 0, 13, 1, 1, 13, 14, 1, 14, 2};
    EXPECT_TRUE(std::equal(first, first + 12, mesh_knot.indices));
    const float vertices[3][3] = {{9.5372f, 0.5690f, 6.5612f}, {9.7769f, 0.0489f, 7.0855f}, {9.6682f, -0.3316f, 7.7536f}};
    for (int v = 0; v < 3; v++)
        for (int a = 0; a < 3; a++)
            EXPECT_NEAR(mesh_knot.vertices[3 * v + a], vertices[v][a], 0.05f) << "vertex " << v << " axis " << a;
    // Each ring is a circle of radius 1.5 round its centre.
    for (int ring : {0, 37, 119}) {
        // Each ring's centre is the mean of its 12 vertices, and every vertex must lie 1.5 from
        // it, within 1e-3.
        float c[3] = {0, 0, 0};
        for (int s = 0; s < 12; s++)
            for (int a = 0; a < 3; a++)
                c[a] += mesh_knot.vertices[(ring * 12 + s) * 3 + a] / 12;
        for (int s = 0; s < 12; s++) {
            const float *p = mesh_knot.vertices + (ring * 12 + s) * 3;
            float d = std::sqrt((p[0] - c[0]) * (p[0] - c[0]) + (p[1] - c[1]) * (p[1] - c[1]) + (p[2] - c[2]) * (p[2] - c[2]));
            EXPECT_NEAR(d, 1.5f, 1e-3f) << "ring " << ring << " side " << s;
        }
    }
    // The last ring closes onto the first: its quads use ring 0.
    EXPECT_EQ(mesh_knot.indices[(119 * 12) * 6 + 1], 0u);
}

// The head's indices reach only 6535 of its 7691 vertices, the lowest being 51, and the figure's
// reach 16260 of 17648. An unreached head vertex lies below z = 10, while the drawn head's box
// starts at z 43.84.
TEST(Meshes, HeadUsesOnlyItsHeadVerticesAndFigureLeavesSomeUnused)
{
    std::set<uint32_t> head(mesh_head.indices, mesh_head.indices + mesh_head.index_count);
    EXPECT_EQ(*head.begin(), 51u);
    EXPECT_EQ(head.size(), 6535u);
    std::set<uint32_t> figure(mesh_figure.indices, mesh_figure.indices + mesh_figure.index_count);
    EXPECT_EQ(figure.size(), 16260u);
    // The rest of the head's vertex array is a body standing below the head.
    float lowest = 1e30f;
    for (uint32_t v = 0; v < mesh_head.vertex_count; v++)
        if (!head.count(v))
            lowest = std::min(lowest, mesh_head.vertices[3 * v + 2]);
    EXPECT_LT(lowest, 10.0f);
}
