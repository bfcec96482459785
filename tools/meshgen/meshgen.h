// meshgen.h -- the mesh generator's geometry types, sweep primitive and per-mesh builders
//
// Every mesh is built in doubles as an indexed triangle mesh (Shape), then
// written as float x, y, z vertices and uint32 indices, or, for the two
// sphere-mapped meshes, expanded into a plain triangle list with one flat unit
// normal per triangle. Builders are deterministic: no clocks, no unseeded
// randomness, so the output is the same byte for byte on every run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct V3 {
    double x, y, z;
};
inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline V3 operator*(double s, V3 a) { return a * s; }
double dot(V3 a, V3 b);
V3 cross(V3 a, V3 b);
double length(V3 a);
V3 normalize(V3 a);
V3 lerp(V3 a, V3 b, double t);
V3 rotate_axis(V3 v, V3 axis, double radians);

// An indexed triangle mesh under construction.
struct Shape {
    std::vector<V3> vertices;
    std::vector<uint32_t> indices;   // three per triangle
    // Triangles whose winding was turned round after they were built, to face
    // the side they are seen from, but whose flat normal stays the one their
    // first winding gave (flatten negates it back), so their shading is kept.
    std::vector<uint32_t> turned;
    uint32_t vertex_count() const { return static_cast<uint32_t>(vertices.size()); }
    uint32_t triangle_count() const { return static_cast<uint32_t>(indices.size() / 3); }
    void tri(uint32_t a, uint32_t b, uint32_t c);
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);   // a b c d around the quad
    uint32_t add(V3 p);
    void append(const Shape &other);   // vertices and triangles of other, renumbered
};

// Adds triangle a b c of shape wound so that its normal points away from `inside`.
void tri_outward(Shape &shape, uint32_t a, uint32_t b, uint32_t c, V3 inside);

// Axis-aligned box of the vertices that triangles use (lo x y z, hi x y z).
struct Box {
    V3 lo, hi;
};
Box used_box(const Shape &shape);
// Maps every vertex per axis so that the used box becomes exactly `target`.
void fit_box(Shape &shape, Box target);

// One cross-section of a sweep: an ellipse around centre with half-axes ru
// along u and rv along v (u, v unit and perpendicular to the spine).
struct Ring {
    V3 centre, u, v;
    double ru, rv;
};

// A tube through rings, `around` vertices per ring, optionally closed by a pole
// vertex at each end. Vertices: around * rings + poles; triangles:
// 2 * around * (rings - 1) + around * poles.
struct SweepCounts {
    uint32_t vertices, triangles;
};
SweepCounts sweep_counts(int around, int rings, int poles);
void add_sweep(Shape &shape, const std::vector<Ring> &rings, int around, const V3 *pole_start, const V3 *pole_end,
               double phase = 0.0);

// A limb: a smooth spine through joints (Catmull-Rom), radius interpolated
// between joints, flattened by `flat` (rv = ru * flat), rounded at both ends
// down to a pole. `up` fixes the roll of the cross-sections at the start.
struct Joint {
    V3 p;
    double r;
};
struct Limb {
    std::vector<Joint> joints;
    int around = 12;
    int rings = 12;
    double flat = 1.0;
    V3 up = {0, 0, 1};
    bool round_start = true, round_end = true;   // pole + rounded end, or open end
};
SweepCounts limb_counts(const Limb &limb);
void add_limb(Shape &shape, const Limb &limb);

// Fits the ring counts of the last two limbs of `parts` so that, together with
// the rest, they give exactly `vertices` and `triangles`. Returns false when
// no fit lies within reach of their nominal counts.
bool fit_limb_counts(std::vector<Limb> &parts, uint32_t base_vertices, uint32_t base_triangles, uint32_t vertices,
                     uint32_t triangles);

// A plain triangle list with one flat normal per triangle, for sphere mapping.
struct FlatList {
    std::vector<float> positions;   // 9 per triangle
    std::vector<float> normals;     // 9 per triangle, the same unit normal three times
};
// Expands shape; a triangle whose normal points towards `inside` of its part is
// flipped so that every normal faces outwards.
FlatList flatten(const Shape &shape);

// Counts the builders must meet beyond the engine's table: the figure's
// triangles and the vertices no triangle uses; the head's used vertices.
enum { FIGURE_TRIANGLES = 31991, FIGURE_HIDDEN = 17648 - 16260, HEAD_USED_VERTICES = 6535 };

// Mesh builders (one per compiled-in mesh). The indexed ones fill `shape`
// (and, for the head, `preview`: the whole figure with its body triangles).
Shape build_knot();
Shape build_rings();
Shape build_chevrons();
Shape build_figure();
Shape build_head(Shape &preview);
Shape build_lattice();
Shape build_car();

// Preview renders: a 3 x 2 sheet of orthographic views (silhouettes on the
// show's orange-red above, shaded below; `chrome` shades with a reflection
// gradient like the sphere map). `up` is the mesh's up axis (0 x, 1 y, 2 z).
bool write_preview_png(const std::string &path, const Shape &shape, int up, bool chrome);

// Deterministic random numbers from a fixed start value (the C library's LCG).
struct Lcg {
    uint32_t state;
    int next();                      // 0 .. 32767
    double uniform(double lo, double hi);
};
