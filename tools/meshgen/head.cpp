// head.cpp -- the standing figure whose head is drawn: a sculpted head and bust, ears and swept-back locks
//
// The head is modelled in centimetres (eye level z = 0, ear canal y = 0, face
// towards -y) as a smooth union of ellipsoids and tapered capsules: a distance
// function. Its surface is found by casting rays from a centre inside the head
// and meshing the outermost hits on a longitude / latitude grid, which keeps the
// outline the show draws (profile, jaw, neck) exact while hiding concave
// pockets no silhouette shows. Ears and hair locks are closed limbs on top.
// Every part is closed (two triangles per vertex, less four per part), so 26
// parts give exactly the head's 6535 vertices and 12966 triangles once the
// last two locks have their ring counts fitted.
#include "meshgen.h"

#include "render/mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

// ---- distance functions ----------------------------------------------------

static double sd_ellipsoid(V3 p, V3 c, V3 r)
{
    V3 q = p - c;
    double k0 = length({q.x / r.x, q.y / r.y, q.z / r.z});
    double k1 = length({q.x / (r.x * r.x), q.y / (r.y * r.y), q.z / (r.z * r.z)});
    if (k1 < 1e-12)
        return -std::min({r.x, r.y, r.z});
    return k0 * (k0 - 1) / k1;
}

// A capsule whose radius runs linearly from ra at a to rb at b.
static double sd_cone(V3 p, V3 a, V3 b, double ra, double rb)
{
    V3 ab = b - a;
    double t = std::clamp(dot(p - a, ab) / dot(ab, ab), 0.0, 1.0);
    return length(p - lerp(a, b, t)) - (ra + (rb - ra) * t);
}

static double smin(double a, double b, double k)
{
    double h = std::max(k - std::fabs(a - b), 0.0) / k;
    return std::min(a, b) - h * h * k * 0.25;
}
static double smax(double a, double b, double k) { return -smin(-a, -b, k); }

// The skull and face, without hair. Paired features are modelled at +x and
// found through |x|.
static double sd_face(V3 p)
{
    V3 m = {std::fabs(p.x), p.y, p.z};
    double d = sd_ellipsoid(p, {0, 1.0, 3.0}, {7.3, 9.5, 8.7});                       // cranium
    d = smin(d, sd_ellipsoid(p, {0, 3.6, 1.0}, {6.6, 7.0, 7.4}), 2.0);               // occiput
    d = smin(d, sd_cone(m, {0, -7.9, 1.7}, {4.3, -6.3, 2.0}, 1.25, 1.0), 1.2);        // brow ridge
    d = smin(d, sd_ellipsoid(p, {0, -3.6, -3.2}, {6.0, 5.3, 5.6}), 2.0);             // midface
    d = smin(d, sd_ellipsoid(m, {4.9, -4.9, -1.3}, {1.7, 2.4, 1.4}), 1.2);           // cheekbones
    // Nose: bridge to tip, the ball of the tip and the wings.
    d = smin(d, sd_cone(p, {0, -8.1, 0.4}, {0, -10.75, -3.9}, 0.75, 0.7), 0.6);
    d = smin(d, sd_ellipsoid(p, {0, -10.55, -4.15}, {0.95, 0.95, 0.85}), 0.5);
    d = smin(d, sd_ellipsoid(m, {1.25, -9.0, -4.45}, {0.85, 0.95, 0.7}), 0.5);
    // Mouth: the muzzle, upper and lower lips.
    d = smin(d, sd_ellipsoid(p, {0, -6.1, -7.4}, {3.5, 3.1, 2.6}), 1.5);
    d = smin(d, sd_ellipsoid(p, {0, -8.6, -6.85}, {2.5, 0.95, 0.68}), 0.5);
    d = smin(d, sd_ellipsoid(p, {0, -8.45, -8.35}, {2.1, 0.95, 0.7}), 0.5);
    // Chin and the jaw running back to below the ear.
    d = smin(d, sd_ellipsoid(p, {0, -7.6, -11.0}, {2.4, 1.65, 1.75}), 1.2);
    d = smin(d, sd_cone(m, {1.4, -7.0, -11.3}, {5.2, -1.0, -8.3}, 1.25, 1.15), 1.5);
    d = smin(d, sd_cone(m, {5.2, -1.0, -8.3}, {5.7, 0.3, -3.5}, 1.15, 1.2), 1.0);
    // Neck: the column, the two muscles from behind the ears to the collarbones,
    // the Adam's apple; it runs on into the shoulders below.
    d = smin(d, sd_cone(p, {0, 1.6, -5.0}, {0, 0.2, -20.0}, 4.9, 5.3), 2.5);
    d = smin(d, sd_cone(m, {4.3, 2.6, -5.0}, {1.3, -4.2, -17.5}, 1.3, 1.2), 1.5);
    d = smin(d, sd_ellipsoid(p, {0, -4.6, -14.2}, {0.9, 0.8, 1.3}), 0.8);
    return d;
}

