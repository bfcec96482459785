// pictures.cpp -- the intro's flash base (tex7) and the three colour pictures multiplied over it
//
// The flash draws tex7 as a 4x4 quad shifted by up to 0.8 in x and y, so
// only its middle half is ever on screen and the centre of the burst lands
// somewhere near the middle of the screen. The cube pictures cover the screen
// once, first row on top, and multiply the burst: white keeps it, black
// removes it, so each gives the flash its colour and its structure.
#include "texgen.h"

namespace {

const float pi = 3.14159265f;

// Adds a soft round spot of the given radius (pixels) and colour.
void splat(Picture &picture, float cx, float cy, float radius, Rgb colour)
{
    const int reach = static_cast<int>(radius * 3.0f) + 1;
    for (int y = static_cast<int>(cy) - reach; y <= static_cast<int>(cy) + reach; y++)
        for (int x = static_cast<int>(cx) - reach; x <= static_cast<int>(cx) + reach; x++) {
            if (x < 0 || y < 0 || x >= picture.side || y >= picture.side)
                continue;
            float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            float w = std::exp(-(dx * dx + dy * dy) / (radius * radius));
            picture.at(x, y) = picture.at(x, y) + colour * w;
        }
}

// Noise around a circle: seamless in the angle a (radians), f bumps per turn.
float circle_noise(float a, float f, int octaves, uint32_t start)
{
    float radius = f / (2.0f * pi);
    return fractal_noise(std::cos(a) * radius + 50.0f, std::sin(a) * radius + 50.0f, 0.5f, octaves, start);
}

} // namespace

// tex7: a burst of light that fills the screen: a white-hot core, long rays
// of uneven length and a thin shock ring on a bright glow that only slowly
// falls off, so every part of the burst the screen shows is lit; sparks flung
// outward along the rays. The show loads it as grey levels, so the warm
// tint only steers how bright each part is.
void make_flash_burst(Picture &picture)
{
    const uint32_t start = 7701;
    const float side = static_cast<float>(picture.side);
    const Rgb warm = {1.0f, 0.82f, 0.55f}, white = {1.0f, 1.0f, 1.0f};
    for (int y = 0; y < picture.side; y++)
        for (int x = 0; x < picture.side; x++) {
            float px = (static_cast<float>(x) + 0.5f) / side * 2.0f - 1.0f;
            float py = (static_cast<float>(y) + 0.5f) / side * 2.0f - 1.0f;
            float r = std::sqrt(px * px + py * py);
            float a = std::atan2(py, px);
            float core = std::exp(-(r / 0.09f) * (r / 0.09f)) * 1.2f + std::exp(-r / 0.2f) * 0.5f;
            float broad = std::pow(circle_noise(a, 9.0f, 3, start), 3.0f);
            float fine = std::pow(circle_noise(a, 60.0f, 2, start + 10), 6.0f);
            float reach = 0.35f + 0.9f * circle_noise(a, 5.0f, 2, start + 20);
            float rays = (broad * 1.4f + fine * 2.2f) * std::exp(-r / reach * 1.6f) * smooth(0.0f, 0.08f, r);
            float ring = std::exp(-((r - 0.5f) / 0.02f) * ((r - 0.5f) / 0.02f)) *
                         (0.25f + 0.35f * circle_noise(a, 24.0f, 2, start + 30));
            float glow = 0.62f * std::exp(-r * 0.9f);
            float light = (glow + core + rays + ring) * (1.0f - 0.55f * smooth(0.9f, 1.4f, r));
            picture.at(x, y) = mix(warm * clamp01(light * 1.25f), white, smooth(0.75f, 1.3f, light));
        }
    // Sparks: bright points thrown along the stronger rays.
    for (int k = 0; k < 420; k++) {
        float a = hash01(k, 1, 0, start) * 2.0f * pi;
        float strength = std::pow(circle_noise(a, 9.0f, 3, start), 3.0f);
        if (hash01(k, 2, 0, start) > strength * 3.0f)
            continue;
        float r = 0.12f + 0.75f * std::pow(hash01(k, 3, 0, start), 0.7f);
        float cx = (std::cos(a) * r * 0.5f + 0.5f) * side, cy = (std::sin(a) * r * 0.5f + 0.5f) * side;
        float size = 0.8f + 1.6f * hash01(k, 4, 0, start);
        splat(picture, cx, cy, size, Rgb{0.6f, 0.55f, 0.45f} * (1.1f - r * 0.6f));
    }
}

