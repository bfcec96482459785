// test_bmp.cpp -- the BMP reader: accepted and refused headers, every bit depth, row order, broken files
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bmp_fixture.h"
#include "image/bmp.h"
#include "support/test_files.h"

namespace {

// An 'F' in a 16x16 picture: the stem on the left, bars at the top and the
// middle. Flipped rows or mirrored columns both change it.
bool f_shape(int x, int y)
{
    return (x >= 2 && x <= 4 && y >= 2 && y <= 13) || (y >= 2 && y <= 4 && x >= 2 && x <= 12) ||
           (y >= 7 && y <= 8 && x >= 2 && x <= 9);
}

// Outcome of one load: the reader's return value, the width and height it wrote back, and the
// buffer it decoded into.
struct Loaded {
    int result;
    int32_t width, height;
    std::vector<uint8_t> pixels;
};

// Writes the bytes to a fresh temporary file and loads it with load_bmp, which takes no capacity.
// The default buffer of 1024 * 1024 * 4 bytes holds the largest picture SizeRule accepts, at 4
// bytes per pixel. Width and height start at -7 and every buffer byte at 0xCD, so a test can tell
// a value the reader wrote from one it never touched.
Loaded load_bytes(const std::vector<uint8_t> &bytes, size_t pixel_bytes = 1024 * 1024 * 4)
{
    TempDir dir;
    write_file(dir.file("t.bmp"), bytes);
    Loaded out = {0, -7, -7, std::vector<uint8_t>(pixel_bytes, 0xCD)};
    out.result = load_bmp(dir.file("t.bmp").c_str(), &out.width, &out.height, out.pixels.data());
    return out;
}

Loaded load_fixture(const BmpFixture &f)
{
    return load_bytes(bmp_bytes(f));
}

// Output is row-major at 4 bytes per pixel, with y = 0 the top row. For example, (5, 3) in a
// 16-wide picture starts at byte (3 * 16 + 5) * 4 = 212. The casts make the multiplication happen
// in size_t rather than int.
const uint8_t *pixel(const Loaded &l, int x, int y)
{
    return l.pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(l.width) + x) * 4;
}

// A palette of count entries whose entry k is blue k, green 0x40 + k, red
// 0x80 + k, with a reserved byte the reader must not pass on.
std::vector<uint8_t> ramp_palette(int count)
{
    std::vector<uint8_t> p;
    for (int k = 0; k < count; k++) {
        p.push_back(static_cast<uint8_t>(k));
        p.push_back(static_cast<uint8_t>(0x40 + k));
        p.push_back(static_cast<uint8_t>(0x80 + k));
        p.push_back(0xEE);
    }
    return p;
}

// The output pixel is blue, green, red, then a zero byte, so the palette's 0xEE reserved byte must
// never appear in it.
void expect_pixel(const Loaded &l, int x, int y, uint8_t b, uint8_t g, uint8_t r)
{
    const uint8_t *p = pixel(l, x, y);
    EXPECT_EQ(p[0], b) << "blue at " << x << "," << y;
    EXPECT_EQ(p[1], g) << "green at " << x << "," << y;
    EXPECT_EQ(p[2], r) << "red at " << x << "," << y;
    EXPECT_EQ(p[3], 0) << "fourth byte at " << x << "," << y;
}

} // namespace

// Only 16x16 and 1024x1024 pass. Refused are too small (8), too large (2048), not square
// (256x128), negative height (32x-32), and 48x48, which is square and within those bounds.
TEST(BmpReader, SizeRule)
{
    struct Case { int32_t width, height; int result; } cases[] = {
        {16, 16, 1}, {1024, 1024, 1}, {8, 8, 0}, {2048, 2048, 0}, {256, 128, 0}, {32, -32, 0}, {48, 48, 0},
    };
    for (const Case &c : cases) {
        BmpFixture f;
        f.width = c.width;
        f.height = c.height;
        // Pixel data always covers every row, so only the size rule can refuse a case. A negative
        // height is counted by its magnitude.
        int rows = c.height < 0 ? -c.height : c.height;
        f.rows.assign(bmp_stride(c.width, 24) * static_cast<size_t>(rows), 0x11);
        Loaded l = load_fixture(f);
        EXPECT_EQ(l.result, c.result) << c.width << "x" << c.height;
        // The header values reach the caller even when the rule refuses them.
        EXPECT_EQ(l.width, c.width);
        EXPECT_EQ(l.height, c.height);
    }
}