// The hair: a cap over the cranium behind the hairline and a quiff swept up
// from the forehead and back over the crown.
static double sd_hair(V3 p)
{
    double cap = sd_ellipsoid(p, {0, 1.4, 3.4}, {7.8, 10.4, 9.0});
    V3 wide = {p.x / 1.3, p.y, p.z};   // the quiff is broader than it is tall
    cap = smin(cap, sd_cone(wide, {0, -5.6, 10.2}, {0, 4.0, 10.4}, 3.4, 2.9), 2.5);
    double hairline = -(p.z - 7.0 + 0.74 * (p.y + 8.2)) * 0.8;   // above the line from forehead to nape
    return smax(cap, hairline, 1.0);
}

// The top of the shoulders under the neck, cut flat: the base of the bust.
static const double BUST_BOTTOM = -19.5;

static double sd_head(V3 p) { return smax(smin(sd_face(p), sd_hair(p), 0.6), BUST_BOTTOM + 1.0 - p.z, 0.4); }
static double sd_shoulders(V3 p)
{
    double d = sd_ellipsoid(p, {0, 1.2, BUST_BOTTOM}, {12.9, 6.6, 6.0});
    d = smin(d, sd_cone(p, {0, 1.0, -11.0}, {0, 0.2, BUST_BOTTOM}, 5.0, 5.3), 3.0);
    return smax(d, BUST_BOTTOM - p.z, 1.2);
}

using Sdf = std::function<double(V3)>;

// Outermost surface point of `sdf` on the ray from `centre` along unit `dir`,
// marched inwards from far outside.
static V3 outermost_hit(const Sdf &sdf, V3 centre, V3 dir)
{
    double t = 40.0, outside = t;
    for (int i = 0; i < 400; i++) {
        double d = sdf(centre + dir * t);
        if (d < 1e-4)
            break;
        outside = t;
        t -= std::max(0.6 * d, 0.002);
        if (t <= 0) {
            fprintf(stderr, "meshgen: head ray found no surface\n");
            exit(1);
        }
    }
    double inside = t;   // refine between the last point outside and the first inside
    for (int i = 0; i < 40; i++) {
        double mid = 0.5 * (inside + outside);
        if (sdf(centre + dir * mid) < 0)
            inside = mid;
        else
            outside = mid;
    }
    return centre + dir * (0.5 * (inside + outside));
}

static V3 direction(double azimuth, double elevation)
{
    return {std::cos(elevation) * std::sin(azimuth), -std::cos(elevation) * std::cos(azimuth), std::sin(elevation)};
}

// A closed surface of `rows` latitude rings of `cols` vertices (column 0 on the
// face's midline) plus a pole at each end. `warp` maps 0..1 to the elevation of
// a ring, so that rings can crowd where the outline has detail.
static void add_star_surface(Shape &shape, const Sdf &sdf, V3 centre, int rows, int cols,
                             const std::function<double(double)> &warp)
{
    uint32_t base = shape.vertex_count();
    for (int i = 0; i < rows; i++) {
        double elevation = warp((i + 1.0) / (rows + 1.0));
        for (int j = 0; j < cols; j++)
            shape.add(outermost_hit(sdf, centre, direction(2 * M_PI * j / cols, elevation)));
    }
    for (int i = 0; i + 1 < rows; i++)
        for (int j = 0; j < cols; j++) {
            uint32_t a = base + i * cols + j, b = base + i * cols + (j + 1) % cols;
            uint32_t c = b + cols, d = a + cols;
            // Azimuth turns counterclockwise seen from above and rings climb, so
            // a b c and a c d face outwards.
            shape.tri(a, b, c);
            shape.tri(a, c, d);
        }
    uint32_t bottom = shape.add(outermost_hit(sdf, centre, {0, 0, -1}));
    uint32_t top = shape.add(outermost_hit(sdf, centre, {0, 0, 1}));
    uint32_t last = base + (rows - 1) * cols;
    for (int j = 0; j < cols; j++) {
        tri_outward(shape, bottom, base + j, base + (j + 1) % cols, centre);
        tri_outward(shape, top, last + j, last + (j + 1) % cols, centre);
    }
}

// ---- limbs: ears and locks ---------------------------------------------------

