// bmp.h -- the reader of uncompressed Windows bitmaps
//
// load_bmp(path, &width, &height, pixels) decodes a square BMP whose side is a
// power of two from 16 to 1024, at 1, 4, 8 or 24 bits per pixel, into the
// caller's buffer as top-down rows of blue, green, red, 0 (width * height * 4
// bytes; the reader does not know the buffer's size). Returns 1 on success, 0
// on any failure, with no message: the caller reports. width and height are
// written as soon as the header is read, so after a failure they may hold the
// rejected values.
#pragma once

#include <cstdint>
#include <cstdio>

int load_bmp(const char *path, int32_t *width, int32_t *height, uint8_t *pixels);

// The next 2 or 4 bytes of an open file as an unsigned little-endian value.
uint16_t read_u16(FILE *file);
uint32_t read_u32(FILE *file);