TEST(BmpReader, BitsPerPixelAndCompression)
{
    // The effective depth is planes times bit count: 2 x 4 and 3 x 8 give the accepted 8 and 24,
    // while 0 planes gives 0 and is refused. Any nonzero compression is refused even at an
    // accepted depth.
    struct Case { uint16_t planes, bit_count; uint32_t compression; int result; } cases[] = {
        {1, 24, 0, 1}, {1, 8, 0, 1}, {1, 4, 0, 1}, {1, 1, 0, 1},
        {1, 16, 0, 0}, {1, 32, 0, 0}, {1, 2, 0, 0}, {1, 0, 0, 0},
        {1, 8, 1, 0},      // run-length 8-bit
        {1, 24, 3, 0},     // bit fields
        {2, 4, 0, 1},      // planes times bit count: 8 bits per pixel
        {3, 8, 0, 1},      // 24
        {0, 24, 0, 0},
    };
    for (const Case &c : cases) {
        const int bits = c.planes * c.bit_count;
        BmpFixture f;
        f.planes = c.planes;
        f.bit_count = c.bit_count;
        f.compression = c.compression;
        // Depths 1 to 8 get a full palette of 2^bits entries, so a refusal there can only come
        // from depth or compression.
        if (bits >= 1 && bits <= 8)
            f.palette = ramp_palette(1 << bits);
        // A zero depth gets rows sized as if 8 bits, so the file still has pixel data.
        f.rows.assign(bmp_stride(16, bits > 0 ? bits : 8) * 16, 0);
        EXPECT_EQ(load_fixture(f).result, c.result)
            << c.planes << " planes x " << c.bit_count << " bits, compression " << c.compression;
    }
}

TEST(BmpReader, TwentyFourBitsWithEmptyPaletteCopiesBytesInFileOrder)
{
    // The lambda gives colours as 0xRRGGBB. The fixture stores them blue first, so 0x302010 is
    // read back as blue 0x10, green 0x20, red 0x30.
    BmpFixture f = bmp_24(16, [](int x, int y) { return x == 3 && y == 5 ? 0x302010u : 0x000000u; });
    ASSERT_EQ(f.data_offset, -1);   // offset 54: no palette
    Loaded l = load_fixture(f);
    ASSERT_EQ(l.result, 1);
    EXPECT_EQ(l.width, 16);
    EXPECT_EQ(l.height, 16);
    expect_pixel(l, 3, 5, 0x10, 0x20, 0x30);
    expect_pixel(l, 4, 5, 0, 0, 0);
}

// Every bit depth decodes the 'F' with the file's last stored row on top and
// column 0 on the left; the output holds exactly width * height pixels.
TEST(BmpReader, EveryDepthDeliversTopRowFirst)
{
    // Each depth must give the same output. The 24-bit colours 0x3050F0 and 0x102030 match palette
    // entries 1 and 0 as overwritten below: blue 0xF0, green 0x50, red 0x30 for the stroke, and
    // blue 0x30, green 0x20, red 0x10 for the ground.
    for (int bits : {1, 4, 8, 24}) {
        BmpFixture f = bits == 24
            ? bmp_24(16, [](int x, int y) { return f_shape(x, y) ? 0x3050F0u : 0x102030u; })
            : bmp_indexed(16, bits, ramp_palette(bits == 1 ? 2 : 3),
                          [](int x, int y) { return f_shape(x, y) ? 1u : 0u; });
        if (bits != 24) {
            // Entry 1 is the stroke, entry 0 the ground.
            f.palette[0] = 0x30; f.palette[1] = 0x20; f.palette[2] = 0x10;
            f.palette[4] = 0xF0; f.palette[5] = 0x50; f.palette[6] = 0x30;
        }
        Loaded l = load_fixture(f);
        ASSERT_EQ(l.result, 1) << bits << " bits";
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 16; x++) {
                const uint8_t *p = pixel(l, x, y);
                const uint8_t want[4] = {static_cast<uint8_t>(f_shape(x, y) ? 0xF0 : 0x30),
                                         static_cast<uint8_t>(f_shape(x, y) ? 0x50 : 0x20),
                                         static_cast<uint8_t>(f_shape(x, y) ? 0x30 : 0x10), 0};
                ASSERT_EQ(memcmp(p, want, 4), 0) << bits << " bits, pixel " << x << "," << y;
            }
        // Byte 1024 is the first past the 16 * 16 * 4 picture. It must still hold load_bytes' 0xCD
        // fill.
        EXPECT_EQ(l.pixels[16 * 16 * 4], 0xCD) << bits << " bits: wrote past the picture";
    }
}

