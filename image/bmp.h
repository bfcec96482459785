// bmp.h -- the reader of uncompressed Windows bitmaps
//
// load_bmp(path, &width, &height, pixels) decodes a square BMP whose side is a
// power of two from 16 to 1024, at 1, 4, 8 or 24 bits per pixel, into the
// caller's buffer as top-down rows of blue, green, red, 0 (width * height * 4
// bytes; the reader does not know the buffer's size). Returns 1 on success, 0
// on any failure, with no message: the caller reports. width and height are
// written as soon as the header is read, so after a failure they may hold the
// rejected values.
//
// The checks, in order (each failure returns 0 at once): the file opens; the
// signature is "BM"; the declared file size equals the real length; the file
// holds the 54 header bytes; the pixel-data offset is at least 54; the palette
// ((offset - 54) / 4 entries of blue, green, red, reserved, from byte 54) lies
// inside the file; the image is square with a side of 16, 32, .. 1024; the bits
// per pixel (planes * bit count) are 1, 4, 8 or 24; the compression is 0; the
// picture fits the caller's capacity; the pixel data (from 54 + 4 * entries to
// the end of the file) holds height rows of the stride (width * bits / 8,
// rounded up to 4 bytes); every palette index names one of the entries. A file
// that breaks any of them is refused whole: the reader never reads outside its
// buffers and never invents pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

int load_bmp(const char *path, int32_t *width, int32_t *height, uint8_t *pixels);
const char *bmp_failure_reason();

// load_bmp for a buffer of capacity bytes: a picture of width * height * 4
// bytes more than that is refused before any pixel is written.
int load_bmp_into(const char *path, int32_t *width, int32_t *height, uint8_t *pixels, size_t capacity);

// The next 2 or 4 bytes of an open file as an unsigned little-endian value.
// They do not report a short read: bytes past the end of the file count as 0.
uint16_t read_u16(FILE *file);
uint32_t read_u32(FILE *file);
