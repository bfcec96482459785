// image_io.cpp -- back-buffer read-back, row flipping, PNG files and the drawn-pixel share
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/gl.h"
#include "tools/capture/capture.h"

// lstat does not follow a symbolic link, and only a regular file is unlinked. An output such as
// /dev/null or a link to it is left alone.
void remove_incomplete(const std::string &path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        unlink(path.c_str());
}

void flip_rows(const uint8_t *bottom_up, int width, int height, Image *image)
{
    // Bytes per row. A width of 1024 gives 3072 bytes.
    size_t row = static_cast<size_t>(width) * 3;
    image->width = width;
    image->height = height;
    image->rgb.resize(row * height);
    // Output row y takes input row height − 1 − y. At a height of 768, the top row comes from row
    // 767.
    for (int y = 0; y < height; y++)
        memcpy(&image->rgb[row * y], bottom_up + row * (height - 1 - y), row);
}

void read_frame(Image *image)
{
    // The buffer is kept between calls, so after the first frame the resize does nothing and no
    // memory is reallocated per frame.
    static std::vector<uint8_t> bottom_up;
    int width = picture_size.width, height = picture_size.height;
    bottom_up.resize(static_cast<size_t>(width) * height * 3);   // once: the picture keeps its size
    // The frame must be fully drawn before its pixels are read back.
    glFinish();
    // The show draws into its picture framebuffer; a bare window (the fire
    // study's) draws into its back buffer.
    GLint framebuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &framebuffer);
    // A non-zero read binding is the show's picture framebuffer, whose colour sits in attachment
    // 0. Zero is the default framebuffer, read from its back buffer.
    glReadBuffer(framebuffer != 0 ? GL_COLOR_ATTACHMENT0 : GL_BACK);
    // With an alignment of 1, rows are packed at exactly width × 3 bytes. This matches the
    // buffer's size and the stride flip_rows uses.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottom_up.data());
    flip_rows(bottom_up.data(), width, height, image);
}

double drawn_share(const Image &image, const float clear[3])
{
    uint8_t c[3];
    // The float clear colour is clamped to 0..1 and rounded to the 8-bit value the framebuffer
    // holds. For example, 0.5 × 255 = 127.5 rounds to 128 in the default rounding mode.
    for (int i = 0; i < 3; i++)
        c[i] = static_cast<uint8_t>(lrintf(fminf(fmaxf(clear[i], 0.0f), 1.0f) * 255.0f));
    size_t pixels = static_cast<size_t>(image.width) * image.height;
    // An empty image reports 0 instead of dividing by zero.
    if (pixels == 0)
        return 0.0;
    size_t differ = 0;
    const uint8_t *p = image.rgb.data();
    for (size_t i = 0; i < pixels; i++, p += 3)
        differ += (p[0] != c[0] || p[1] != c[1] || p[2] != c[2]);
    return static_cast<double>(differ) / static_cast<double>(pixels);
}

bool png_write(const std::string &path, const Image &image, int level, std::string *error)
{
    FILE *file = fopen(path.c_str(), "wb");
    if (file == nullptr) {
        *error = "cannot write " + path + ": " + strerror(errno);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // Either allocation can fail. Destroying with whatever was made releases it before giving up.
    if (png == nullptr || info == nullptr) {
        png_destroy_write_struct(&png, &info);
        fclose(file);
        *error = "cannot write " + path + ": libpng could not start";
        return false;
    }
    // libpng jumps back here on an error in any later call on png. The partly written file is then
    // closed and removed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(file);
        remove_incomplete(path);
        *error = "cannot write " + path + ": libpng failed (disk full?)";
        return false;
    }
    png_init_io(png, file);
    // The level comes from the caller. make_icon passes 9.
    png_set_compression_level(png, level);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    size_t row = static_cast<size_t>(image.width) * 3;
    for (int y = 0; y < image.height; y++)
        png_write_row(png, const_cast<png_bytep>(&image.rgb[row * y]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // As in the CSV writer, the flush errno is kept before fclose can change it.
    bool flushed = fflush(file) == 0 && !ferror(file);
    int flush_errno = errno;
    bool closed = fclose(file) == 0;
    if (!flushed || !closed) {
        *error = "cannot write " + path + ": " + strerror(flushed ? errno : flush_errno);
        remove_incomplete(path);
        return false;
    }
    return true;
}

bool png_read(const std::string &path, Image *image, std::string *error)
{
    png_image header = {};
    // The simplified read API requires the version to be set before the header is read.
    header.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&header, path.c_str())) {
        *error = "cannot read " + path + ": " + header.message;
        return false;
    }
    // Asking for PNG_FORMAT_RGB has libpng convert whatever the file holds into 3 bytes per pixel,
    // the layout Image uses.
    header.format = PNG_FORMAT_RGB;
    image->width = static_cast<int>(header.width);
    image->height = static_cast<int>(header.height);
    // The size is computed after the format is set, so it is for RGB rows packed with no padding.
    image->rgb.resize(PNG_IMAGE_SIZE(header));
    // A row stride of 0 means rows are packed at their minimum width, matching the size just
    // allocated.
    if (!png_image_finish_read(&header, nullptr, image->rgb.data(), 0, nullptr)) {
        *error = "cannot read " + path + ": " + header.message;
        png_image_free(&header);
        return false;
    }
    return true;
}