TEST(BmpReader, EightBitsLooksUpThePaletteAndDropsItsReservedByte)
{
    // Index y * 16 + x uses each of the 256 entries once. Pixel (5, 2) is index 37.
    BmpFixture f = bmp_indexed(16, 8, ramp_palette(256), [](int x, int y) { return static_cast<uint32_t>(y * 16 + x); });
    Loaded l = load_fixture(f);
    ASSERT_EQ(l.result, 1);
    expect_pixel(l, 0, 0, 0x00, 0x40, 0x80);
    expect_pixel(l, 5, 2, 37, 0x40 + 37, 0x80 + 37);
    expect_pixel(l, 15, 15, 255, (0x40 + 255) & 0xFF, (0x80 + 255) & 0xFF);
}

TEST(BmpReader, FourBitsTakesTheHighNibbleFirst)
{
    BmpFixture f = bmp_indexed(16, 4, ramp_palette(16), [](int, int) { return 0u; });
    // The file's last stored row, row 15, is the picture's top row. Byte 0xAB then gives pixel 0
    // index 0xA and pixel 1 index 0xB.
    f.rows[bmp_stride(16, 4) * 15] = 0xAB;   // first byte of the top row
    Loaded l = load_fixture(f);
    ASSERT_EQ(l.result, 1);
    expect_pixel(l, 0, 0, 0xA, 0x4A, 0x8A);
    expect_pixel(l, 1, 0, 0xB, 0x4B, 0x8B);
    expect_pixel(l, 2, 0, 0, 0x40, 0x80);
}

TEST(BmpReader, OneBitTakesTheMostSignificantBitFirst)
{
    BmpFixture f = bmp_indexed(16, 1, ramp_palette(2), [](int, int) { return 0u; });
    // 0x80 sets only bit 7, so only pixel 0 of the top row takes entry 1.
    f.rows[bmp_stride(16, 1) * 15] = 0x80;
    Loaded l = load_fixture(f);
    ASSERT_EQ(l.result, 1);
    expect_pixel(l, 0, 0, 1, 0x41, 0x81);
    for (int x = 1; x < 8; x++)
        expect_pixel(l, x, 0, 0, 0x40, 0x80);
}

// The offset field gives the palette length only; the pixels start right
// after the entries it implies.
TEST(BmpReader, OffsetCountsWholePaletteEntries)
{
    // 57 - 54 = 3 bytes is under one 4-byte entry. The pixels must therefore be read from 54, not
    // 57; reading from 57 would shift the first pixel's bytes.
    BmpFixture f = bmp_24(16, [](int x, int y) { return x == 0 && y == 0 ? 0x0A0B0Cu : 0u; });
    f.data_offset = 57;   // (57 - 54) / 4 = 0 entries
    Loaded l = load_fixture(f);
    ASSERT_EQ(l.result, 1);
    expect_pixel(l, 0, 0, 0x0C, 0x0B, 0x0A);
}

