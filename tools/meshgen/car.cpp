// car.cpp -- the sports car: lofted body and cabin, four wheels, wing, mirrors, exhausts
//
// Built in millimetre-like units, y up, nose towards +z, then fitted into the
// car's box. Every triangle must have area, since each carries its own flat
// normal for the sphere map. The four hub caps are fans whose segment counts
// take up the remainder, so the car has exactly CAR_VERTEX_COUNT / 3 triangles.
#include "meshgen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "render/mesh.h"

// A closed loft through sections of equal point count, capped by poles.
static void add_loft(Shape &shape, const std::vector<std::vector<V3>> &sections, bool cap_start, bool cap_end)
{
    size_t around = sections[0].size();
    uint32_t base = shape.vertex_count();
    std::vector<V3> centres;
    for (const auto &section : sections) {
        V3 c = {0, 0, 0};
        for (V3 p : section) {
            shape.add(p);
            c = c + p;
        }
        centres.push_back(c * (1.0 / around));
    }
    for (size_t j = 0; j + 1 < sections.size(); j++) {
        V3 inside = (centres[j] + centres[j + 1]) * 0.5;
        for (size_t k = 0; k < around; k++) {
            uint32_t a = base + j * around + k, b = base + j * around + (k + 1) % around;
            tri_outward(shape, a, b, b + around, inside);
            tri_outward(shape, a, b + around, a + around, inside);
        }
    }
    auto cap = [&](size_t j, V3 pole, V3 inside) {
        uint32_t p = shape.add(pole);
        for (size_t k = 0; k < around; k++)
            tri_outward(shape, p, base + j * around + k, base + j * around + (k + 1) % around, inside);
    };
    size_t last = sections.size() - 1;
    if (cap_start)
        cap(0, centres[0] + normalize(centres[0] - centres[1]) * 1.0, centres[1]);
    if (cap_end)
        cap(last, centres[last] + normalize(centres[last] - centres[last - 1]) * 1.0, centres[last - 1]);
}

// Superellipse cross-section in the xy plane at depth z: half-width w at the
// bottom narrowing by `taper` towards the top, from y0 to y1.
static std::vector<V3> section(int around, double z, double w, double y0, double y1, double exponent, double taper)
{
    std::vector<V3> points;
    for (int k = 0; k < around; k++) {
        double a = 2 * M_PI * (k + 0.5) / around;
        double c = std::cos(a), s = std::sin(a);
        double x = (c < 0 ? -1 : 1) * std::pow(std::fabs(c), 2.0 / exponent);
        double y = (s < 0 ? -1 : 1) * std::pow(std::fabs(s), 2.0 / exponent);
        double t = (y + 1) / 2;   // 0 at the bottom, 1 at the top
        points.push_back({x * w * (1 - taper * t), y0 + (y1 - y0) * t, z});
    }
    return points;
}

