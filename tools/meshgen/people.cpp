// people.cpp -- the crouching figure with spread arms, and the standing figure whose head is drawn
//
// Both are unions of limbs (rounded sweeps along smooth spines), z up, facing
// -y. Limbs that end inside another part are left open there (no pole), which
// is invisible and lets the counts be met exactly; the last two limbs of each
// list get their ring counts fitted so that the totals match.
#include "meshgen.h"

#include "render/mesh.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

static Limb limb(std::vector<Joint> joints, int around, int rings, double flat = 1.0, V3 up = {0, 1, 0},
                 bool round_start = true, bool round_end = true)
{
    Limb l;
    l.joints = std::move(joints);
    l.around = around, l.rings = rings, l.flat = flat, l.up = up;
    l.round_start = round_start, l.round_end = round_end;
    return l;
}

static V3 mirror(V3 p, double side) { return {p.x * side, p.y, p.z}; }

// Four fingers and a thumb fanned out from the end of a palm. `side` is +1 for
// the figure's left (+x), -1 for its right. `out` is the direction the arm points.
static void add_fingers(std::vector<Limb> &parts, V3 knuckles, V3 out, double side, double scale, int around,
                        int rings)
{
    const double spread[5] = {0.40, 0.14, -0.10, -0.34, -1.05};   // radians about y, thumb last
    const double len[5] = {3.4, 3.9, 3.6, 2.8, 3.0};
    const double offset[5] = {0.9, 0.3, -0.3, -0.85, -1.1};
    V3 across = normalize(cross(V3{0, 1, 0}, out));   // in the palm plane, perpendicular to out
    for (int f = 0; f < 5; f++) {
        V3 dir = normalize(rotate_axis(out, V3{0, 1, 0}, spread[f] * side));
        V3 base = knuckles + across * (offset[f] * scale) - out * (f == 4 ? 1.3 * scale : 0.0);
        V3 mid = base + dir * (len[f] * 0.55 * scale) + V3{0, -0.25, 0} * scale;
        V3 tip = base + dir * (len[f] * scale) + V3{0, -0.7, 0} * scale;
        double r = (f == 4 ? 0.55 : 0.45) * scale;
        parts.push_back(limb({{base, r}, {mid, r * 0.95}, {tip, r * 0.8}}, around, rings, 0.85, {0, 1, 0}, false, true));
    }
}

static void build_parts(Shape &shape, const std::vector<Limb> &parts)
{
    for (const Limb &l : parts)
        add_limb(shape, l);
}

static uint32_t total_vertices(const std::vector<Limb> &parts)
{
    uint32_t n = 0;
    for (const Limb &l : parts)
        n += limb_counts(l).vertices;
    return n;
}

// ---- the crouching figure ------------------------------------------------