TEST(BmpReader, RefusesBrokenFiles)
{
    // good8 has 4 entries and uses indices 0 to 3, so index 4 at byte 100 is one past the palette.
    const BmpFixture good8 = bmp_indexed(16, 8, ramp_palette(4), [](int x, int) { return x % 4u; });
    const BmpFixture good24 = bmp_24(16, [](int, int) { return 0x123456u; });
    struct Case {
        const char *what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // Takes the fixture by value, so each case edits its own copy and good8 and good24 stay
    // intact.
    auto with = [](BmpFixture f, auto change) { change(f); return bmp_bytes(f); };

    // 54 header bytes plus 16 rows of 48 bytes gives 822. Sizes off by one in either direction are
    // refused, as is a file longer than its declared size.
    cases.push_back({"declared size one byte larger", with(good24, [](BmpFixture &f) { f.declared_size = 54 + 16 * 48 + 1; })});
    cases.push_back({"declared size one byte smaller", with(good24, [](BmpFixture &f) { f.declared_size = 54 + 16 * 48 - 1; })});
    std::vector<uint8_t> trailing = bmp_bytes(good24);
    trailing.push_back(0);
    cases.push_back({"a byte after the declared end", trailing});
    std::vector<uint8_t> signature = bmp_bytes(good24);
    signature[1] = 'N';
    cases.push_back({"signature BN", signature});
    // 53 ends inside the 54-byte headers.
    cases.push_back({"offset 53", with(good24, [](BmpFixture &f) { f.data_offset = 53; })});
    cases.push_back({"offset 0", with(good24, [](BmpFixture &f) { f.data_offset = 0; })});
    // The offset implies a palette far larger than the file.
    cases.push_back({"palette past the end of the file", with(good24, [](BmpFixture &f) { f.data_offset = 0xFFFFFFF0; })});
    cases.push_back({"one row of pixels missing", with(good24, [](BmpFixture &f) { f.rows.resize(15 * 48); })});
    cases.push_back({"one byte of pixels missing", with(good24, [](BmpFixture &f) { f.rows.pop_back(); })});
    cases.push_back({"no pixel data", with(good24, [](BmpFixture &f) { f.rows.clear(); })});
    cases.push_back({"8-bit index past the palette", with(good8, [](BmpFixture &f) { f.rows[100] = 4; })});
    cases.push_back({"8-bit file without a palette", with(good8, [](BmpFixture &f) { f.palette.clear(); })});
    // Two entries, but pixel (9, 9) uses index 2.
    cases.push_back({"4-bit index past the palette",
                     bmp_bytes(bmp_indexed(16, 4, ramp_palette(2), [](int x, int y) { return x == 9 && y == 9 ? 2u : 1u; }))});
    // Column 15 uses index 1 with only entry 0 present.
    cases.push_back({"1-bit file with one entry",
                     bmp_bytes(bmp_indexed(16, 1, ramp_palette(1), [](int x, int) { return x == 15 ? 1u : 0u; }))});

    for (const Case &c : cases)
        EXPECT_EQ(load_bytes(c.bytes).result, 0) << c.what;
}

// Files that end inside their headers, with the declared size either kept or
// set to the cut length (so only the cut itself can refuse them).
TEST(BmpReader, RefusesTruncatedHeaders)
{
    // whole is the 822-byte 24-bit file. The cuts fall at points inside its 54 header bytes, down
    // to an empty file.
    const std::vector<uint8_t> whole = bmp_bytes(bmp_24(16, [](int, int) { return 0u; }));
    for (size_t cut : {0, 1, 2, 5, 6, 10, 14, 18, 26, 30, 46, 53}) {
        std::vector<uint8_t> bytes(whole.begin(), whole.begin() + static_cast<long>(cut));
        EXPECT_EQ(load_bytes(bytes).result, 0) << "cut at " << cut;
        if (cut >= 6) {
            // Bytes 2 to 5 hold the declared size, little-endian. Setting them to the cut length
            // makes size and file agree, so only the reader's own length checks can refuse. A cut
            // of at most 53 fits in byte 2.
            bytes[2] = static_cast<uint8_t>(cut);
            bytes[3] = bytes[4] = bytes[5] = 0;
            EXPECT_EQ(load_bytes(bytes).result, 0) << "cut at " << cut << ", size patched";
        }
    }
}

TEST(BmpReader, RefusesWhatIsNotAReadableFile)
{
    TempDir dir;
    int32_t width = 0, height = 0;
    uint8_t pixels[16];
    // A missing file and a directory are both refused.
    EXPECT_EQ(load_bmp(dir.file("missing.bmp").c_str(), &width, &height, pixels), 0);
    EXPECT_EQ(load_bmp(dir.path.c_str(), &width, &height, pixels), 0);
}

TEST(BmpReader, CapacityRefusesBeforeWritingAPixel)
{
    TempDir dir;
    write_file(dir.file("t.bmp"), bmp_bytes(bmp_24(32, [](int, int) { return 0x445566u; })));
    std::vector<uint8_t> pixels(32 * 32 * 4, 0xCD);
    int32_t width = 0, height = 0;
    // 32 * 32 * 4 = 4096 bytes are needed, so 4095 is refused. The width is still reported, and
    // the first byte keeps its 0xCD, so nothing was written. With exactly 4096 the load succeeds,
    // and the last pixel's blue byte is 0x66 from 0x445566.
    EXPECT_EQ(load_bmp_into(dir.file("t.bmp").c_str(), &width, &height, pixels.data(), pixels.size() - 1), 0);
    EXPECT_EQ(width, 32);
    EXPECT_EQ(pixels[0], 0xCD);
    EXPECT_EQ(load_bmp_into(dir.file("t.bmp").c_str(), &width, &height, pixels.data(), pixels.size()), 1);
    EXPECT_EQ(pixels[pixels.size() - 4], 0x66);
}

// A refusal keeps its reason for the caller: what a person needs to fix the file.
TEST(BmpReader, KeepsTheReasonOfItsRefusal)
{
    const BmpFixture good24 = bmp_24(16, [](int, int) { return 0x123456u; });
    auto with = [](BmpFixture f, auto change) { change(f); return bmp_bytes(f); };
    std::vector<uint8_t> signature = bmp_bytes(good24);
    signature[0] = 'P';
    const struct {
        const char *what;
        std::vector<uint8_t> bytes;
        size_t capacity;
        const char *reason;
    } cases[] = {
        {"not square", with(good24, [](BmpFixture &f) { f.height = 8; }), 1u << 22, "the size is 16x8; a square of 16"},
        {"too big for the buffer", bmp_bytes(bmp_24(64, [](int, int) { return 0u; })), 32 * 32 * 4,
         "the size is 64x64; at most 32x32 fits"},
        {"16 bits", with(good24, [](BmpFixture &f) { f.bit_count = 16; }), 1u << 22, "the depth is 16 bits per pixel"},
        {"compressed", with(good24, [](BmpFixture &f) { f.compression = 1; }), 1u << 22, "compressed (compression 1)"},
        {"cut pixels", with(good24, [](BmpFixture &f) { f.rows.resize(16 * 48 - 48); }), 1u << 22,
         "short data: 720 bytes of pixels, 768 needed"},
        {"size field", with(good24, [](BmpFixture &f) { f.declared_size = 900; }), 1u << 22,
         "the header declares 900 bytes, the file has 822"},
        {"signature", signature, 1u << 22, "not a BMP file"},
    };
    for (const auto &c : cases) {
        TempDir dir;
        write_file(dir.file("t.bmp"), c.bytes);
        // 1 << 22 matches load_bytes' default of 1024 * 1024 * 4 bytes.
        std::vector<uint8_t> pixels(c.capacity);
        int32_t width = 0, height = 0;
        EXPECT_EQ(load_bmp_into(dir.file("t.bmp").c_str(), &width, &height, pixels.data(), pixels.size()), 0) << c.what;
        // The reason only has to contain the expected text, so it may carry more around it.
        EXPECT_NE(std::string(bmp_failure_reason()).find(c.reason), std::string::npos)
            << c.what << ": " << bmp_failure_reason();
    }

    TempDir dir;
    int32_t width = 0, height = 0;
    std::vector<uint8_t> pixels(16 * 16 * 4);
    EXPECT_EQ(load_bmp(dir.file("missing.bmp").c_str(), &width, &height, pixels.data()), 0);
    // The reason persists after load_bmp returns. Here it carries the system's text for the
    // missing file, and the next success resets it to empty.
    EXPECT_STREQ(bmp_failure_reason(), "it cannot be opened: No such file or directory");
    write_file(dir.file("good.bmp"), bmp_bytes(good24));
    EXPECT_EQ(load_bmp(dir.file("good.bmp").c_str(), &width, &height, pixels.data()), 1);
    EXPECT_STREQ(bmp_failure_reason(), "") << "a success clears the last reason";
}

TEST(BmpReader, ReadLittleEndianAndZeroPastTheEnd)
{
    TempDir dir;
    // The little-endian reads take 0x34 0x12 as 0x1234 and 0x78 0x56 0x34 0x12 as 0x12345678. The
    // lone trailing 0xAB reads as 0xAB, and nothing left reads as 0.
    write_file(dir.file("v"), {0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xAB});
    FILE *file = fopen(dir.file("v").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(read_u16(file), 0x1234);
    EXPECT_EQ(read_u32(file), 0x12345678u);
    EXPECT_EQ(read_u32(file), 0xABu);   // one byte left: the missing three count as 0
    EXPECT_EQ(read_u16(file), 0);
    fclose(file);
}
