// shapes.cpp -- the geometric meshes: trefoil knot tube, four rings, chevrons, rounded-cube lattice
#include "meshgen.h"

#include <cmath>

// ---- knot ----------------------------------------------------------------
// A trefoil as a sum of three circular motions (turning -1, 2 and 5 times per
// loop) about the z axis, bobbing up and down three times per loop, turned
// about z. The tube frame keeps the world y axis in view: side 0 of each ring
// points along T x y, and the sides turn towards T x (T x y).
static const double KNOT_A = -2.610722550409227, KNOT_B = 9.343413607591494, KNOT_C = -1.4604029802381135;
static const double KNOT_H = 8.486423426169372, KNOT_BOB = -0.23178950791542857;
static const double KNOT_TURN = 1.1369159719052546, KNOT_START = -3.7431730739951603, KNOT_DIRECTION = -1;
static const int KNOT_RINGS = 120, KNOT_SIDES = 12;
static const double KNOT_TUBE_RADIUS = 1.5;

static V3 knot_centre(double t)
{
    double u = KNOT_START + KNOT_DIRECTION * t;
    double x = KNOT_A * std::cos(-u) + KNOT_B * std::cos(2 * u) + KNOT_C * std::cos(5 * u);
    double y = KNOT_A * std::sin(-u) + KNOT_B * std::sin(2 * u) + KNOT_C * std::sin(5 * u);
    double c = std::cos(KNOT_TURN), s = std::sin(KNOT_TURN);
    return {c * x - s * y, s * x + c * y, KNOT_H * std::sin(3 * u + KNOT_BOB)};
}

Shape build_knot()
{
    Shape shape;
    for (int r = 0; r < KNOT_RINGS; r++) {
        double t = 2 * M_PI * r / KNOT_RINGS, h = 1e-5;
        V3 centre = knot_centre(t);
        V3 tangent = normalize(knot_centre(t + h) - knot_centre(t - h));
        V3 n = normalize(cross(tangent, V3{0, 1, 0}));
        V3 b = cross(tangent, n);
        for (int s = 0; s < KNOT_SIDES; s++) {
            double a = 2 * M_PI * s / KNOT_SIDES;
            shape.add(centre + (n * std::cos(a) + b * std::sin(a)) * KNOT_TUBE_RADIUS);
        }
    }
    // Ring-major quads, each split along its diagonal from side s of ring r.
    for (uint32_t r = 0; r < KNOT_RINGS; r++)
        for (uint32_t s = 0; s < KNOT_SIDES; s++) {
            uint32_t next_r = (r + 1) % KNOT_RINGS, next_s = (s + 1) % KNOT_SIDES;
            uint32_t a = r * KNOT_SIDES + s, b = next_r * KNOT_SIDES + s;
            uint32_t c = next_r * KNOT_SIDES + next_s, d = r * KNOT_SIDES + next_s;
            shape.tri(a, b, c);
            shape.tri(a, c, d);
        }
    return shape;
}

// ---- rings ---------------------------------------------------------------
// Four thick rings lying on z = 0 in a two-by-two square; 36 segments around.
// The cross-section is a six-sided block, flat underneath, upright on the
// inside and the outside and chamfered at its two top corners. Each ring is
// as broad as its quarter of the square allows, reaching almost to its
// neighbours and keeping a hole a third of its width, so from afar, and from
// low down where they cover each other, the rings fill nearly all the outline
// their box can give round shapes.
Shape build_rings()
{
    const int segments = 36, sides = 6;
    const double centres[4][2] = {{-42.1, -41.8}, {42.0, -41.8}, {-42.1, 42.9}, {42.0, 42.9}};
    const double outer = 41.8, inner = 14.0, height = 13.11, chamfer = 3.0;
    // (radius, z) of the section's corners, going round it.
    const double section[sides][2] = {
        {outer, 0.0}, {outer, height - chamfer}, {outer - chamfer, height},
        {inner + chamfer, height}, {inner, height - chamfer}, {inner, 0.0},
    };
    Shape shape;
    for (const auto &c : centres) {
        V3 centre = {c[0], c[1], 0.0};
        uint32_t base = shape.vertex_count();
        for (int k = 0; k < segments; k++) {
            double a = 2 * M_PI * k / segments;
            V3 radial = {std::cos(a), std::sin(a), 0};
            for (const auto &corner : section)
                shape.add(centre + radial * corner[0] + V3{0, 0, corner[1]});
        }
        for (int k = 0; k < segments; k++) {
            double a = 2 * M_PI * (k + 0.5) / segments;
            V3 inside = centre + V3{std::cos(a), std::sin(a), 0} * ((outer + inner) * 0.5) + V3{0, 0, height * 0.5};
            for (int s = 0; s < sides; s++) {
                uint32_t p = base + k * sides + s, q = base + ((k + 1) % segments) * sides + s;
                uint32_t r = base + ((k + 1) % segments) * sides + (s + 1) % sides;
                uint32_t t = base + k * sides + (s + 1) % sides;
                tri_outward(shape, p, q, r, inside);
                tri_outward(shape, p, r, t, inside);
            }
        }
    }
    fit_box(shape, {{-84.18, -83.87, 0.0}, {84.05, 84.98, 13.11}});
    return shape;
}

