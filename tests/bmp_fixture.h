// bmp_fixture.h -- BMP files built byte by byte for the reader's tests and the fuzzer's first inputs
//
// BmpFixture holds every header field the reader looks at; bmp_bytes() lays
// them out as a file. Unset fields take the values of a well-formed file, so a
// test changes exactly the one field it is about. Pixel rows are given as
// stored: bottom row first, each padded to the stride.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct BmpFixture {
    int32_t width = 16, height = 16;
    uint16_t planes = 1, bit_count = 24;
    uint32_t compression = 0;
    std::vector<uint8_t> palette;   // 4 bytes per entry as stored: blue, green, red, reserved
    std::vector<uint8_t> rows;      // pixel data as stored
    int64_t data_offset = -1;       // -1: 54 + palette bytes
    int64_t declared_size = -1;     // -1: the real length
};

inline void put_u16(std::vector<uint8_t> &out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void put_u32(std::vector<uint8_t> &out, uint32_t v)
{
    put_u16(out, v & 0xFFFF);
    put_u16(out, v >> 16);
}

inline size_t bmp_stride(int32_t width, int bits)
{
    return (static_cast<size_t>(width) * bits / 8 + 3) / 4 * 4;
}

inline std::vector<uint8_t> bmp_bytes(const BmpFixture &f)
{
    const uint32_t length = static_cast<uint32_t>(54 + f.palette.size() + f.rows.size());
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put_u32(out, f.declared_size < 0 ? length : static_cast<uint32_t>(f.declared_size));
    put_u16(out, 0);
    put_u16(out, 0);
    put_u32(out, f.data_offset < 0 ? static_cast<uint32_t>(54 + f.palette.size())
                                   : static_cast<uint32_t>(f.data_offset));
    put_u32(out, 40);
    put_u32(out, static_cast<uint32_t>(f.width));
    put_u32(out, static_cast<uint32_t>(f.height));
    put_u16(out, f.planes);
    put_u16(out, f.bit_count);
    put_u32(out, f.compression);
    put_u32(out, static_cast<uint32_t>(f.rows.size()));
    put_u32(out, 2835);
    put_u32(out, 2835);
    put_u32(out, static_cast<uint32_t>(f.palette.size() / 4));
    put_u32(out, 0);
    out.insert(out.end(), f.palette.begin(), f.palette.end());
    out.insert(out.end(), f.rows.begin(), f.rows.end());
    return out;
}

// A 24-bit picture: bgr(x, y) gives blue, green, red of column x, row y
// counted from the top, packed as 0xBBGGRR read from the low byte up.
inline BmpFixture bmp_24(int32_t side, const std::function<uint32_t(int, int)> &bgr)
{
    BmpFixture f;
    f.width = f.height = side;
    const size_t stride = bmp_stride(side, 24);
    f.rows.assign(stride * static_cast<size_t>(side), 0);
    for (int y = 0; y < side; y++) {
        uint8_t *row = f.rows.data() + static_cast<size_t>(side - 1 - y) * stride;
        for (int x = 0; x < side; x++) {
            uint32_t c = bgr(x, y);
            row[3 * x + 0] = static_cast<uint8_t>(c);
            row[3 * x + 1] = static_cast<uint8_t>(c >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(c >> 16);
        }
    }
    return f;
}

// An indexed picture of 1, 4 or 8 bits: index(x, y) with y from the top;
// palette as stored, 4 bytes per entry.
inline BmpFixture bmp_indexed(int32_t side, int bits, const std::vector<uint8_t> &palette,
                              const std::function<uint32_t(int, int)> &index)
{
    BmpFixture f;
    f.width = f.height = side;
    f.bit_count = static_cast<uint16_t>(bits);
    f.palette = palette;
    const size_t stride = bmp_stride(side, bits);
    f.rows.assign(stride * static_cast<size_t>(side), 0);
    for (int y = 0; y < side; y++) {
        uint8_t *row = f.rows.data() + static_cast<size_t>(side - 1 - y) * stride;
        for (int x = 0; x < side; x++) {
            uint32_t v = index(x, y);
            if (bits == 8)
                row[x] = static_cast<uint8_t>(v);
            else if (bits == 4)
                row[x / 2] |= static_cast<uint8_t>((x & 1) == 0 ? v << 4 : v & 0x0F);
            else
                row[x / 8] |= static_cast<uint8_t>((v & 1) << (7 - x % 8));
        }
    }
    return f;
}
