// sky.cpp -- the two sphere environment maps: a chrome sky with a tiled floor (tex5) and a sunset (tex6)
//
// A sphere map pixel stands for one reflection direction in eye space: the
// picture is the view of a mirror ball, eye looking down -z, +y up. GL's
// sphere mapping puts directions that point up at texture t near 1, and
// t = 0 is the picture's top row (the first row uploaded), so the sky lies in
// the lower half of these pictures and the floor in the upper half. The
// centre shows what lies behind the viewer, the rim what lies ahead.
#include "texgen.h"

namespace {

const float pi = 3.14159265f;

// The reflection direction for picture point (s, t), both 0..1.
Vec sphere_direction(float s, float t)
{
    float mx = 2.0f * s - 1.0f, my = 2.0f * t - 1.0f;
    float d2 = mx * mx + my * my;
    if (d2 > 0.9999f) {   // outside the ball: the rim's direction, so filtering sees no seam
        float k = std::sqrt(0.9999f / d2);
        mx *= k;
        my *= k;
        d2 = 0.9999f;
    }
    float nz = std::sqrt(1.0f - d2);
    return {2.0f * nz * mx, 2.0f * nz * my, 2.0f * nz * nz - 1.0f};
}

// Renders env(direction) into the picture with 4x4 samples per pixel.
template <typename Env> void render_sphere_map(Picture &picture, Env env)
{
    const int n = 4;
    const float side = static_cast<float>(picture.side);
    for (int y = 0; y < picture.side; y++)
        for (int x = 0; x < picture.side; x++) {
            Rgb sum = {0, 0, 0};
            for (int j = 0; j < n; j++)
                for (int i = 0; i < n; i++) {
                    float s = (static_cast<float>(x) + (static_cast<float>(i) + 0.5f) / n) / side;
                    float t = (static_cast<float>(y) + (static_cast<float>(j) + 0.5f) / n) / side;
                    sum = sum + env(sphere_direction(s, t));
                }
            picture.at(x, y) = sum * (1.0f / (n * n));
        }
}

float azimuth(Vec r)
{
    return std::atan2(r.x, -r.z);   // 0 straight ahead, +-pi behind the viewer
}

// The floor plane one unit below the eye, seen along r (r.y < 0).
void floor_point(Vec r, float *x, float *z, float *distance)
{
    float k = -1.0f / r.y;
    *x = r.x * k;
    *z = r.z * k;
    *distance = k;
}

// 1 on a grid line of the given spacing and width, 0 between; softened by
// the distance so far lines melt into an even glow instead of flickering.
float grid_line(float x, float z, float spacing, float width, float distance)
{
    float soft = width + 0.02f * distance;
    float gx = std::fabs(x / spacing - std::floor(x / spacing + 0.5f)) * spacing;
    float gz = std::fabs(z / spacing - std::floor(z / spacing + 0.5f)) * spacing;
    float line = 1.0f - smooth(width * 0.5f, soft, std::fmin(gx, gz));
    float even = clamp01(2.0f * width / spacing);
    return mix(Rgb{line, 0, 0}, Rgb{even, 0, 0}, smooth(10.0f, 60.0f, distance)).r;
}

} // namespace

// tex5: polished chrome under an open sky. The show loads this map as grey
// levels (0.3 R + 0.5 G + 0.2 B), so what counts is its light: a bright sky
// that pales to white at the horizon, a hard dark line where a distant shore
// meets it, a mid-grey tiled floor that brightens into the haze, and a small
// sun with a white-hot glint behind the viewer's left shoulder. Bright above,
// dark below and the sharp line between is what makes metal read as polished.
void make_chrome_sky(Picture &picture)
{
    const uint32_t start = 5501;
    const Vec sun = normalise({-0.45f, 0.42f, 0.78f});
    render_sphere_map(picture, [&](Vec r) {
        if (r.y >= 0.0f) {
            float h = r.y;
            Rgb horizon = {1.00f, 0.97f, 0.92f};
            Rgb middle = {0.80f, 0.86f, 0.95f};
            Rgb zenith = {0.50f, 0.60f, 0.78f};
            Rgb sky = mix(horizon, middle, smooth(0.0f, 0.25f, h));
            sky = mix(sky, zenith, smooth(0.3f, 0.95f, h));
            // Cloud streaks: noise on the horizontal circle of directions, so
            // there is no seam where the azimuth wraps, stretched along it.
            float ring = std::sqrt(r.x * r.x + r.z * r.z) + 1e-6f;
            float cloud = fractal_noise(r.x / ring * 2.2f + 7.0f, h * 18.0f, r.z / ring * 2.2f, 5, start);
            float band = smooth(0.5f, 0.7f, cloud) * smooth(0.04f, 0.14f, h) * (1.0f - smooth(0.5f, 0.9f, h));
            sky = mix(sky, Rgb{0.42f, 0.45f, 0.52f}, band * 0.6f);
            // A far shore: a dark strip of uneven height just above the horizon.
            float shore = 0.012f + 0.03f * fractal_noise(std::atan2(r.x, -r.z) * 2.5f + 3.0f, 0.5f, 0.5f, 4, start + 7);
            sky = mix(sky, Rgb{0.10f, 0.10f, 0.12f}, 1.0f - smooth(shore - 0.004f, shore + 0.004f, h));
            float c = dot(r, sun);
            float disk = smooth(0.9980f, 0.9988f, c);
            float halo = std::pow(std::fmax(c, 0.0f), 96.0f) * 0.8f + std::pow(std::fmax(c, 0.0f), 10.0f) * 0.25f;
            sky = mix(sky, Rgb{1.0f, 1.0f, 1.0f}, disk) + Rgb{1.0f, 0.98f, 0.92f} * halo;
            return sky;
        }
        float x, z, d;
        floor_point(r, &x, &z, &d);
        // Tiles of two greys with pale seams, fading into a bright haze.
        float tile = (static_cast<int>(std::floor(x * 0.5f)) + static_cast<int>(std::floor(z * 0.5f))) & 1 ? 1.0f : 0.0f;
        tile = mix(Rgb{tile, 0, 0}, Rgb{0.5f, 0, 0}, smooth(4.0f, 30.0f, d)).r;
        Rgb ground = mix(Rgb{0.16f, 0.16f, 0.17f}, Rgb{0.36f, 0.35f, 0.34f}, tile);
        ground = ground + Rgb{0.55f, 0.55f, 0.55f} * (grid_line(x, z, 2.0f, 0.03f, d) * 0.6f);
        float haze = std::exp(r.y * 7.0f);   // r.y < 0: 1 at the horizon
        return mix(ground, Rgb{0.62f, 0.63f, 0.66f}, haze * 0.75f);
    });
}

