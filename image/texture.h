// texture.h -- the six textures under fixed names, their pixel conversions and upload
//
// load_texture_set() reads, in order, "textures/tex6.bmp" (name 1),
// "textures/tex5.bmp" (2), "textures/tex7.bmp" (3) as luminance and
// "textures/cube_512_1.bmp" .. "_3.bmp" (4..6) as RGB, converting through
// image_buffer and work_buffer (app/startup.h). A file that fails shows the
// "Error" box with its path, posts the quit request and stops the set; start-up
// carries on. Files larger than 512x512 do not fit the buffers and are refused
// the same way.
#pragma once

#include <cstdint>

enum {
    TEXTURE_TEX6 = 1, TEXTURE_TEX5 = 2, TEXTURE_TEX7 = 3,
    TEXTURE_CUBE_1 = 4, TEXTURE_CUBE_2 = 5, TEXTURE_CUBE_3 = 6,
};

void load_texture_set();
// name: texture name; size: side in pixels; mipmaps: 0 or 1; format: a GL
// client pixel format; pixels: GL_UNSIGNED_BYTE data, first row on top.
void upload_texture(unsigned name, int size, uint8_t mipmaps, unsigned format, const uint8_t *pixels);

void strip_alpha(const uint8_t *src, uint8_t *dst, int size);     // 4 bytes/pixel -> 3
void swap_red_blue(const uint8_t *src, uint8_t *dst, int size);   // 3 -> 3; src may be dst
void rgb_to_grey(const uint8_t *src, uint8_t *dst, int size);     // 3 -> 1: 0.3 b0 + 0.5 b1 + 0.2 b2, truncated