Shape build_figure()
{
    std::vector<Limb> parts;
    // Head, neck and face.
    parts.push_back(limb({{{0, 6.4, 43.4}, 2.4}, {{0, 7.2, 46.6}, 4.3}, {{0, 8.0, 50.6}, 2.9}}, 36, 28, 0.95));
    parts.push_back(limb({{{0, 4.9, 46.0}, 0.7}, {{0, 4.0, 46.8}, 0.5}}, 12, 8));           // nose
    parts.push_back(limb({{{0, 9.5, 40.0}, 2.2}, {{0, 8.3, 44.6}, 2.0}}, 20, 8, 1.0, {0, 1, 0}, false, false));   // neck
    for (double side : {1.0, -1.0}) {
        parts.push_back(limb({{mirror({4.1, 7.9, 46.2}, side), 1.0}, {mirror({4.4, 8.3, 47.6}, side), 0.9}}, 14, 8, 0.45,
                             {1, 0, 0}));                                                  // ear
        // Arm: shoulder, elbow, wrist; palm and fingers.
        V3 shoulder = mirror({7.2, 10.2, 39.6}, side), elbow = mirror({18.5, 9.4, 41.6}, side);
        V3 wrist = mirror({28.6, 8.6, 43.4}, side), palm_end = mirror({32.4, 8.4, 44.0}, side);
        parts.push_back(limb({{shoulder, 2.6}, {lerp(shoulder, elbow, 0.4) + V3{0, 0, 0.3}, 2.4}, {elbow, 1.9}}, 24, 22,
                             1.0, {0, 0, 1}, false, true));
        parts.push_back(limb({{elbow, 1.9}, {lerp(elbow, wrist, 0.35) + V3{0, 0, 0.2}, 1.95}, {wrist, 1.25}}, 22, 22, 0.9,
                             {0, 0, 1}, false, true));
        parts.push_back(limb({{wrist - normalize(palm_end - wrist) * 0.6, 1.2}, {lerp(wrist, palm_end, 0.5), 1.7},
                              {palm_end, 1.8}}, 20, 12, 0.42, {0, 1, 0}));
        add_fingers(parts, palm_end - normalize(palm_end - wrist) * 0.5, normalize(palm_end - wrist), side, 1.0, 10,
                    12);
        // Leg: hip, knee, ankle; foot.
        V3 hip = mirror({5.0, 14.0, 20.0}, side), knee = mirror({10.2, 1.2, 17.4}, side);
        V3 ankle = mirror({9.7, 12.0, 1.6}, side);
        parts.push_back(limb({{hip, 4.2}, {lerp(hip, knee, 0.45), 3.9}, {knee, 2.8}}, 28, 24, 1.0, {0, 0, 1}, false, true));
        parts.push_back(limb({{knee, 2.8}, {lerp(knee, ankle, 0.3) + V3{0, 0.9, 0}, 2.9}, {ankle, 1.5}}, 26, 26, 1.0,
                             {0, 0, 1}, false, true));
        parts.push_back(limb({{mirror({9.6, 13.6, 1.6}, side), 1.5}, {mirror({9.8, 10.8, 1.6}, side), 1.7},
                              {mirror({10.4, 4.6, 1.0}, side), 1.3}}, 20, 18, 0.8, {0, 0, 1}));
    }
    // Torso (open at the waist) and pelvis (open at the top): fitted last.
    parts.push_back(limb({{{0, 12.6, 25.0}, 5.0}, {{0, 11.3, 30.0}, 5.3}, {{0, 10.2, 36.2}, 6.7}, {{0, 9.6, 41.4}, 4.2}},
                         58, 80, 0.68, {0, 1, 0}, false, true));
    parts.push_back(limb({{{0, 14.8, 16.6}, 4.6}, {{0, 14.0, 20.5}, 5.9}, {{0, 13.0, 26.0}, 5.0}}, 59, 50, 0.72,
                         {0, 1, 0}, true, false));

    const uint32_t used_vertices = 16260, hidden = FIGURE_HIDDEN;
    if (!fit_limb_counts(parts, 0, 0, used_vertices, FIGURE_TRIANGLES))
        exit(1);
    Shape shape;
    build_parts(shape, parts);
    // Vertices no triangle uses: an inner copy of the chest, left in the array.
    Limb inner = limb({{{0, 12.0, 27.0}, 3.0}, {{0, 10.4, 36.0}, 4.0}}, 21, 66, 0.7);
    Shape hidden_shape;
    add_limb(hidden_shape, inner);
    if (hidden_shape.vertex_count() != hidden) {
        fprintf(stderr, "meshgen: figure's hidden part has %u vertices, needs %u\n", hidden_shape.vertex_count(), hidden);
        exit(1);
    }
    shape.vertices.insert(shape.vertices.end(), hidden_shape.vertices.begin(), hidden_shape.vertices.end());
    fit_box(shape, {{-32.24, 3.06, -1.85}, {35.68, 32.58, 49.74}});
    return shape;
}

// ---- the standing figure and its head -----------------------------------

