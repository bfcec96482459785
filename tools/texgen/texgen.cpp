// texgen.cpp -- the texture generator's entry: builds the six pictures and writes them as BMP files
//
// Usage: texgen <run folder>. Writes the texture set's files (their paths
// and side come from image/texture.h) there as uncompressed 24-bit BMP files.
#include <cstdio>
#include <iterator>
#include <string>

#include "image/texture.h"
#include "texgen.h"

float hash01(int x, int y, int z, uint32_t start)
{
    // Folds the start value and then each coordinate into one 32-bit word, multiplying and
    // shifting high bits down after each step, so neighbouring lattice points and different start
    // values give unrelated results.
    uint32_t h = start * 0x9E3779B9u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
    h = (h ^ (h >> 15)) * 0x2C1B3C6Du;
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h = (h ^ (h >> 13)) * 0x297A2D39u;
    h ^= static_cast<uint32_t>(z) * 0x27D4EB2Fu;
    h = (h ^ (h >> 16)) * 0x85EBCA6Bu;
    h ^= h >> 16;
    // Keeps the low 24 bits, which a float holds exactly, and divides by their maximum, so the
    // result spans 0..1 with both ends reachable.
    return static_cast<float>(h & 0xFFFFFF) / 16777215.0f;
}

float value_noise(float x, float y, float z, uint32_t start)
{
    // Uses floor rather than truncation so negative coordinates find the right cell: x = -0.25
    // gives cell -1 with fraction 0.75.
    const float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy), iz = static_cast<int>(fz);
    // Eases each fraction through smooth, so the blend weights flatten at cell edges and the noise
    // shows no creases along lattice lines.
    const float tx = smooth(0, 1, x - fx), ty = smooth(0, 1, y - fy), tz = smooth(0, 1, z - fz);
    float layer[2];
    // Blends the four corners of the cell's square, first along x and then along y, once at z = iz
    // and once at iz + 1; the return line blends these two layers along z.
    for (int k = 0; k < 2; k++) {
        float a = hash01(ix, iy, iz + k, start), b = hash01(ix + 1, iy, iz + k, start);
        float c = hash01(ix, iy + 1, iz + k, start), d = hash01(ix + 1, iy + 1, iz + k, start);
        float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
        layer[k] = top + (bottom - top) * ty;
    }
    return layer[0] + (layer[1] - layer[0]) * tz;
}

float fractal_noise(float x, float y, float z, int octaves, uint32_t start)
{
    float sum = 0.0f, weight = 1.0f, total = 0.0f;
    for (int o = 0; o < octaves; o++) {
        // Gives each octave its own start value, start + o, so octaves do not reuse the same
        // lattice values.
        sum += value_noise(x, y, z, start + static_cast<uint32_t>(o)) * weight;
        total += weight;
        weight *= 0.5f;
        x *= 2.03f;
        y *= 2.03f;
        z *= 2.03f;
    }
    // Divides by the summed weights to keep the result in 0..1: with three octaves the weights are
    // 1 + 0.5 + 0.25 = 1.75.
    return sum / total;
}

Rgb fire_ramp(float heat)
{
    static const Rgb stops[] = {
        {0.00f, 0.00f, 0.00f}, {0.30f, 0.02f, 0.00f}, {0.75f, 0.12f, 0.01f},
        {1.00f, 0.38f, 0.04f}, {1.00f, 0.70f, 0.25f}, {1.00f, 0.95f, 0.80f},
    };
    const int last = static_cast<int>(sizeof stops / sizeof stops[0]) - 1;
    // With six stops, last is 5. Heat 0.5 gives f = 2.5, so stops 2 and 3 are mixed halfway. Heat
    // 1 gives i = 5, which returns the last stop before stops[6] could be read.
    float f = clamp01(heat) * static_cast<float>(last);
    int i = static_cast<int>(f);
    if (i >= last)
        return stops[last];
    return mix(stops[i], stops[i + 1], f - static_cast<float>(i));
}

