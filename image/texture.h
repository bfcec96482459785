// texture.h -- the six textures under fixed names, their pixel conversions and upload
//
// load_texture_set() reads, in order, "textures/tex6.bmp" (name 1),
// "textures/tex5.bmp" (2), "textures/tex7.bmp" (3) as luminance and
// "textures/cube_512_1.bmp" .. "_3.bmp" (4..6) as RGB, converting through
// image_buffer and work_buffer (below). It needs a current GL context
// and the scratch buffers. A file that fails puts its path and the reader's
// reason on standard error, shows the "Error" box (no owner, the file's path
// as its text, the error icon, one OK button), posts the quit request with
// code 1 (the show's exit status) and stops the set: the files after it are
// not read, the textures
// before it stay, and start-up carries on. Files larger than 512x512 do not
// fit the buffers and are refused the same way, before a pixel is decoded.
//
// Texture coordinate t = 0 is the top row of the picture: the first row handed
// to GL is the first row load_bmp delivers. Wrap modes stay at GL's defaults;
// the render states set them when they bind.
#pragma once

#include <cstdint>

// The texture names of the set, by what each is for.
enum {
    TEXTURE_TITLE_SKY       = 1,   // sphere map of the intro's title words (a sunset)
    TEXTURE_CHROME_SKY      = 2,   // sphere map of the lattice and the car (sky, shore, floor)
    TEXTURE_FLASH_BURST     = 3,   // the intro's flash: a white-hot burst
    TEXTURE_FLASH_PATTERN_1 = 4,   // the three pictures multiplied over the burst, flash n
    TEXTURE_FLASH_PATTERN_2 = 5,   //   taking pattern n % 3 + 1
    TEXTURE_FLASH_PATTERN_3 = 6,
};

enum { TEXTURE_SET_SIZE = 6, TEXTURE_MAX_SIDE = 512 };   // count; pixels

// The files of the set in loading order, paths relative to the run folder.
// The texture generator writes exactly these files, TEXTURE_MAX_SIDE square.
struct TextureFile {
    const char *path;
    unsigned name;
    bool grey;   // luminance texture; otherwise RGB
};
inline constexpr TextureFile TEXTURE_FILES[TEXTURE_SET_SIZE] = {
    {"textures/tex6.bmp",       TEXTURE_TITLE_SKY,       true},
    {"textures/tex5.bmp",       TEXTURE_CHROME_SKY,      true},
    {"textures/tex7.bmp",       TEXTURE_FLASH_BURST,     true},
    {"textures/cube_512_1.bmp", TEXTURE_FLASH_PATTERN_1, false},
    {"textures/cube_512_2.bmp", TEXTURE_FLASH_PATTERN_2, false},
    {"textures/cube_512_3.bmp", TEXTURE_FLASH_PATTERN_3, false},
};

// The two scratch buffers the set is converted through, each big enough for
// one TEXTURE_MAX_SIDE square of 4-byte pixels. Start-up allocates them first
// of all; shutdown frees them (freeing twice, or without allocating, is safe).
// Both are null outside that span.
enum { SCRATCH_BUFFER_SIZE = TEXTURE_MAX_SIDE * TEXTURE_MAX_SIDE * 4 };   // bytes
extern uint8_t *image_buffer;
extern uint8_t *work_buffer;
void alloc_scratch_buffers();
void free_scratch_buffers();

void load_texture_set();
// name: texture name; size: side in pixels; mipmaps: 0 or 1; format: a GL
// client pixel format; pixels: GL_UNSIGNED_BYTE data, first row on top.
// Without mipmaps: one level, minification and magnification GL_LINEAR, the
// internal format GL_ALPHA8, GL_RGB8, GL_RGBA8, GL_LUMINANCE8,
// GL_LUMINANCE8_ALPHA8 or GL_INTENSITY8 after format (1 component for any
// other). With mipmaps: GL_LINEAR_MIPMAP_LINEAR and the whole chain built by
// gluBuild2DMipmaps with 3 components for GL_RGB, 4 for GL_RGBA, 2 for
// GL_LUMINANCE_ALPHA and 1 for any other. GL_INTENSITY pixels are handed to GL
// as GL_LUMINANCE (GL refuses GL_INTENSITY as a pixel format; the bytes are
// the same).
void upload_texture(unsigned name, int size, uint8_t mipmaps, unsigned format, const uint8_t *pixels);

void strip_alpha(const uint8_t *src, uint8_t *dst, int size);     // 4 bytes/pixel -> 3
void swap_red_blue(const uint8_t *src, uint8_t *dst, int size);   // 3 -> 3; src may be dst
void rgb_to_grey(const uint8_t *src, uint8_t *dst, int size);     // 3 -> 1: 0.3 b0 + 0.5 b1 + 0.2 b2, truncated