static Limb limb(std::vector<Joint> joints, int around, int rings, double flat, V3 up)
{
    Limb l;
    l.joints = std::move(joints);
    l.around = around, l.rings = rings, l.flat = flat, l.up = up;
    return l;
}

static const V3 HEAD_CENTRE = {0, 0.5, -2.0};

// A point on the hair or face surface in the direction of `near` from the head
// centre, moved `lift` further out.
static V3 on_head(V3 near, double lift)
{
    V3 dir = normalize(near - HEAD_CENTRE);
    return outermost_hit(sd_head, HEAD_CENTRE, dir) + dir * lift;
}

static void add_hair_locks(std::vector<Limb> &locks)
{
    // Over the top: ten locks from the quiff back over the crown, their
    // pointed ends lifting off the back of the head.
    for (int i = 0; i < 10; i++) {
        double u = (i - 4.5) / 4.5;
        double fall = 1.2 * u * u;
        locks.push_back(limb({{on_head({u * 2.6, -8.6, 11.5 - fall}, -0.6), 0.8},
                              {on_head({u * 3.0, -6.0, 14.0 - fall}, 0.0), 1.2},
                              {on_head({u * 3.6, 0.0, 14.0 - fall}, -0.15), 1.3},
                              {on_head({u * 4.2, 7.0, 10.0 - fall}, -0.15), 1.2},
                              {on_head({u * 4.6, 11.0, 3.0 - fall}, -0.05), 0.9},
                              {on_head({u * 5.0, 11.0, -2.5 - fall}, 0.9), 0.12}},
                             6, 10, 0.4, {0, 0, 1}));
    }
    // Each side: six locks from the temple back over the ear, flicking out
    // behind it.
    for (double side : {1.0, -1.0})
        for (int k = 0; k < 6; k++) {
            double z = 9.0 - k * 1.25;
            locks.push_back(limb({{on_head({side * 5.6, -6.6, z + 0.8}, -0.5), 0.7},
                                  {on_head({side * 7.6, -1.0, z}, -0.1), 1.0},
                                  {on_head({side * 7.2, 6.0, z - 2.0}, -0.1), 1.0},
                                  {on_head({side * 6.4, 10.0, z - 6.5}, 0.0), 0.8},
                                  {on_head({side * 6.6, 9.0, z - 10.5}, 0.9), 0.12}},
                                 6, 9, 0.4, {side, 0, 0}));
        }
}

static void add_ears(std::vector<Limb> &parts)
{
    for (double side : {1.0, -1.0}) {
        V3 normal = normalize({side, 0.45, 0});
        parts.push_back(limb({{{side * 7.0, 1.3, 1.5}, 1.2},
                              {{side * 7.8, 1.6, -0.6}, 1.9},
                              {{side * 7.6, 1.0, -3.0}, 1.5},
                              {{side * 6.7, 0.2, -4.7}, 0.9}},
                             16, 12, 0.32, normal));
    }
}

// ---- the standing figure and its head -----------------------------------

static V3 mirror(V3 p, double side) { return {p.x * side, p.y, p.z}; }

static uint32_t total_vertices(const std::vector<Limb> &parts)
{
    uint32_t n = 0;
    for (const Limb &l : parts)
        n += limb_counts(l).vertices;
    return n;
}

static void build_parts(Shape &shape, const std::vector<Limb> &parts)
{
    for (const Limb &l : parts)
        add_limb(shape, l);
}