Shape build_head(Shape &preview)
{
    // Head parts, in a head frame: head centre near (0, 17, 50), facing -y.
    std::vector<Limb> head;
    head.push_back(limb({{{0, 18.4, 45.0}, 2.6}, {{0, 17.8, 49.6}, 4.6}, {{0, 17.6, 53.0}, 4.1}, {{0, 17.9, 55.4}, 1.8}}, 56,
                        36, 0.98));                                                          // cranium
    head.push_back(limb({{{0, 16.4, 44.6}, 1.6}, {{0, 16.3, 46.6}, 2.6}, {{0, 16.4, 49.2}, 3.2}}, 36, 22, 0.9,
                        {0, 0, 1}));                                                         // jaw and cheeks
    head.push_back(limb({{{0, 15.3, 45.0}, 1.0}, {{0, 14.7, 45.7}, 1.0}}, 20, 10, 1.0, {0, 0, 1}));   // chin
    head.push_back(limb({{{0, 13.8, 50.8}, 0.6}, {{0, 12.7, 49.0}, 0.8}, {{0, 12.3, 48.4}, 0.55}}, 20, 16));   // nose
    head.push_back(limb({{{-1.4, 13.9, 51.4}, 0.5}, {{0, 13.6, 51.6}, 0.55}, {{1.4, 13.9, 51.4}, 0.5}}, 12, 12,
                        0.8, {0, 0, 1}));                                                    // brow
    head.push_back(limb({{{-1.0, 14.0, 47.4}, 0.4}, {{0, 13.7, 47.3}, 0.5}, {{1.0, 14.0, 47.4}, 0.4}}, 12, 10,
                        0.9, {0, 0, 1}));                                                    // upper lip
    head.push_back(limb({{{-0.9, 14.2, 46.6}, 0.4}, {{0, 14.0, 46.5}, 0.45}, {{0.9, 14.2, 46.6}, 0.4}}, 12, 10,
                        0.9, {0, 0, 1}));                                                    // lower lip
    for (double side : {1.0, -1.0}) {
        head.push_back(limb({{mirror({4.2, 18.0, 48.2}, side), 1.1}, {mirror({4.6, 18.3, 50.0}, side), 1.3},
                             {mirror({4.5, 18.6, 51.6}, side), 0.9}}, 20, 14, 0.4, {1, 0, 0}));   // ear
        head.push_back(limb({{mirror({2.6, 15.3, 49.0}, side), 1.0}, {mirror({3.0, 15.8, 49.8}, side), 1.1}}, 16, 10,
                            0.8, {0, 0, 1}));                                                // cheekbone
    }
    // Hair: locks swept back over the cranium.
    Lcg rng = {4242};
    for (int i = 0; i < 9; i++) {
        double x = -3.2 + i * 0.8, lift = 0.3 * std::cos((x / 3.6) * 1.5);
        V3 front = {x * 0.8, 14.6 + 0.25 * std::fabs(x), 53.8 + lift};
        V3 top = {x * 1.02, 17.5, 55.1 + lift + rng.uniform(-0.1, 0.1)};
        V3 back = {x * 1.1, 21.6, 52.0 + rng.uniform(-0.3, 0.3)};
        V3 end = {x * 1.05, 22.1, 47.8 + rng.uniform(-0.4, 0.4)};
        head.push_back(limb({{front, 0.5}, {top, 0.75}, {back, 0.8}, {end, 0.45}}, 10, 12, 0.6, {0, 0, 1}));
    }
    // Neck (open at the shoulders) and the back of the skull, fitted last.
    head.push_back(limb({{{0, 18.6, 43.2}, 2.3}, {{0, 18.2, 47.0}, 2.2}}, 22, 12, 1.0, {0, 1, 0}, false, true));
    head.push_back(limb({{{0, 19.5, 47.4}, 2.5}, {{0, 19.8, 50.0}, 3.6}, {{0, 19.4, 53.0}, 2.5}}, 40, 24, 0.95));

    if (!fit_limb_counts(head, 0, 0, HEAD_USED_VERTICES, HEAD_INDEX_COUNT / 3))
        exit(1);

    // The body below the head, z up from 0, feet first. The first foot has
    // exactly 51 vertices so that the head starts at index 51.
    std::vector<Limb> body_first = {limb({{{3.0, 17.0, 1.2}, 1.4}, {{3.1, 13.0, 1.0}, 1.2}}, 7, 7, 0.7, {0, 0, 1})};
    std::vector<Limb> body;
    body.push_back(limb({{{-3.0, 17.0, 1.2}, 1.4}, {{-3.1, 13.0, 1.0}, 1.2}}, 7, 7, 0.7, {0, 0, 1}));
    for (double side : {1.0, -1.0}) {
        body.push_back(limb({{mirror({3.0, 17.6, 2.0}, side), 1.6}, {mirror({3.2, 17.8, 12.0}, side), 2.3},
                             {mirror({3.4, 17.6, 20.0}, side), 2.0}}, 10, 10));
        body.push_back(limb({{mirror({3.4, 17.6, 20.0}, side), 2.3}, {mirror({3.4, 17.8, 29.0}, side), 3.2}}, 10, 8));
        body.push_back(limb({{mirror({6.8, 18.0, 39.6}, side), 1.8}, {mirror({7.9, 18.0, 32.0}, side), 1.5},
                             {mirror({8.4, 17.5, 24.0}, side), 1.2}}, 10, 10));
    }
    body.push_back(limb({{{0, 18.0, 27.0}, 4.6}, {{0, 18.4, 34.0}, 5.0}, {{0, 18.5, 40.5}, 5.6}, {{0, 18.7, 43.0}, 2.4}},
                        12, 16, 0.62));
    body.push_back(limb({{{0, 18.0, 23.0}, 4.0}, {{0, 18.0, 27.5}, 4.8}}, 12, 8, 0.7));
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
    body.push_back(limb({{{0, 18.0, 36.0}, 3.0}, {{0, 18.0, 40.0}, 3.0}}, around, missing / around, 0.7, {0, 1, 0},
                        false, false));

    Shape first, heads, rest;
    build_parts(first, body_first);
    build_parts(heads, head);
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
    Box target = {{-4.94, 12.29, 43.84}, {4.80, 22.17, 56.39}};
    for (Shape *s : {&shape, &preview})
        for (V3 &p : s->vertices)
            p = {target.lo.x + (p.x - box.lo.x) * (target.hi.x - target.lo.x) / (box.hi.x - box.lo.x),
                 target.lo.y + (p.y - box.lo.y) * (target.hi.y - target.lo.y) / (box.hi.y - box.lo.y),
                 target.lo.z + (p.z - box.lo.z) * (target.hi.z - target.lo.z) / (box.hi.z - box.lo.z)};
    return shape;
}
