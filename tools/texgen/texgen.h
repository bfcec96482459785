// texgen.h -- shared pieces of the texture generator: float pictures, noise, colour ramps
//
// Every picture is built in linear-ish float RGB, 0..1, rows from the top,
// and written as a 24-bit BMP. Noise is hashed from integer lattice points
// and a fixed start value per picture, so the files regenerate byte for byte.
#pragma once

#include <cmath>
#include <utility>
#include <cstdint>
#include <vector>

struct Rgb {
    float r, g, b;
};

inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator*(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
inline Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Rgb mix(Rgb a, Rgb b, float t) { return a * (1.0f - t) + b * t; }

struct Picture {
    int side;
    std::vector<Rgb> pixels;   // side * side, first row on top
    explicit Picture(int s) : side(s), pixels(static_cast<size_t>(s) * static_cast<size_t>(s), Rgb{0, 0, 0}) {}
    Rgb &at(int x, int y) { return pixels[static_cast<size_t>(y) * static_cast<size_t>(side) + static_cast<size_t>(x)]; }
};

struct Vec {
    float x, y, z;
};
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec operator*(Vec a, float k) { return {a.x * k, a.y * k, a.z * k}; }
inline float dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec normalise(Vec a) { return a * (1.0f / std::sqrt(dot(a, a))); }

inline float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
inline float smooth(float e0, float e1, float v)
{
    float t = clamp01((v - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

// Lattice hash: 0..1 from integer coordinates and a start value.
float hash01(int x, int y, int z, uint32_t start);
// Smooth value noise, 0..1, and its sum over octaves (fractal), 0..1.
float value_noise(float x, float y, float z, uint32_t start);
float fractal_noise(float x, float y, float z, int octaves, uint32_t start);

// Black -> deep red -> orange-red -> orange -> pale yellow, for heat 0..1.
Rgb fire_ramp(float heat);

bool write_bmp24(const char *path, const Picture &picture);

// The pictures, each filled in place.
void make_chrome_sky(Picture &picture);     // tex5: lattice and car
void make_sunset_sky(Picture &picture);     // tex6: the intro's title words
void make_flash_burst(Picture &picture);    // tex7: the intro's flash base
void make_cube_mosaic(Picture &picture);    // cube_512_1
void make_ember_field(Picture &picture);    // cube_512_2
void make_cube_cluster(Picture &picture);   // cube_512_3
