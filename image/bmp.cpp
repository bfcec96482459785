// bmp.cpp -- the BMP reader: header checks, palette, bottom-up rows into top-down blue, green, red, 0
#include "image/bmp.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

enum { BMP_HEADER_BYTES = 54, BMP_SIGNATURE = 0x4D42 };

// What one load holds while it runs; load_bmp_into releases all of it.
struct BmpLoad {
    FILE *file;
    uint8_t *palette;     // entries * 4 bytes: blue, green, red, 0
    uint8_t *data;        // the file from the end of the palette to its end
};

static char failure_reason[160];

const char *bmp_failure_reason() { return failure_reason; }

// Keeps the reason of a refusal for the caller and returns 0, the failure result.
__attribute__((format(printf, 1, 2))) static int fail(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    vsnprintf(failure_reason, sizeof failure_reason, format, args);
    va_end(args);
    return 0;
}

static int read_byte(FILE *file)
{
    int c = fgetc(file);
    return c == EOF ? 0 : c;
}

uint16_t read_u16(FILE *file)
{
    uint32_t b0 = static_cast<uint32_t>(read_byte(file));
    uint32_t b1 = static_cast<uint32_t>(read_byte(file));
    return static_cast<uint16_t>(b0 | b1 << 8);
}

uint32_t read_u32(FILE *file)
{
    uint32_t lo = read_u16(file);
    uint32_t hi = read_u16(file);
    return lo | hi << 16;
}

static bool is_accepted_side(int32_t width, int32_t height)
{
    for (int32_t side = 16; side <= 1024; side *= 2)
        if (width == side && height == side)
            return true;
    return false;
}

// The palette index of column j in a 1, 4 or 8 bits per pixel file row.
static uint32_t palette_index(const uint8_t *row, int32_t j, uint32_t bits)
{
    if (bits == 8)
        return row[j];
    if (bits == 4)
        return (j & 1) == 0 ? row[j / 2] >> 4 : row[j / 2] & 0x0F;
    return (row[j / 8] >> (7 - j % 8)) & 1;
}

static int decode(BmpLoad *load, int32_t *width, int32_t *height, uint8_t *pixels, size_t capacity)
{
    FILE *file = load->file;

    if (fseek(file, 0, SEEK_END) != 0)
        return fail("its length cannot be read");
    long length = ftell(file);
    if (length < 0 || fseek(file, 0, SEEK_SET) != 0)
        return fail("its length cannot be read");
    uint64_t file_length = static_cast<uint64_t>(length);

    if (read_u16(file) != BMP_SIGNATURE)
        return fail("it is not a BMP file (no \"BM\" signature)");
    uint32_t declared_size = read_u32(file);
    read_u16(file);   // reserved
    read_u16(file);   // reserved
    uint32_t data_offset = read_u32(file);
    if (declared_size != file_length)
        return fail("short or padded data: the header declares %u bytes, the file has %llu", declared_size,
                    static_cast<unsigned long long>(file_length));
    // A file that ends inside its headers: what read_u32 would return there is
    // not a header value.
    if (file_length < BMP_HEADER_BYTES)
        return fail("short data: %llu bytes end inside the 54-byte header", static_cast<unsigned long long>(file_length));
    // The offset gives the palette length only. Below 54 the unsigned length
    // would wrap to a palette of a thousand million entries.
    if (data_offset < BMP_HEADER_BYTES)
        return fail("the pixel data offset %u lies inside the header", data_offset);
    uint32_t entries = (data_offset - BMP_HEADER_BYTES) / 4;
    uint64_t data_start = BMP_HEADER_BYTES + 4 * static_cast<uint64_t>(entries);
    if (data_start > file_length)
        return fail("short data: the palette of %u entries runs past the end of the file", entries);

    read_u32(file);   // info-header size
    *width = static_cast<int32_t>(read_u32(file));
    *height = static_cast<int32_t>(read_u32(file));
    uint32_t planes = read_u16(file);
    uint32_t bit_count = read_u16(file);
    uint32_t bits = planes * bit_count;

    if (!is_accepted_side(*width, *height))
        return fail("the size is %dx%d; a square of 16, 32, .. 1024 pixels a side is needed", *width, *height);
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24)
        return fail("the depth is %u bits per pixel; 1, 4, 8 or 24 are read", bits);
    uint32_t compression = read_u32(file);
    if (compression != 0)
        return fail("it is compressed (compression %u); only uncompressed files are read", compression);
    for (int i = 0; i < 5; i++)   // image size, resolutions, colours used, important colours
        read_u32(file);

    const size_t side = static_cast<size_t>(*width);
    if (side * side * 4 > capacity)
    {
        size_t fits = 0;
        for (size_t s = 16; s <= 1024 && s * s * 4 <= capacity; s *= 2)
            fits = s;
        return fail("the size is %dx%d; at most %zux%zu fits", *width, *height, fits, fits);
    }

    if (entries > 0) {
        load->palette = static_cast<uint8_t *>(malloc(4 * static_cast<size_t>(entries)));
        if (load->palette == nullptr)
            return fail("no memory for a palette of %u entries", entries);
        for (uint32_t k = 0; k < entries; k++) {
            uint8_t *entry = load->palette + 4 * k;
            entry[0] = static_cast<uint8_t>(read_byte(file));
            entry[1] = static_cast<uint8_t>(read_byte(file));
            entry[2] = static_cast<uint8_t>(read_byte(file));
            read_byte(file);
            entry[3] = 0;
        }
    }

    const size_t stride = (side * bits / 8 + 3) / 4 * 4;
    const size_t data_length = static_cast<size_t>(file_length - data_start);
    if (data_length < stride * side)   // rows missing at the end of the file
        return fail("short data: %zu bytes of pixels, %zu needed", data_length, stride * side);
    load->data = static_cast<uint8_t *>(malloc(data_length));
    if (load->data == nullptr)
        return fail("no memory for %zu bytes of pixels", data_length);
    if (fread(load->data, 1, data_length, file) != data_length)
        return fail("the pixel data cannot be read: %s", ferror(file) ? strerror(errno) : "the file got shorter");

    for (size_t i = 0; i < side; i++) {
        const uint8_t *row = load->data + (side - 1 - i) * stride;
        uint8_t *out = pixels + i * side * 4;
        for (size_t j = 0; j < side; j++, out += 4) {
            const uint8_t *colour = row + 3 * j;
            if (bits != 24) {
                uint32_t index = palette_index(row, static_cast<int32_t>(j), bits);
                if (index >= entries)   // names no palette entry: the file is broken
                    return fail("a pixel names palette entry %u of %u", index, entries);
                colour = load->palette + 4 * index;
            }
            out[0] = colour[0];
            out[1] = colour[1];
            out[2] = colour[2];
            out[3] = 0;
        }
    }
    return 1;
}

int load_bmp_into(const char *path, int32_t *width, int32_t *height, uint8_t *pixels, size_t capacity)
{
    failure_reason[0] = '\0';
    BmpLoad load = {fopen(path, "rb"), nullptr, nullptr};
    if (load.file == nullptr)
        return fail("it cannot be opened: %s", strerror(errno));
    int result = decode(&load, width, height, pixels, capacity);
    free(load.palette);
    free(load.data);
    fclose(load.file);
    return result;
}

int load_bmp(const char *path, int32_t *width, int32_t *height, uint8_t *pixels)
{
    return load_bmp_into(path, width, height, pixels, SIZE_MAX);
}
