// make_corpus.cpp -- writes the fuzzer's first inputs: small valid BMP files of every bit depth
//
// Usage: make_corpus <folder>. 16x16 and 32x32 pictures at 1, 4, 8 and 24
// bits, with full and with short palettes, all from a fixed pattern.
#include <cstdio>
#include <string>

#include "bmp_fixture.h"

static void save(const std::string &path, const std::vector<uint8_t> &bytes)
{
    FILE *file = fopen(path.c_str(), "wb");
    if (file == nullptr || fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        fprintf(stderr, "make_corpus: cannot write %s\n", path.c_str());
        exit(1);
    }
    fclose(file);
}

static std::vector<uint8_t> palette(int count)
{
    std::vector<uint8_t> p;
    for (int k = 0; k < count; k++) {
        p.push_back(static_cast<uint8_t>(k * 7));
        p.push_back(static_cast<uint8_t>(k * 3 + 40));
        p.push_back(static_cast<uint8_t>(255 - k));
        p.push_back(0);
    }
    return p;
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: make_corpus <folder>\n");
        return 2;
    }
    const std::string dir = argv[1];
    for (int side : {16, 32}) {
        for (int bits : {1, 4, 8}) {
            for (int count : {1 << bits, bits == 1 ? 2 : (1 << bits) / 2}) {
                const uint32_t wrap = static_cast<uint32_t>(count);
                BmpFixture f = bmp_indexed(side, bits, palette(count),
                                           [wrap](int x, int y) { return static_cast<uint32_t>(x * 3 + y * 5) % wrap; });
                save(dir + "/i" + std::to_string(bits) + "_" + std::to_string(side) + "_" + std::to_string(count) + ".bmp",
                     bmp_bytes(f));
            }
        }
        BmpFixture f = bmp_24(side, [](int x, int y) { return static_cast<uint32_t>(x * 0x0A0B0C + y * 0x030201); });
        save(dir + "/rgb_" + std::to_string(side) + ".bmp", bmp_bytes(f));
        f.palette = palette(3);   // a 24-bit file with palette entries before its pixels
        save(dir + "/rgb_pal_" + std::to_string(side) + ".bmp", bmp_bytes(f));
    }
    return 0;
}
