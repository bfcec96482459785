// builder.cpp -- vector helpers, the indexed mesh, sweeps and limbs, flat triangle lists
#include "meshgen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// Every helper takes and returns V3 by value; the arithmetic operators come from meshgen.h.
double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double length(V3 a) { return std::sqrt(dot(a, a)); }
// A zero-length vector comes back as zero rather than being divided by zero, so callers that need
// a real direction must check the length themselves, as add_limb does.
V3 normalize(V3 a)
{
    double l = length(a);
    return l > 0 ? a * (1.0 / l) : V3{0, 0, 0};
}
V3 lerp(V3 a, V3 b, double t) { return a + (b - a) * t; }
// Rodrigues' rotation: the axis is normalised first, so any nonzero length works, and positive
// radians turn v anticlockwise when seen from the axis tip.
V3 rotate_axis(V3 v, V3 axis, double radians)
{
    V3 k = normalize(axis);
    double c = std::cos(radians), s = std::sin(radians);
    return v * c + cross(k, v) * s + k * (dot(k, v) * (1 - c));
}

// Linear congruential step that wraps in the unsigned state. It returns 15 bits taken from bit 16
// up, a value in 0..32767, so the same seed always gives the same sequence.
int Lcg::next()
{
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}
// next() / 32767 spans 0..1 with both ends included, so hi itself can be returned.
double Lcg::uniform(double lo, double hi) { return lo + (hi - lo) * (next() / 32767.0); }

// The order a, b, c is the winding: flatten takes the face normal from cross(b - a, c - a).
void Shape::tri(uint32_t a, uint32_t b, uint32_t c)
{
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}
// Split along the diagonal a–c; both halves keep the winding of a, b, c, d.
void Shape::quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    tri(a, b, c);
    tri(a, c, d);
}
uint32_t Shape::add(V3 p)
{
    vertices.push_back(p);
    return static_cast<uint32_t>(vertices.size() - 1);
}
// base and first are read before anything is inserted. They shift the other shape's vertex indices
// and its turned triangle numbers past this shape's own.
void Shape::append(const Shape &other)
{
    uint32_t base = vertex_count(), first = triangle_count();
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (uint32_t i : other.indices)
        indices.push_back(base + i);
    for (uint32_t t : other.turned)
        turned.push_back(first + t);
}

// Only vertices that some triangle uses are counted. A shape with no triangles gives the inverted
// box lo = 1e30, hi = -1e30.
Box used_box(const Shape &shape)
{
    Box box = {{1e30, 1e30, 1e30}, {-1e30, -1e30, -1e30}};
    for (uint32_t i : shape.indices) {
        V3 p = shape.vertices[i];
        box.lo = {std::min(box.lo.x, p.x), std::min(box.lo.y, p.y), std::min(box.lo.z, p.z)};
        box.hi = {std::max(box.hi.x, p.x), std::max(box.hi.y, p.y), std::max(box.hi.z, p.z)};
    }
    return box;
}

// Each axis is stretched on its own, so proportions change unless the target has the used box's
// shape. Vertices that no triangle uses are moved by the same map and may land outside the target.
void fit_box(Shape &shape, Box target)
{
    Box box = used_box(shape);
    V3 scale = {(target.hi.x - target.lo.x) / (box.hi.x - box.lo.x), (target.hi.y - target.lo.y) / (box.hi.y - box.lo.y),
                (target.hi.z - target.lo.z) / (box.hi.z - box.lo.z)};
    for (V3 &p : shape.vertices)
        p = {target.lo.x + (p.x - box.lo.x) * scale.x, target.lo.y + (p.y - box.lo.y) * scale.y,
             target.lo.z + (p.z - box.lo.z) * scale.z};
}

// Mirrors add_sweep: around * rings + poles vertices; 2 * around triangles for each gap between
// rings, and around more per pole. Example: around 16, rings 10, two poles gives 162 vertices and
// 320 triangles.
SweepCounts sweep_counts(int around, int rings, int poles)
{
    return {static_cast<uint32_t>(around * rings + poles),
            static_cast<uint32_t>(2 * around * (rings - 1) + around * poles)};
}