static double smooth(double e0, double e1, double x)
{
    double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

static const double WHEEL_Z[2] = {1330.0, -1310.0};   // front, rear axle
static const double WHEEL_RADIUS = 335.0, WHEEL_X = 790.0;

static void add_body(Shape &shape)
{
    const int stations = 126, around = 76;
    std::vector<std::vector<V3>> sections;
    for (int i = 0; i < stations; i++) {
        double s = -1 + 2.0 * i / (stations - 1);   // -1 tail .. 1 nose
        double z = s * 2200;
        double bottom = 130 + 110 * smooth(0.8, 1.0, s) + 90 * smooth(-0.85, -1.0, s);
        double top = 420 + 300 * smooth(1.0, 0.3, s);               // nose up the bonnet
        top = std::min(top, 760.0) + 60 * smooth(-0.75, -1.0, s);   // rear deck with a lip
        double w = 905 - 70 * smooth(0.75, 1.0, s) - 40 * smooth(-0.85, -1.0, s);
        for (double wz : WHEEL_Z)   // fender bulges over the wheels
            w += 45 * std::exp(-std::pow((z - wz) / 420, 2));
        double exponent = 4.5 - 1.5 * smooth(0.7, 1.0, s);
        sections.push_back(section(around, z, w, bottom, top, exponent, 0.12));
    }
    add_loft(shape, sections, true, true);
}

static void add_cabin(Shape &shape)
{
    const int stations = 90, around = 64;
    std::vector<std::vector<V3>> sections;
    for (int i = 0; i < stations; i++) {
        double s = 0.40 - 1.05 * i / (stations - 1);   // windscreen base .. rear deck
        double z = s * 2200;
        double top = 700 + 470 * smooth(0.40, 0.02, s) - 400 * smooth(-0.18, -0.65, s);
        top = std::max(top, 730.0);
        double w = 820 - 40 * smooth(-0.3, -0.65, s);
        sections.push_back(section(around, z, w, 640, top, 3.2, 0.30));
    }
    add_loft(shape, sections, true, true);
}

// A closed torus around the x axis: the tyre.
static void add_tyre(Shape &shape, V3 centre)
{
    const int segments = 48, sides = 16;
    const double major = 265, radial = 72, axial = 125;
    uint32_t base = shape.vertex_count();
    for (int k = 0; k < segments; k++) {
        double a = 2 * M_PI * k / segments;
        V3 radial_dir = {0, std::cos(a), std::sin(a)};
        for (int s = 0; s < sides; s++) {
            double b = 2 * M_PI * (s + 0.5) / sides;
            double cb = std::cos(b), sb = std::sin(b);
            double r = (cb < 0 ? -1 : 1) * std::pow(std::fabs(cb), 0.6), x = (sb < 0 ? -1 : 1) * std::pow(std::fabs(sb), 0.6);
            shape.add(centre + radial_dir * (major + radial * r) + V3{axial * x, 0, 0});
        }
    }
    for (int k = 0; k < segments; k++) {
        double a = 2 * M_PI * (k + 0.5) / segments;
        V3 inside = centre + V3{0, std::cos(a), std::sin(a)} * major;
        for (int s = 0; s < sides; s++) {
            uint32_t p = base + k * sides + s, q = base + ((k + 1) % segments) * sides + s;
            uint32_t r = base + ((k + 1) % segments) * sides + (s + 1) % sides, t = base + k * sides + (s + 1) % sides;
            tri_outward(shape, p, q, r, inside);
            tri_outward(shape, p, r, t, inside);
        }
    }
}

// The wheel's dish: a stepped cone inside the tyre, with five spokes and a hub
// cap fan of `hub` segments. `out` is +1 or -1 (which side faces outwards).
static void add_rim(Shape &shape, V3 centre, double out, int hub)
{
    const int around = 40;
    std::vector<std::vector<V3>> rings;
    const double radius[4] = {205, 200, 120, 70}, inset[4] = {20, 70, 95, 60};
    for (int r = 0; r < 4; r++) {
        std::vector<V3> ring;
        for (int k = 0; k < around; k++) {
            double a = 2 * M_PI * k / around;
            ring.push_back(centre + V3{out * (125 - inset[r]), radius[r] * std::cos(a), radius[r] * std::sin(a)});
        }
        rings.push_back(ring);
    }
    uint32_t dish_first = shape.triangle_count();
    add_loft(shape, rings, false, false);
    // The dish is one open sheet, seen from outside the wheel: every triangle
    // is wound to face that way so that back-face culling keeps it, while its
    // normal (the sphere map's input) stays the one it was built with.
    for (uint32_t t = dish_first; t < shape.triangle_count(); t++) {
        uint32_t *tri = &shape.indices[t * 3];
        V3 a = shape.vertices[tri[0]], b = shape.vertices[tri[1]], c = shape.vertices[tri[2]];
        if (cross(b - a, c - a).x * out < 0) {
            std::swap(tri[1], tri[2]);
            shape.turned.push_back(t);
        }
    }
    // Hub cap: a fan, domed outwards.
    uint32_t middle = shape.add(centre + V3{out * 95, 0, 0});
    uint32_t first = shape.vertex_count();
    for (int k = 0; k < hub; k++) {
        double a = 2 * M_PI * k / hub;
        shape.add(centre + V3{out * 62, 68 * std::cos(a), 68 * std::sin(a)});
    }
    for (int k = 0; k < hub; k++)
        tri_outward(shape, middle, first + k, first + (k + 1) % hub, centre);
    // Spokes: flat boxes from hub to rim.
    for (int k = 0; k < 5; k++) {
        double a = 2 * M_PI * k / 5 + 0.3;
        V3 dir = {0, std::cos(a), std::sin(a)}, side = {0, -std::sin(a), std::cos(a)};
        std::vector<std::vector<V3>> box;
        for (double along : {60.0, 200.0}) {
            std::vector<V3> q;
            for (auto [u, v] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}})
                q.push_back(centre + dir * along + side * (u * 22.0) + V3{out * (75 + v * 14.0 - (along - 60) * 0.1), 0, 0});
            box.push_back(q);
        }
        add_loft(shape, box, true, true);
    }
}