// cube_512_1: tumbling blocks: a field of isometric cubes lit from above,
// pale gold tops, orange and burnt-orange sides, a few cubes dimmed and a few
// glowing; light enough that the flash it multiplies still lights the screen.
void make_cube_mosaic(Picture &picture)
{
    const uint32_t start = 1101;
    const float side = static_cast<float>(picture.side);
    const float size = 30.0f;   // hexagon circumradius in pixels
    const float root3 = std::sqrt(3.0f);
    const int n = 3;            // samples per pixel along each axis
    for (int y = 0; y < picture.side; y++)
        for (int x = 0; x < picture.side; x++) {
            Rgb sum = {0, 0, 0};
            for (int j = 0; j < n; j++)
                for (int i = 0; i < n; i++) {
                    float px = static_cast<float>(x) + (static_cast<float>(i) + 0.5f) / n;
                    float py = static_cast<float>(y) + (static_cast<float>(j) + 0.5f) / n;
                    // Pointy-top hexagons: axial coordinates, rounded in cube coordinates.
                    float q = (root3 / 3.0f * px - py / 3.0f) / size;
                    float r = (2.0f / 3.0f * py) / size;
                    float cx = q, cz = r, cy = -q - r;
                    float rx = std::round(cx), ry = std::round(cy), rz = std::round(cz);
                    float ex = std::fabs(rx - cx), ey = std::fabs(ry - cy), ez = std::fabs(rz - cz);
                    if (ex > ey && ex > ez)
                        rx = -ry - rz;
                    else if (ez > ey)
                        rz = -rx - ry;
                    float hx = size * root3 * (rx + rz * 0.5f);
                    float hy = size * 1.5f * rz;
                    float dx = px - hx, dy = hy - py;   // dy grows upward
                    int ci = static_cast<int>(rx), cj = static_cast<int>(rz);
                    float pick = hash01(ci, cj, 0, start);
                    float lift = 0.8f + 0.3f * hash01(ci, cj, 1, start);
                    // Which face: the angle from the hexagon's centre.
                    float angle = std::atan2(dy, dx) * 180.0f / pi;
                    Rgb face;
                    float along;   // 0..1 across the face, for a soft light gradient
                    if (angle >= 30.0f && angle <= 150.0f) {
                        face = {1.0f, 0.90f, 0.62f};
                        along = clamp01(0.5f + dx / (size * root3));
                    } else if (angle > 150.0f || angle < -90.0f) {
                        face = {1.0f, 0.62f, 0.26f};
                        along = clamp01(-dy / size);
                    } else {
                        face = {0.80f, 0.34f, 0.10f};
                        along = clamp01(-dy / size);
                    }
                    Rgb c = face * (lift * (1.0f - 0.25f * along));
                    // Dark seams along the three spokes and the hexagon rim.
                    float spoke = 1e9f;
                    for (float deg : {30.0f, 150.0f, 270.0f}) {
                        float ux = std::cos(deg * pi / 180.0f), uy = std::sin(deg * pi / 180.0f);
                        float t = dx * ux + dy * uy;
                        if (t > 0.0f)
                            spoke = std::fmin(spoke, std::fabs(dx * uy - dy * ux));
                    }
                    float rim = 1e9f;
                    for (int e = 0; e < 6; e++) {
                        float deg = 60.0f * static_cast<float>(e);
                        rim = std::fmin(rim, size * root3 * 0.5f -
                                                 (dx * std::cos(deg * pi / 180.0f) + dy * std::sin(deg * pi / 180.0f)));
                    }
                    float seam = 1.0f - 0.6f * (1.0f - smooth(0.4f, 1.6f, std::fmin(spoke, rim)));
                    c = c * seam;
                    if (pick < 0.12f)
                        c = c * 0.3f;                               // a missing cube
                    else if (pick > 0.93f)
                        c = c + Rgb{0.25f, 0.18f, 0.08f};          // a glowing one
                    sum = sum + c;
                }
            float vx = (static_cast<float>(x) + 0.5f) / side - 0.5f, vy = (static_cast<float>(y) + 0.5f) / side - 0.5f;
            float vignette = 1.0f - 0.3f * smooth(0.25f, 0.72f, std::sqrt(vx * vx + vy * vy));
            picture.at(x, y) = sum * (vignette / (n * n));
        }
}