Shape build_head(Shape &preview)
{
    // The head and bust surfaces. The head's rings crowd between the neck and
    // the brow, where the profile has its detail.
    Shape heads;
    const int head_rows = 100, head_cols = 40, bust_rows = 26, bust_cols = 28;
    add_star_surface(heads, sd_head, HEAD_CENTRE, head_rows, head_cols, [](double t) {
        const double band_lo = 0.06, band_hi = 0.82;   // rings 6 % .. 82 % cover -75 .. 35 degrees
        double deg = t < band_lo   ? -90 + 15 * t / band_lo
                     : t < band_hi ? -75 + 110 * (t - band_lo) / (band_hi - band_lo)
                                   : 35 + 55 * (t - band_hi) / (1 - band_hi);
        return deg * M_PI / 180;
    });
    add_star_surface(heads, sd_shoulders, {0, 0.8, -16.0}, bust_rows, bust_cols,
                     [](double t) { return -0.5 * M_PI + M_PI * t; });

    std::vector<Limb> head;
    add_ears(head);
    add_hair_locks(head);
    if (!fit_limb_counts(head, heads.vertex_count(), heads.triangle_count(), HEAD_USED_VERTICES, HEAD_INDEX_COUNT / 3))
        exit(1);
    build_parts(heads, head);

    // Into the frame of the standing figure: centimetres to its units, the eyes
    // near (0, 17, 50).
    const double unit = 0.4;
    for (V3 &p : heads.vertices)
        p = {p.x * unit, 17.0 + p.y * unit, 50.0 + p.z * unit};

    // The body below the head, z up from 0, feet first. The first foot has
    // exactly 51 vertices so that the head starts at index 51.
    std::vector<Limb> body_first = {limb({{{3.0, 17.0, 1.2}, 1.4}, {{3.1, 13.0, 1.0}, 1.2}}, 7, 7, 0.7, {0, 0, 1})};
    std::vector<Limb> body;
    body.push_back(limb({{{-3.0, 17.0, 1.2}, 1.4}, {{-3.1, 13.0, 1.0}, 1.2}}, 7, 7, 0.7, {0, 0, 1}));
    for (double side : {1.0, -1.0}) {
        body.push_back(limb({{mirror({3.0, 17.6, 2.0}, side), 1.6}, {mirror({3.2, 17.8, 12.0}, side), 2.3},
                             {mirror({3.4, 17.6, 20.0}, side), 2.0}}, 10, 10, 1.0, {0, 1, 0}));
        body.push_back(limb({{mirror({3.4, 17.6, 20.0}, side), 2.3}, {mirror({3.4, 17.8, 29.0}, side), 3.2}}, 10, 8,
                            1.0, {0, 1, 0}));
        body.push_back(limb({{mirror({6.8, 18.0, 39.6}, side), 1.8}, {mirror({7.9, 18.0, 32.0}, side), 1.5},
                             {mirror({8.4, 17.5, 24.0}, side), 1.2}}, 10, 10, 1.0, {0, 1, 0}));
    }
    body.push_back(limb({{{0, 18.0, 27.0}, 4.6}, {{0, 18.4, 34.0}, 5.0}, {{0, 18.5, 40.5}, 5.6}, {{0, 18.7, 43.0}, 2.4}},
                        12, 16, 0.62, {0, 1, 0}));
    body.push_back(limb({{{0, 18.0, 23.0}, 4.0}, {{0, 18.0, 27.5}, 4.8}}, 12, 8, 0.7, {0, 1, 0}));
    uint32_t body_vertices = total_vertices(body_first) + total_vertices(body);
    uint32_t want = static_cast<uint32_t>(HEAD_VERTEX_COUNT) - static_cast<uint32_t>(HEAD_USED_VERTICES);
    // The last body part, an open tube inside the chest, takes up the difference.
    int missing = static_cast<int>(want) - static_cast<int>(body_vertices);
    int around = 12;
    while (around >= 5 && (missing <= 0 || missing % around != 0 || missing / around < 2))
        around--;
    if (around < 5) {
        fprintf(stderr, "meshgen: standing figure body has %u vertices, needs %u\n", body_vertices, want);
        exit(1);
    }
    Limb chest = limb({{{0, 18.0, 36.0}, 3.0}, {{0, 18.0, 40.0}, 3.0}}, around, missing / around, 0.7, {0, 1, 0});
    chest.round_start = chest.round_end = false;
    body.push_back(chest);

    Shape first, rest;
    build_parts(first, body_first);
    build_parts(rest, body);
    Shape shape;
    shape.vertices = first.vertices;
    shape.append(heads);
    shape.vertices.insert(shape.vertices.end(), rest.vertices.begin(), rest.vertices.end());

    // The preview holds the whole figure with its body triangles too.
    preview = first;
    preview.append(heads);
    preview.append(rest);

    // Fit the drawn head into its box and carry the body along.
    Box box = used_box(shape);
    printf("meshgen: head as modelled %.2f..%.2f / %.2f..%.2f / %.2f..%.2f\n", box.lo.x, box.hi.x, box.lo.y, box.hi.y,
           box.lo.z, box.hi.z);
    Box target = {{-4.94, 12.29, 43.84}, {4.80, 22.17, 56.39}};
    for (Shape *s : {&shape, &preview})
        for (V3 &p : s->vertices)
            p = {target.lo.x + (p.x - box.lo.x) * (target.hi.x - target.lo.x) / (box.hi.x - box.lo.x),
                 target.lo.y + (p.y - box.lo.y) * (target.hi.y - target.lo.y) / (box.hi.y - box.lo.y),
                 target.lo.z + (p.z - box.lo.z) * (target.hi.z - target.lo.z) / (box.hi.z - box.lo.z)};
    return shape;
}