static void add_box(Shape &shape, V3 lo, V3 hi)
{
    std::vector<std::vector<V3>> box;
    for (double z : {lo.z, hi.z})
        box.push_back({{lo.x, lo.y, z}, {hi.x, lo.y, z}, {hi.x, hi.y, z}, {lo.x, hi.y, z}});
    add_loft(shape, box, true, true);
}

static void add_details(Shape &shape)
{
    // Rear wing: an airfoil-like loft across the car on two posts.
    std::vector<std::vector<V3>> wing;
    for (int i = 0; i <= 16; i++) {
        double x = -860 + 1720.0 * i / 16;
        std::vector<V3> foil;
        for (int k = 0; k < 12; k++) {
            double a = 2 * M_PI * k / 12;
            foil.push_back({x, 1000 + 28 * std::sin(a) + 30 * (1 - std::cos(a)) * 0.3, -1930 + 190 * std::cos(a)});
        }
        wing.push_back(foil);
    }
    add_loft(shape, wing, true, true);
    add_box(shape, {-560, 760, -2000}, {-520, 1000, -1900});
    add_box(shape, {520, 760, -2000}, {560, 1000, -1900});
    // Mirrors on short stalks that grow out of the cabin's flank, above the
    // door, so each mirror is joined to the body.
    for (double side : {-1.0, 1.0}) {
        Limb mirror;
        mirror.joints = {{{side * 700, 690, 760}, 45}, {{side * 860, 800, 720}, 38}, {{side * 960, 870, 690}, 70},
                         {{side * 1010, 880, 680}, 60}};
        mirror.around = 16, mirror.rings = 10, mirror.flat = 0.7, mirror.up = {0, 1, 0};
        add_limb(shape, mirror);
        // Headlights: flat lenses on the nose; exhausts under the tail.
        Limb lamp;
        lamp.joints = {{{side * 560, 505, 1930}, 80}, {{side * 690, 470, 1790}, 120}, {{side * 800, 455, 1640}, 70}};
        lamp.around = 16, lamp.rings = 12, lamp.flat = 0.45, lamp.up = {0, 1, 0.4};
        add_limb(shape, lamp);
        Limb exhaust;
        exhaust.joints = {{{side * 420, 230, -2000}, 55}, {{side * 420, 230, -2290}, 55}};
        exhaust.around = 16, exhaust.rings = 6, exhaust.round_end = false, exhaust.round_start = true;
        add_limb(shape, exhaust);
    }
    // Front splitter.
    add_box(shape, {-840, 105, 1850}, {840, 135, 2260});
}

Shape build_car()
{
    const uint32_t triangles = CAR_VERTEX_COUNT / 3;
    Shape shape;
    add_body(shape);
    add_cabin(shape);
    add_details(shape);
    for (double wz : WHEEL_Z)
        for (double side : {-1.0, 1.0})
            add_tyre(shape, {side * WHEEL_X, WHEEL_RADIUS, wz});
    // The rims' dishes and spokes at a hub count of 0 tell how many triangles the hub caps get.
    Shape probe;
    add_rim(probe, {0, 0, 0}, 1, 0);
    long left = static_cast<long>(triangles) - shape.triangle_count() - 4L * probe.triangle_count();
    if (left < 4 * 16) {
        fprintf(stderr, "meshgen: car has %u triangles before its hub caps, needs %u\n",
                shape.triangle_count() + 4 * probe.triangle_count(), triangles);
        exit(1);
    }
    int wheel = 0;
    for (double wz : WHEEL_Z)
        for (double side : {-1.0, 1.0}) {
            int hub = static_cast<int>(left / 4 + (wheel < left % 4 ? 1 : 0));
            add_rim(shape, {side * WHEEL_X, WHEEL_RADIUS, wz}, side, hub);
            wheel++;
        }
    if (shape.triangle_count() != triangles) {
        fprintf(stderr, "meshgen: car has %u triangles, needs %u\n", shape.triangle_count(), triangles);
        exit(1);
    }
    fit_box(shape, {{-2176, -840, -4778}, {1667, 1375, 3648}});
    return shape;
}