// cube_512_2: a wall of flame: warped fractal noise rising from the bottom
// edge, hottest low down, in front of a warm glow, with embers drifting above.
void make_ember_field(Picture &picture)
{
    const uint32_t start = 2201;
    const float side = static_cast<float>(picture.side);
    for (int y = 0; y < picture.side; y++)
        for (int x = 0; x < picture.side; x++) {
            float u = (static_cast<float>(x) + 0.5f) / side, v = (static_cast<float>(y) + 0.5f) / side;
            float height = 1.0f - v;   // 0 at the bottom edge
            float wx = fractal_noise(u * 3.0f, v * 2.0f, 0.0f, 4, start) - 0.5f;
            float wy = fractal_noise(u * 3.0f + 9.0f, v * 2.0f, 0.0f, 4, start + 5) - 0.5f;
            float flame = fractal_noise(u * 5.0f + wx * 2.5f, v * 2.2f + wy * 2.0f, 0.3f, 6, start + 10);
            float tongues = 0.5f + 0.5f * std::sin(u * 2.0f * pi * 4.0f + wx * 9.0f);
            float heat = flame * (1.35f - height * 0.9f) + tongues * 0.3f * (1.0f - height * 0.7f) - 0.05f;
            heat = clamp01(heat * 1.5f);
            Rgb c = fire_ramp(0.35f + heat * 0.65f);
            c = c + Rgb{0.35f, 0.12f, 0.03f} * (1.0f - 0.6f * height);   // a warm glow behind the flames
            picture.at(x, y) = c;
        }
    for (int k = 0; k < 260; k++) {
        float cx = hash01(k, 1, 0, start) * side;
        float cy = std::pow(hash01(k, 2, 0, start), 1.6f) * side * 0.8f;
        float size = 0.7f + 1.5f * hash01(k, 3, 0, start);
        splat(picture, cx, cy, size, fire_ramp(0.6f + 0.3f * hash01(k, 4, 0, start)) * 0.9f);
    }
}

namespace {

struct Cube {
    Vec centre;
    float half;
    Vec axis[3];   // the cube's local axes in world space
};

Vec rotate_axis(Vec v, float yaw, float pitch, float roll)
{
    float cy = std::cos(yaw), sy = std::sin(yaw), cp = std::cos(pitch), sp = std::sin(pitch);
    float cr = std::cos(roll), sr = std::sin(roll);
    Vec a = {v.x * cr - v.y * sr, v.x * sr + v.y * cr, v.z};      // about z
    Vec b = {a.x, a.y * cp - a.z * sp, a.y * sp + a.z * cp};      // about x
    return {b.x * cy + b.z * sy, b.y, -b.x * sy + b.z * cy};      // about y
}

// Ray against one cube: distance, world normal and how near the hit is to
// an edge of its face (0 on the edge, 1 in the middle).
bool hit_cube(const Cube &c, Vec origin, Vec dir, float *t_hit, Vec *normal, float *edge)
{
    Vec o = origin - c.centre;
    float lo[3] = {dot(o, c.axis[0]), dot(o, c.axis[1]), dot(o, c.axis[2])};
    float ld[3] = {dot(dir, c.axis[0]), dot(dir, c.axis[1]), dot(dir, c.axis[2])};
    float t_near = -1e9f, t_far = 1e9f;
    int face = 0;
    for (int k = 0; k < 3; k++) {
        if (std::fabs(ld[k]) < 1e-7f) {
            if (std::fabs(lo[k]) > c.half)
                return false;
            continue;
        }
        float t0 = (-c.half - lo[k]) / ld[k], t1 = (c.half - lo[k]) / ld[k];
        if (t0 > t1)
            std::swap(t0, t1);
        if (t0 > t_near) {
            t_near = t0;
            face = k;
        }
        t_far = std::fmin(t_far, t1);
    }
    if (t_near > t_far || t_near < 0.0f)
        return false;
    *t_hit = t_near;
    float sign = ld[face] > 0.0f ? -1.0f : 1.0f;
    *normal = c.axis[face] * sign;
    float m = 1.0f;
    for (int k = 0; k < 3; k++)
        if (k != face)
            m = std::fmin(m, (c.half - std::fabs(lo[k] + ld[k] * t_near)) / c.half);
    *edge = m;
    return true;
}

} // namespace

