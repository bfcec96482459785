// texture.cpp -- the texture set: loading through the scratch buffers, pixel conversions, upload
#include "image/texture.h"

#include <cstdio>

#include "core/gl.h"
#include "core/platform.h"
#include "image/bmp.h"

#include <cstdlib>

uint8_t *image_buffer = nullptr;
uint8_t *work_buffer = nullptr;

void alloc_scratch_buffers()
{
    image_buffer = static_cast<uint8_t *>(malloc(SCRATCH_BUFFER_SIZE));
    work_buffer = static_cast<uint8_t *>(malloc(SCRATCH_BUFFER_SIZE));
}

void free_scratch_buffers()
{
    if (image_buffer != nullptr)
        free(image_buffer);
    if (work_buffer != nullptr)
        free(work_buffer);
    image_buffer = nullptr;
    work_buffer = nullptr;
}

void strip_alpha(const uint8_t *src, uint8_t *dst, int size)
{
    const size_t count = static_cast<size_t>(size) * static_cast<size_t>(size);
    for (size_t k = 0; k < count; k++) {
        dst[3 * k + 0] = src[4 * k + 0];
        dst[3 * k + 1] = src[4 * k + 1];
        dst[3 * k + 2] = src[4 * k + 2];
    }
}

void swap_red_blue(const uint8_t *src, uint8_t *dst, int size)
{
    const size_t count = static_cast<size_t>(size) * static_cast<size_t>(size);
    for (size_t k = 0; k < count; k++) {
        uint8_t b0 = src[3 * k + 0], b1 = src[3 * k + 1], b2 = src[3 * k + 2];
        dst[3 * k + 0] = b2;
        dst[3 * k + 1] = b1;
        dst[3 * k + 2] = b0;
    }
}

void rgb_to_grey(const uint8_t *src, uint8_t *dst, int size)
{
    // Single-precision weights widened to double, summed in this order and
    // truncated: (10, 0, 0) gives 3 where double weights would give 2.
    const double w0 = 0.3f, w1 = 0.5, w2 = 0.2f;
    const size_t count = static_cast<size_t>(size) * static_cast<size_t>(size);
    for (size_t k = 0; k < count; k++) {
        double grey = w0 * src[3 * k + 0] + w1 * src[3 * k + 1] + w2 * src[3 * k + 2];
        dst[k] = static_cast<uint8_t>(grey);
    }
}

static GLint internal_format(unsigned format)
{
    switch (format) {
    case GL_ALPHA:           return GL_ALPHA8;
    case GL_RGB:             return GL_RGB8;
    case GL_RGBA:            return GL_RGBA8;
    case GL_LUMINANCE:       return GL_LUMINANCE8;
    case GL_LUMINANCE_ALPHA: return GL_LUMINANCE8_ALPHA8;
    case GL_INTENSITY:       return GL_INTENSITY8;
    default:                 return 1;
    }
}

// GL accepts GL_INTENSITY only as an internal format: handed over as the
// pixels' format it is refused and nothing is uploaded. Its pixels are one
// byte each, exactly like GL_LUMINANCE's, so they are handed over as that.
static GLenum client_format(unsigned format)
{
    return format == GL_INTENSITY ? GL_LUMINANCE : format;
}

static GLint mipmap_components(unsigned format)
{
    switch (format) {
    case GL_RGB:             return 3;
    case GL_RGBA:            return 4;
    case GL_LUMINANCE_ALPHA: return 2;
    default:                 return 1;
    }
}

void upload_texture(unsigned name, int size, uint8_t mipmaps, unsigned format, const uint8_t *pixels)
{
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps == 0) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, internal_format(format), size, size, 0, client_format(format),
                     GL_UNSIGNED_BYTE, pixels);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        gluBuild2DMipmaps(GL_TEXTURE_2D, mipmap_components(format), size, size, client_format(format),
                          GL_UNSIGNED_BYTE, pixels);
    }
}

void load_texture_set()
{
    // Without both buffers no picture fits: every file is then refused.
    const size_t capacity = image_buffer != nullptr && work_buffer != nullptr ? SCRATCH_BUFFER_SIZE : 0;

    for (const TextureFile &file : TEXTURE_FILES) {
        int32_t width = 0, height = 0;
        int loaded = load_bmp_into(file.path, &width, &height, image_buffer, capacity);
        if (!loaded || width > TEXTURE_MAX_SIDE) {
            // The reason first, so it is on standard error while the box waits.
            if (!loaded)
                fprintf(stderr, "Demo DOve: %s cannot be used: %s\n", file.path, bmp_failure_reason());
            else
                fprintf(stderr, "Demo DOve: %s cannot be used: the size is %dx%d; at most %dx%d fits\n", file.path,
                        width, height, TEXTURE_MAX_SIDE, TEXTURE_MAX_SIDE);
            show_message_box(file.path, "Error", MESSAGE_ICON_ERROR);
            post_quit_message(1);
            return;
        }
        strip_alpha(image_buffer, work_buffer, width);
        swap_red_blue(work_buffer, image_buffer, width);
        if (file.grey) {
            rgb_to_grey(image_buffer, work_buffer, width);
            upload_texture(file.name, width, 0, GL_LUMINANCE, work_buffer);
        } else {
            upload_texture(file.name, width, 0, GL_RGB, image_buffer);
        }
    }
}