static uint8_t to_byte(float v)
{
    // Adds 0.5 so the cast rounds to nearest, and 0.5 maps to 128.
    return static_cast<uint8_t>(clamp01(v) * 255.0f + 0.5f);
}

bool write_bmp24(const char *path, const Picture &picture)
{
    const uint32_t side = static_cast<uint32_t>(picture.side);
    // Pads each row to a multiple of four bytes: with side 5, the 15 bytes per row become a stride
    // of 16.
    const uint32_t stride = (side * 3 + 3) / 4 * 4;
    const uint32_t data = stride * side;
    std::vector<uint8_t> out;
    auto u16 = [&out](uint32_t v) { out.push_back(static_cast<uint8_t>(v)); out.push_back(static_cast<uint8_t>(v >> 8)); };
    auto u32 = [&u16](uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
    // Writes a 14-byte file header and then a 40-byte info header, hence the pixel offset of 54.
    // Width and height both equal side, with one plane, 24 bits per pixel and compression 0.
    out.push_back('B');
    out.push_back('M');
    u32(54 + data);
    u16(0);
    u16(0);
    u32(54);
    u32(40);
    u32(side);
    u32(side);
    u16(1);
    u16(24);
    u32(0);
    u32(data);
    u32(2835);   // 72 dots per inch, in dots per metre
    u32(2835);
    u32(0);
    u32(0);
    for (uint32_t row = 0; row < side; row++) {   // bottom row first
        // The picture keeps its top row first, so file row r reads picture row side - 1 - r.
        const Rgb *line = &picture.pixels[static_cast<size_t>(side - 1 - row) * side];
        for (uint32_t x = 0; x < side; x++) {
            // Writes each pixel's bytes in blue, green, red order.
            out.push_back(to_byte(line[x].b));
            out.push_back(to_byte(line[x].g));
            out.push_back(to_byte(line[x].r));
        }
        for (uint32_t pad = side * 3; pad < stride; pad++)
            out.push_back(0);
    }
    FILE *file = fopen(path, "wb");
    if (file == nullptr)
        return false;
    bool written = fwrite(out.data(), 1, out.size(), file) == out.size();
    // Closes the file even after a short write, and reports success only if both the write and the
    // close succeeded.
    return fclose(file) == 0 && written;
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: texgen <run folder>\n");
        // Returns 2 for wrong usage, while generation failures below return 1.
        return 2;
    }
    // One picture per texture name; the file each goes to is the engine's.
    struct Job {
        unsigned name;
        void (*make)(Picture &);
    } jobs[] = {
        {TEXTURE_CHROME_SKY,      make_chrome_sky},
        {TEXTURE_TITLE_SKY,       make_sunset_sky},
        {TEXTURE_FLASH_BURST,     make_flash_burst},
        {TEXTURE_FLASH_PATTERN_1, make_cube_mosaic},
        {TEXTURE_FLASH_PATTERN_2, make_ember_field},
        {TEXTURE_FLASH_PATTERN_3, make_cube_cluster},
    };
    // Stops the build if a texture is added to the set without a matching job.
    static_assert(std::size(jobs) == TEXTURE_SET_SIZE);
    for (const Job &job : jobs) {
        const char *file = nullptr;
        // Looks the path up by name, and keeps the last match if a name appears twice.
        for (const TextureFile &f : TEXTURE_FILES)
            if (f.name == job.name)
                file = f.path;
        if (file == nullptr) {
            fprintf(stderr, "texgen: texture %u is not in the texture set\n", job.name);
            return 1;
        }
        // Sizes every picture at TEXTURE_MAX_SIDE.
        Picture picture(TEXTURE_MAX_SIDE);
        job.make(picture);
        std::string path = std::string(argv[1]) + "/" + file;
        if (!write_bmp24(path.c_str(), picture)) {
            fprintf(stderr, "texgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