// ---- chevrons ------------------------------------------------------------
// Ten broad angle pieces, each a strip of eight quads bent at its tip, lying
// nearly flat and scattered along x. Six are made of two separate arms that
// cross at the tip (20 vertices), four of one bent strip (18 vertices). The
// arms are about half as broad as they are long and the pieces fill the row
// from end to end and side to side, so that even a distant view of the row
// shows solid shapes rather than slivers.
Shape build_chevrons()
{
    Lcg rng = {1711};
    Shape shape;
    for (int piece = 0; piece < 10; piece++) {
        bool split = piece % 5 != 1 && piece % 5 != 3;
        double cx = -20.5 + piece * 4.9 + rng.uniform(-0.6, 0.6);
        double cy = rng.uniform(-4.5, 0.5);
        double heading = rng.uniform(-0.35, 0.35);
        double tilt = rng.uniform(0.05, 0.35);
        double arm = rng.uniform(3.2, 3.7), width = 1.8, opening = rng.uniform(0.6, 0.8);
        V3 centre = {cx, cy, 1.0};
        // Local frame: the chevron points along +x' in the plane; tilted about x'.
        V3 ex = {std::cos(heading), std::sin(heading), 0}, ey = {-std::sin(heading), std::cos(heading), 0};
        V3 ez = {0, 0, 1};
        ey = rotate_axis(ey, ex, tilt);
        ez = rotate_axis(ez, ex, tilt);
        auto place = [&](double x, double y) { return centre + ex * x + ey * y; };
        // Arm directions from the tip back to the ends. Both arms meet on the
        // mitre line from the inner corner (-mitre, 0) to the tip (mitre, 0);
        // their other sections start past the inner corner so that no quad
        // folds over on an arm this broad.
        V3 d1 = {-std::cos(opening), std::sin(opening), 0}, d2 = {-std::cos(opening), -std::sin(opening), 0};
        double mitre = width * 0.5 / std::sin(opening);
        double first = mitre * std::cos(opening) + 0.3;
        auto station = [&](int k) { return first + (arm - first) * (k - 1) / 3.0; };
        // Adds the section at station k of the arm along dir: its edge on the
        // side of `side`, then the other edge.
        auto add_section = [&](V3 dir, V3 side, int k) {
            V3 c = dir * station(k);
            shape.add(place(c.x + side.x * width * 0.5, c.y + side.y * width * 0.5));
            shape.add(place(c.x - side.x * width * 0.5, c.y - side.y * width * 0.5));
        };
        V3 inner1 = {-d1.y, d1.x, 0}, inner2 = {d2.y, -d2.x, 0};   // towards the piece's axis
        if (split) {
            // Two strips of four quads, each from the mitre line out along its arm.
            for (auto [dir, inner] : {std::pair{d1, inner1}, std::pair{d2, inner2}}) {
                uint32_t base = shape.vertex_count();
                shape.add(place(-mitre, 0));
                shape.add(place(mitre, 0));
                for (int k = 1; k <= 4; k++)
                    add_section(dir, inner, k);
                for (uint32_t k = 0; k < 4; k++)
                    shape.quad(base + 2 * k, base + 2 * k + 1, base + 2 * k + 3, base + 2 * k + 2);
            }
        } else {
            // One strip of eight quads: arm 1 from its end to the mitre, then
            // arm 2 out again.
            uint32_t base = shape.vertex_count();
            for (int k = 4; k >= 1; k--)
                add_section(d1, inner1, k);
            shape.add(place(-mitre, 0));
            shape.add(place(mitre, 0));
            for (int k = 1; k <= 4; k++)
                add_section(d2, inner2, k);
            for (uint32_t k = 0; k < 8; k++)
                shape.quad(base + 2 * k, base + 2 * k + 1, base + 2 * k + 3, base + 2 * k + 2);
        }
        (void)ez;
    }
    fit_box(shape, {{-22.96, -9.57, -0.03}, {25.42, 5.68, 2.23}});
    return shape;
}