// tex6: the sunset that the intro's title words reflect. Their front faces
// face the viewer and show the middle of this map, where the horizon runs:
// a large sun cut by dark bands sinks behind a mountain ridge, sky above,
// a black floor ruled in orange below, as on a chrome logo.
void make_sunset_sky(Picture &picture)
{
    const uint32_t start = 6601;
    const Vec sun = normalise({0.0f, 0.15f, 1.0f});
    render_sphere_map(picture, [&](Vec r) {
        float az = azimuth(r);
        if (r.y >= 0.0f) {
            float h = r.y;
            Rgb sky = mix(Rgb{1.0f, 0.55f, 0.15f}, Rgb{0.90f, 0.25f, 0.04f}, smooth(0.0f, 0.15f, h));
            sky = mix(sky, Rgb{0.45f, 0.03f, 0.02f}, smooth(0.12f, 0.45f, h));
            sky = mix(sky, Rgb{0.04f, 0.0f, 0.01f}, smooth(0.4f, 0.95f, h));
            // The sun: a disk of about 32 degrees, its lower half cut by
            // bands that thicken toward the horizon.
            float c = dot(r, sun);
            float angle = std::acos(std::fmin(c, 1.0f));
            float disk = 1.0f - smooth(0.275f, 0.285f, angle);
            float below = sun.y - r.y;   // > 0 under the sun's centre
            float stripe = 0.0f;
            if (below > 0.0f) {
                float period = 0.028f;
                float phase = below / period - std::floor(below / period);
                float cut = 0.2f + below * 4.0f;
                stripe = smooth(1.0f - cut - 0.1f, 1.0f - cut, phase);
            }
            Rgb sun_colour = mix(Rgb{1.0f, 0.95f, 0.55f}, Rgb{1.0f, 0.35f, 0.05f}, smooth(-0.2f, 0.15f, below));
            sky = mix(sky, mix(sun_colour, Rgb{0.45f, 0.05f, 0.02f}, stripe), disk);
            sky = sky + Rgb{1.0f, 0.45f, 0.1f} * (std::pow(std::fmax(c, 0.0f), 12.0f) * 0.35f);
            // Mountains along the horizon, darker toward the front.
            float ridge = 0.015f + 0.11f * std::pow(fractal_noise(az * 3.0f + 11.0f, 0.5f, 0.5f, 5, start), 2.0f);
            float mountain = 1.0f - smooth(ridge - 0.002f, ridge + 0.002f, h);
            Rgb rock = mix(Rgb{0.08f, 0.01f, 0.0f}, Rgb{0.25f, 0.04f, 0.01f}, smooth(0.0f, ridge, h));
            return mix(sky, rock, mountain);
        }
        float x, z, d;
        floor_point(r, &x, &z, &d);
        Rgb ground = Rgb{0.01f, 0.0f, 0.0f} + Rgb{1.0f, 0.35f, 0.05f} * (grid_line(x, z, 1.5f, 0.04f, d) * 0.9f);
        // The sun's glow lies on the floor as a warm streak behind the viewer.
        float streak = std::exp(-std::fabs(az - (az > 0 ? pi : -pi)) * 6.0f) * std::exp(r.y * 5.0f);
        ground = ground + Rgb{1.0f, 0.4f, 0.08f} * (streak * 0.45f);
        float haze = std::exp(r.y * 14.0f);
        return mix(ground, Rgb{0.6f, 0.12f, 0.03f}, haze * 0.7f);
    });
}