// Keeps a, b, c when the normal points away from inside, otherwise swaps b and c. This only works
// while inside lies behind the triangle's plane.
void tri_outward(Shape &shape, uint32_t a, uint32_t b, uint32_t c, V3 inside)
{
    V3 pa = shape.vertices[a], pb = shape.vertices[b], pc = shape.vertices[c];
    V3 n = cross(pb - pa, pc - pa);
    V3 centroid = (pa + pb + pc) * (1.0 / 3.0);
    if (dot(n, centroid - inside) < 0)
        shape.tri(a, c, b);
    else
        shape.tri(a, b, c);
}

// Ring j's point k gets index base + j * around + k. Pole vertices follow all the rings, start
// pole first. phase turns every ring's first point by that fraction of one step.
void add_sweep(Shape &shape, const std::vector<Ring> &rings, int around, const V3 *pole_start, const V3 *pole_end,
               double phase)
{
    uint32_t base = shape.vertex_count();
    for (const Ring &ring : rings)
        for (int k = 0; k < around; k++) {
            double a = 2 * M_PI * (k + phase) / around;
            shape.add(ring.centre + ring.u * (ring.ru * std::cos(a)) + ring.v * (ring.rv * std::sin(a)));
        }
    int count = static_cast<int>(rings.size());
    for (int j = 0; j + 1 < count; j++) {
        V3 inside = (rings[j].centre + rings[j + 1].centre) * 0.5;
        for (int k = 0; k < around; k++) {
            // (k + 1) % around joins the last point back to the first and closes each band.
            uint32_t a = base + j * around + k, b = base + j * around + (k + 1) % around;
            uint32_t c = b + around, d = a + around;
            tri_outward(shape, a, b, c, inside);
            tri_outward(shape, a, c, d, inside);
        }
    }
    if (pole_start != nullptr) {
        uint32_t p = shape.add(*pole_start);
        V3 inside = rings[0].centre;
        for (int k = 0; k < around; k++)
            tri_outward(shape, p, base + k, base + (k + 1) % around, inside);
    }
    if (pole_end != nullptr) {
        uint32_t p = shape.add(*pole_end);
        uint32_t last = base + (count - 1) * around;
        V3 inside = rings[count - 1].centre;
        for (int k = 0; k < around; k++)
            tri_outward(shape, p, last + k, last + (k + 1) % around, inside);
    }
}

// Must agree with add_limb, which builds exactly limb.rings rings (cap0 + middle + cap1) and one
// pole per rounded end.
SweepCounts limb_counts(const Limb &limb)
{
    return sweep_counts(limb.around, limb.rings, (limb.round_start ? 1 : 0) + (limb.round_end ? 1 : 0));
}

// Dense samples of the limb's spine with radius and arc length.
struct SpineSample {
    V3 p;
    // r is eased between the two joints' radii; s is the arc length from the first sample, summed
    // over chords.
    double r, s;
};

// Catmull-Rom through the joints, 48 samples per segment. Only the last segment adds its t = 1
// point, so n joints give 48 * (n - 1) + 1 samples.
static std::vector<SpineSample> sample_spine(const std::vector<Joint> &joints)
{
    const int steps = 48;
    std::vector<SpineSample> out;
    int n = static_cast<int>(joints.size());
    for (int i = 0; i + 1 < n; i++) {
        V3 p0 = joints[i > 0 ? i - 1 : 0].p, p1 = joints[i].p, p2 = joints[i + 1].p;
        V3 p3 = joints[i + 2 < n ? i + 2 : n - 1].p;
        // The first and last joints get mirrored neighbours (2 * p1 - p2), so the curve leaves and
        // ends along the end segments.
        if (i == 0)
            p0 = p1 * 2 - p2;
        if (i + 2 >= n)
            p3 = p2 * 2 - p1;
        for (int k = 0; k < steps || (i + 2 == n && k == steps); k++) {
            double t = static_cast<double>(k) / steps, t2 = t * t, t3 = t2 * t;
            V3 p = 0.5 * ((2 * p1) + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 + (3 * p1 - p0 - 3 * p2 + p3) * t3);
            double w = t * t * (3 - 2 * t);
            double r = joints[i].r + (joints[i + 1].r - joints[i].r) * w;
            double s = out.empty() ? 0 : out.back().s + length(p - out.back().p);
            out.push_back({p, r, s});
        }
    }
    return out;
}