// ---- lattice -------------------------------------------------------------
// 27 rounded cubes in a 3 x 3 x 3 block. Each cube: 6 flat faces (2 triangles
// each), 12 rounded edges (strips of 4 quads) and 8 corners (fans of 12
// triangles round the corner's diagonal) = 204 triangles.
static void add_rounded_cube(Shape &shape, V3 centre, double half, double radius)
{
    double inner = half - radius;
    const int steps = 4;
    // Point on the rounded surface: the inner box corner (signs sx, sy, sz)
    // pushed out by radius along unit direction d.
    auto point = [&](int sx, int sy, int sz, V3 d) {
        return shape.add(centre + V3{sx * inner, sy * inner, sz * inner} + d * radius);
    };
    auto arc = [](V3 a, V3 b, int k) {   // k of steps along the quarter circle from a to b
        double t = 0.5 * M_PI * k / 4;
        return a * std::cos(t) + b * std::sin(t);
    };
    V3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Faces.
    for (int axis = 0; axis < 3; axis++)
        for (int sign = -1; sign <= 1; sign += 2) {
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            V3 n = axes[axis] * sign;
            uint32_t c[4];
            const int corner_signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (int k = 0; k < 4; k++) {
                int s[3];
                s[axis] = sign, s[u] = corner_signs[k][0], s[v] = corner_signs[k][1];
                c[k] = point(s[0], s[1], s[2], n);
            }
            tri_outward(shape, c[0], c[1], c[2], centre);
            tri_outward(shape, c[0], c[2], c[3], centre);
        }
    // Edges: along axis, at signs (su, sv) of the two other axes.
    for (int axis = 0; axis < 3; axis++)
        for (int su = -1; su <= 1; su += 2)
            for (int sv = -1; sv <= 1; sv += 2) {
                int u = (axis + 1) % 3, v = (axis + 2) % 3;
                uint32_t ends[2][steps + 1];
                for (int e = 0; e < 2; e++)
                    for (int k = 0; k <= steps; k++) {
                        int s[3];
                        s[axis] = e ? 1 : -1, s[u] = su, s[v] = sv;
                        ends[e][k] = point(s[0], s[1], s[2], arc(axes[u] * su, axes[v] * sv, k));
                    }
                for (int k = 0; k < steps; k++) {
                    tri_outward(shape, ends[0][k], ends[1][k], ends[1][k + 1], centre);
                    tri_outward(shape, ends[0][k], ends[1][k + 1], ends[0][k + 1], centre);
                }
            }
    // Corners: a fan of 12 triangles around the diagonal.
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sy = -1; sy <= 1; sy += 2)
            for (int sz = -1; sz <= 1; sz += 2) {
                V3 dx = axes[0] * sx, dy = axes[1] * sy, dz = axes[2] * sz;
                V3 rim[12];
                for (int k = 0; k < 4; k++) {
                    rim[k] = arc(dx, dy, k);
                    rim[4 + k] = arc(dy, dz, k);
                    rim[8 + k] = arc(dz, dx, k);
                }
                V3 inside = centre + V3{sx * inner, sy * inner, sz * inner};
                V3 middle = normalize(dx + dy + dz);
                for (int k = 0; k < 12; k++) {
                    uint32_t m = point(sx, sy, sz, middle);
                    uint32_t a = point(sx, sy, sz, rim[k]), b = point(sx, sy, sz, rim[(k + 1) % 12]);
                    tri_outward(shape, m, a, b, inside);
                }
            }
}

Shape build_lattice()
{
    const double half = 23.5, radius = 7.0, spacing = 68.0;
    Shape shape;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            for (int k = 0; k < 3; k++)
                add_rounded_cube(shape, {(i - 1) * spacing, (j - 1) * spacing, (k - 1) * spacing}, half, radius);
    fit_box(shape, {{-88.53, 0.005, 24.29}, {94.80, 183.34, 207.62}});
    return shape;
}
