// people.cpp -- the crouching figure with spread arms
//
// A union of limbs (rounded sweeps along smooth spines), z up, facing -y.
// Limbs that end inside another part are left open there (no pole), which is
// invisible and lets the counts be met exactly; the last two limbs get their
// ring counts fitted so that the totals match.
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
        // Arm: shoulder, elbow, wrist; palm and fingers. The upper arm starts
        // inside the chest, so the shoulder is one with the torso.
        V3 socket = mirror({2.6, 10.0, 38.8}, side), shoulder = mirror({7.2, 10.2, 39.6}, side);
        V3 elbow = mirror({18.5, 9.4, 41.6}, side);
        V3 wrist = mirror({28.6, 8.6, 43.4}, side), palm_end = mirror({32.4, 8.4, 44.0}, side);
        parts.push_back(limb({{socket, 3.0}, {shoulder, 2.8}, {lerp(shoulder, elbow, 0.4) + V3{0, 0, 0.3}, 2.4},
                              {elbow, 1.9}}, 24, 22, 1.0, {0, 0, 1}, false, true));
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