// Linear scan with linear interpolation by arc length. Any s before the start or past the end
// returns that end sample unchanged.
static SpineSample spine_at(const std::vector<SpineSample> &spine, double s)
{
    if (s <= 0)
        return spine.front();
    for (size_t i = 1; i < spine.size(); i++)
        if (spine[i].s >= s) {
            double span = spine[i].s - spine[i - 1].s;
            double t = span > 0 ? (s - spine[i - 1].s) / span : 0;
            return {lerp(spine[i - 1].p, spine[i].p, t), spine[i - 1].r + (spine[i].r - spine[i - 1].r) * t, s};
        }
    return spine.back();
}

void add_limb(Shape &shape, const Limb &limb)
{
    std::vector<SpineSample> spine = sample_spine(limb.joints);
    double total = spine.back().s;
    double r0 = limb.joints.front().r, r1 = limb.joints.back().r;
    // Each rounded end takes rings / 6 rings, at least 2. Example: 10 rings rounded at both ends
    // gives caps of 2 and 2 and a middle of 6.
    int cap0 = limb.round_start ? std::max(2, limb.rings / 6) : 0;
    int cap1 = limb.round_end ? std::max(2, limb.rings / 6) : 0;
    int middle = limb.rings - cap0 - cap1;
    if (middle < 1) {
        fprintf(stderr, "meshgen: limb with %d rings is too short for its rounded ends\n", limb.rings);
        exit(1);
    }
    // Each cap is at most 45% of the spine, so two caps never meet.
    double len0 = limb.round_start ? std::min(r0, total * 0.45) : 0;
    double len1 = limb.round_end ? std::min(r1, total * 0.45) : 0;

    // Arc position and radius scale of every ring: quarter circles at rounded ends.
    std::vector<double> at, scale;
    for (int j = 1; j <= cap0; j++) {
        // phi stops short of π/2, so the cap rings shrink towards the pole at the spine end. With
        // cap0 = 2: phi is π/5 and 2π/5, at is 0.19 and 0.69 of len0, and the scales are 0.59 and
        // 0.95.
        double phi = 0.5 * M_PI * j / (cap0 + 0.5);
        at.push_back(len0 * (1 - std::cos(phi)));
        scale.push_back(std::sin(phi));
    }
    for (int j = 0; j < middle; j++) {
        double t = middle == 1 ? 0.5 : static_cast<double>(j) / (middle - 1);
        if (!limb.round_start && j == 0)
            t = 0;
        at.push_back(len0 + (total - len0 - len1) * t);
        scale.push_back(1.0);
    }
    // j counts down so the end cap's rings run forward along the spine and shrink towards the end
    // pole.
    for (int j = cap1; j >= 1; j--) {
        double phi = 0.5 * M_PI * j / (cap1 + 0.5);
        at.push_back(total - len1 * (1 - std::cos(phi)));
        scale.push_back(std::sin(phi));
    }

    std::vector<Ring> rings;
    V3 up = limb.up;
    for (size_t j = 0; j < at.size(); j++) {
        // The tangent comes from points 1% of the spine either side; near the ends spine_at clamps
        // them.
        SpineSample a = spine_at(spine, at[j] - 0.01 * total), b = spine_at(spine, at[j] + 0.01 * total);
        SpineSample c = spine_at(spine, at[j]);
        V3 t = normalize(b.p - a.p);
        // The previous ring's v is projected onto each new ring's plane and carried on, so the
        // rings do not twist. An up along the tangent falls back to a cross with the x axis.
        V3 v = normalize(up - t * dot(up, t));
        if (length(up - t * dot(up, t)) < 1e-6)
            v = normalize(cross(t, V3{1, 0, 0}));
        V3 u = normalize(cross(v, t));
        up = v;
        // rv = ru * flat squashes the ring along v, which follows limb.up.
        rings.push_back({c.p, u, v, c.r * scale[j], c.r * scale[j] * limb.flat});
    }
    V3 p0 = spine.front().p, p1 = spine.back().p;
    add_sweep(shape, rings, limb.around, limb.round_start ? &p0 : nullptr, limb.round_end ? &p1 : nullptr);
}