// cube_512_3: a loose cluster of tumbling cubes in a bright orange haze, lit
// warm from the upper left, rimmed in orange, their edges glowing.
void make_cube_cluster(Picture &picture)
{
    const uint32_t start = 3301;
    Cube cubes[9];
    for (int k = 0; k < 9; k++) {
        float a = static_cast<float>(k) * 2.39996f;   // golden-angle spiral
        float spread = 0.4f + 0.48f * std::sqrt(static_cast<float>(k));
        Cube &c = cubes[k];
        c.centre = {std::cos(a) * spread, std::sin(a) * spread * 0.85f, 6.0f + (hash01(k, 0, 0, start) - 0.5f) * 1.5f};
        c.half = 0.38f - 0.022f * static_cast<float>(k);
        float yaw = hash01(k, 1, 0, start) * pi, pitch = hash01(k, 2, 0, start) * pi, roll = hash01(k, 3, 0, start) * pi;
        c.axis[0] = rotate_axis({1, 0, 0}, yaw, pitch, roll);
        c.axis[1] = rotate_axis({0, 1, 0}, yaw, pitch, roll);
        c.axis[2] = rotate_axis({0, 0, 1}, yaw, pitch, roll);
    }
    Vec middle = {0, 0, 0};   // the spiral leans to one side: centre the cluster on the picture
    for (const Cube &c : cubes)
        middle = middle + c.centre * (1.0f / 9.0f);
    for (Cube &c : cubes)
        c.centre = {c.centre.x - middle.x, c.centre.y - middle.y, c.centre.z};
    const Vec key = normalise({-0.6f, 0.7f, -0.4f});
    const Vec fill = normalise({0.3f, -0.8f, -0.2f});
    const float side = static_cast<float>(picture.side);
    const int n = 3;
    for (int y = 0; y < picture.side; y++)
        for (int x = 0; x < picture.side; x++) {
            Rgb sum = {0, 0, 0};
            for (int j = 0; j < n; j++)
                for (int i = 0; i < n; i++) {
                    float u = (static_cast<float>(x) + (static_cast<float>(i) + 0.5f) / n) / side * 2.0f - 1.0f;
                    float v = 1.0f - (static_cast<float>(y) + (static_cast<float>(j) + 0.5f) / n) / side * 2.0f;
                    Vec dir = normalise({u * 0.42f, v * 0.42f, 1.0f});
                    float best = 1e9f, edge = 1.0f;
                    Vec normal = {0, 0, 0};
                    for (const Cube &c : cubes) {
                        float t, e;
                        Vec nrm;
                        if (hit_cube(c, {0, 0, 0}, dir, &t, &nrm, &e) && t < best) {
                            best = t;
                            normal = nrm;
                            edge = e;
                        }
                    }
                    float r = std::sqrt(u * u + v * v);
                    Rgb c;
                    if (best < 1e8f) {
                        float diffuse = std::fmax(dot(normal, key), 0.0f);
                        float under = std::fmax(dot(normal, fill), 0.0f);
                        float facing = std::fabs(dot(normal, dir));
                        float rim = std::pow(1.0f - facing, 3.0f);
                        c = Rgb{0.30f, 0.12f, 0.05f} + Rgb{1.0f, 0.80f, 0.50f} * (diffuse * 1.0f) +
                            Rgb{0.75f, 0.25f, 0.08f} * (under * 0.7f) + Rgb{1.0f, 0.55f, 0.15f} * (rim * 0.8f);
                        float glow = 1.0f - smooth(0.0f, 0.09f, edge);
                        c = c + Rgb{1.0f, 0.55f, 0.15f} * (glow * 0.7f);
                        c = c * (1.0f - 0.08f * (best - 5.0f));   // farther cubes a little darker
                    } else {
                        float haze = fractal_noise(u * 2.0f + 3.0f, v * 2.0f, 0.0f, 5, start);
                        c = Rgb{0.95f, 0.45f, 0.16f} * (std::exp(-r * 0.7f) * (0.45f + 0.6f * haze));
                    }
                    sum = sum + c;
                }
            picture.at(x, y) = sum * (1.0f / (n * n));
        }
}