// Keeps every limb but the last two fixed and searches the last two limbs' around and rings so
// that the totals hit vertices and triangles exactly. It needs at least two limbs and leaves the
// limbs untouched when it returns false.
bool fit_limb_counts(std::vector<Limb> &parts, uint32_t base_vertices, uint32_t base_triangles, uint32_t vertices,
                     uint32_t triangles)
{
    size_t n = parts.size();
    long fixed_v = base_vertices, fixed_f = base_triangles;
    for (size_t i = 0; i + 2 < n; i++) {
        SweepCounts c = limb_counts(parts[i]);
        fixed_v += c.vertices;
        fixed_f += c.triangles;
    }
    Limb &p = parts[n - 2], &q = parts[n - 1];
    int pp = (p.round_start ? 1 : 0) + (p.round_end ? 1 : 0);
    int qp = (q.round_start ? 1 : 0) + (q.round_end ? 1 : 0);
    long want_v = static_cast<long>(vertices) - fixed_v, want_f = static_cast<long>(triangles) - fixed_f;
    long best = -1;
    int best_a1 = 0, best_b1 = 0, best_a2 = 0, best_b2 = 0;
    for (int a1 = p.around - 6; a1 <= p.around + 6; a1++)
        for (int b1 = std::max(4, p.rings / 2); b1 <= p.rings * 2; b1++)
            for (int a2 = std::max(3, q.around - 6); a2 <= q.around + 6; a2++) {
                if (a1 < 3)
                    continue;
                // Solves for the second limb's rings from the vertex count, then checks that the
                // triangle count agrees.
                long v2 = want_v - (static_cast<long>(a1) * b1 + pp);
                long f2 = want_f - (2L * a1 * (b1 - 1) + static_cast<long>(a1) * pp);
                if (v2 - qp <= 0 || (v2 - qp) % a2 != 0)
                    continue;
                long b2 = (v2 - qp) / a2;
                if (b2 < 4 || 2L * a2 * (b2 - 1) + static_cast<long>(a2) * qp != f2)
                    continue;
                // Changing around costs eight times as much as changing rings; ties keep the first
                // fit found.
                long cost = std::labs(a1 - p.around) * 8 + std::labs(b1 - p.rings) + std::labs(a2 - q.around) * 8 +
                            std::labs(b2 - q.rings);
                if (best < 0 || cost < best) {
                    best = cost;
                    best_a1 = a1, best_b1 = b1, best_a2 = a2, best_b2 = static_cast<int>(b2);
                }
            }
    if (best < 0) {
        // For a sweep, 2V - F is 2 * around + poles * (2 - around): 4 for a limb rounded at both
        // ends, whatever its counts. D therefore shows whether any counts can fit.
        fprintf(stderr, "meshgen: no ring counts fit: need %ld vertices, %ld triangles (D %ld)\n", want_v, want_f,
                2 * want_v - want_f);
        return false;
    }
    p.around = best_a1, p.rings = best_b1, q.around = best_a2, q.rings = best_b2;
    return true;
}

// Each triangle becomes three unshared vertices carrying its face normal, nine floats per triangle
// in each list. Triangles listed in turned get that normal negated, so reversing their winding
// does not change the normal.
FlatList flatten(const Shape &shape)
{
    FlatList out;
    std::vector<bool> turned(shape.triangle_count(), false);
    for (uint32_t t : shape.turned)
        turned[t] = true;
    // t + 2 < size skips a trailing incomplete triple.
    for (size_t t = 0; t + 2 < shape.indices.size(); t += 3) {
        V3 a = shape.vertices[shape.indices[t]], b = shape.vertices[shape.indices[t + 1]];
        V3 c = shape.vertices[shape.indices[t + 2]];
        V3 n = cross(b - a, c - a);
        if (length(n) < 1e-12) {
            fprintf(stderr, "meshgen: degenerate triangle %zu has no normal\n", t / 3);
            exit(1);
        }
        n = normalize(n);
        if (turned[t / 3])
            n = n * -1.0;
        float nf[3] = {static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z)};
        for (V3 p : {a, b, c}) {
            out.positions.push_back(static_cast<float>(p.x));
            out.positions.push_back(static_cast<float>(p.y));
            out.positions.push_back(static_cast<float>(p.z));
            out.normals.insert(out.normals.end(), nf, nf + 3);
        }
    }
    return out;
}
