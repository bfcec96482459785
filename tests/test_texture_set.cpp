// test_texture_set.cpp -- the texture set: conversions, upload formats, textures read back, failed files
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "core/gl.h"
#include "core/platform.h"
#include "bmp_fixture.h"
#include "image/texture.h"
#include "support/gl_env.h"
#include "support/test_files.h"

namespace {

const char *const set_files[TEXTURE_SET_SIZE] = {
    "tex6.bmp", "tex5.bmp", "tex7.bmp", "cube_512_1.bmp", "cube_512_2.bmp", "cube_512_3.bmp",
};

// An 'F' in a 16x16 picture: flipped rows or mirrored columns change it.
bool f_shape(int x, int y)
{
    // The shape has three bars: a vertical one (x 2..4, y 2..13), a top one (y 2..4, x 2..12) and
    // a middle one (y 7..8, x 2..9). It is lopsided both ways: (3,12) lies in the stroke but its
    // column mirror (12,12) does not, and (12,3) lies in it but its row flip (12,12) does not.
    return (x >= 2 && x <= 4 && y >= 2 && y <= 13) || (y >= 2 && y <= 4 && x >= 2 && x <= 12) ||
           (y >= 7 && y <= 8 && x >= 2 && x <= 9);
}

// The stroke is stored as blue 0x10, green 0x20, red 0x30; the ground as
// blue 0xC0, green 0xB0, red 0xA0.
std::vector<uint8_t> f_picture()
{
    // bmp_bytes turns the fixture into a whole file image, which write_set writes as it is.
    return bmp_bytes(bmp_24(16, [](int x, int y) { return f_shape(x, y) ? 0x302010u : 0xA0B0C0u; }));
}

class TextureSet : public ::testing::Test {
protected:
    // Deleting names 1 to 6 lets the glIsTexture checks see only what this test loaded. Flushing
    // quit events and keeping the message box count make both counts start from the present state.
    // The scratch buffers are allocated again when an earlier test freed them. The failure test
    // calls this again once per case.
    void SetUp() override
    {
        gl_context_open();
        if (image_buffer == nullptr)
            alloc_scratch_buffers();
        const GLuint names[TEXTURE_SET_SIZE] = {1, 2, 3, 4, 5, 6};
        glDeleteTextures(TEXTURE_SET_SIZE, names);
        SDL_FlushEvent(quit_event_type());
        boxes_before = last_message_box.count;
    }

    // Writes textures/<file> under dir for every file of the set, with the
    // 'F' picture unless bytes names the file; a file mapped to an empty
    // vector is left out.
    void write_set(const TempDir &dir, const std::map<std::string, std::vector<uint8_t>> &bytes = {})
    {
        // mkdir fails if textures already exists, so write_set can be called only once for each
        // TempDir.
        ASSERT_EQ(mkdir(dir.file("textures").c_str(), 0755), 0);
        for (const char *file : set_files) {
            // A file found in bytes gets those bytes, or is not written at all when they are
            // empty; this is how the failure cases make a file missing.
            auto it = bytes.find(file);
            if (it == bytes.end())
                write_file(dir.file("textures/") + file, f_picture());
            else if (!it->second.empty())
                write_file(dir.file("textures/") + file, it->second);
        }
    }

    // Pumps SDL, then takes out up to 8 pending quit events, checks that each carries code 1 and
    // returns how many there were. Taking them out lets the next case start with none.
    int quit_requests()
    {
        SDL_Event events[8];
        SDL_PumpEvents();
        int count = SDL_PeepEvents(events, 8, SDL_GETEVENT, quit_event_type(), quit_event_type());
        for (int k = 0; k < count; k++)
            EXPECT_EQ(events[k].user.code, 1) << "the quit request carries exit code 1: start-up failed";
        return count;
    }

    // The message box count seen at SetUp, used as the baseline for counting boxes shown by one
    // load.
    int boxes_before = 0;
};

// Binds name to GL_TEXTURE_2D, which stays bound afterwards. A level that was never specified
// reports width 0, which the tests use to show that only one level exists.
GLint level_parameter(GLuint name, int level, GLenum what)
{
    GLint value = -1;
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, what, &value);
    return value;
}

GLint texture_parameter(GLuint name, GLenum what)
{
    GLint value = -1;
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexParameteriv(GL_TEXTURE_2D, what, &value);
    return value;
}

// The caller's count must cover the whole of level 0 in the given format, such as 16*16*3 for a
// 16-texel RGB texture, or glGetTexImage writes past the vector. Pack alignment 1 keeps rows
// without padding; it stays set afterwards.
std::vector<uint8_t> texels(GLuint name, GLenum format, int count)
{
    std::vector<uint8_t> out(static_cast<size_t>(count), 0);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, out.data());
    return out;
}

} // namespace

TEST(PixelConversion, GreyLevelsUseSinglePrecisionWeightsAndTruncate)
{
    // Each expected value is the weighted sum truncated: 0.3f*255 = 76.5 gives 76, 0.5*255 = 127.5
    // gives 127, and 0.3f*10 + 0.5*20 + 0.2f*30 is just above 19, giving 19.
    struct Case { uint8_t r, g, b, grey; } cases[] = {
        {255, 255, 255, 255}, {255, 0, 0, 76}, {0, 255, 0, 127}, {0, 0, 255, 51},
        {10, 20, 30, 19},
        {10, 0, 0, 3},   // 0.3f * 10 is just above 3; a double 0.3 would truncate to 2
        {0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        // 16 pixels: the case first, the rest white, so a wrong stride shows.
        std::vector<uint8_t> rgb(4 * 4 * 3, 255);
        rgb[0] = c.r;
        rgb[1] = c.g;
        rgb[2] = c.b;
        // A 4-pixel side gives 16 grey bytes. The 17th byte keeps 0xCD only if rgb_to_grey writes
        // no further, and grey[15] stays 255 only if it steps 3 bytes per source pixel.
        std::vector<uint8_t> grey(17, 0xCD);
        rgb_to_grey(rgb.data(), grey.data(), 4);
        EXPECT_EQ(grey[0], c.grey) << int(c.r) << "," << int(c.g) << "," << int(c.b);
        EXPECT_EQ(grey[15], 255);
        EXPECT_EQ(grey[16], 0xCD);
    }
}

TEST(PixelConversion, StripAlphaThenSwapInPlace)
{
    std::vector<uint8_t> four(16 * 16 * 4);
    // k*7+1 (mod 256) gives every byte of a pixel a different value, so a channel copied from the
    // wrong place shows.
    for (size_t k = 0; k < four.size(); k++)
        four[k] = static_cast<uint8_t>(k * 7 + 1);
    std::vector<uint8_t> three(16 * 16 * 3 + 1, 0xCD);
    strip_alpha(four.data(), three.data(), 16);
    for (size_t p = 0; p < 256; p++)
        for (size_t c = 0; c < 3; c++)
            ASSERT_EQ(three[3 * p + c], four[4 * p + c]) << "pixel " << p;
    EXPECT_EQ(three[16 * 16 * 3], 0xCD);

    // The source and the destination are the same buffer: the swap must work in place, leaving
    // green where it is and exchanging bytes 0 and 2 of each pixel.
    swap_red_blue(three.data(), three.data(), 16);
    for (size_t p = 0; p < 256; p++) {
        ASSERT_EQ(three[3 * p + 0], four[4 * p + 2]) << "pixel " << p;
        ASSERT_EQ(three[3 * p + 1], four[4 * p + 1]) << "pixel " << p;
        ASSERT_EQ(three[3 * p + 2], four[4 * p + 0]) << "pixel " << p;
    }
}

TEST_F(TextureSet, UploadChoosesTheInternalFormatByPixelFormat)
{
    // Each pixel format must give its sized internal format; for instance GL_LUMINANCE_ALPHA must
    // come back as GL_LUMINANCE8_ALPHA8.
    struct Case { GLenum format; int bytes; GLint internal; } cases[] = {
        {GL_ALPHA, 1, GL_ALPHA8}, {GL_RGB, 3, GL_RGB8}, {GL_RGBA, 4, GL_RGBA8},
        {GL_LUMINANCE, 1, GL_LUMINANCE8}, {GL_LUMINANCE_ALPHA, 2, GL_LUMINANCE8_ALPHA8},
        {GL_INTENSITY, 1, GL_INTENSITY8},
    };
    // Sized for the widest format, 4 bytes a pixel, so every case reads within the buffer.
    std::vector<uint8_t> pixels(16 * 16 * 4, 0x80);
    const GLuint six = 6;
    for (const Case &c : cases) {
        glDeleteTextures(1, &six);   // no format left over from the case before
        // A mipmap argument of 0 gives one level with GL_LINEAR filters both ways and GL_REPEAT
        // wrapping, as the checks below require.
        upload_texture(6, 16, 0, c.format, pixels.data());
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << std::hex << c.format;
        EXPECT_EQ(level_parameter(6, 0, GL_TEXTURE_INTERNAL_FORMAT), c.internal) << std::hex << c.format;
        EXPECT_EQ(level_parameter(6, 0, GL_TEXTURE_WIDTH), 16);
        EXPECT_EQ(level_parameter(6, 0, GL_TEXTURE_HEIGHT), 16);
        EXPECT_EQ(level_parameter(6, 1, GL_TEXTURE_WIDTH), 0) << "a single level";
        EXPECT_EQ(texture_parameter(6, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
        EXPECT_EQ(texture_parameter(6, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
        EXPECT_EQ(texture_parameter(6, GL_TEXTURE_WRAP_S), GL_REPEAT);
    }
    // The intensity texture holds the bytes it was given.
    EXPECT_EQ(texels(6, GL_LUMINANCE, 16 * 16)[0], 0x80);
}

TEST_F(TextureSet, MipmappedIntensityIsUploaded)
{
    std::vector<uint8_t> pixels(16 * 16, 0x40);
    // 16 halves to 8, 4, 2 and 1, so level 4 is the last one and must be 1 texel wide.
    upload_texture(6, 16, 1, GL_INTENSITY, pixels.data());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(level_parameter(6, 4, GL_TEXTURE_WIDTH), 1);
    EXPECT_EQ(texels(6, GL_LUMINANCE, 16 * 16)[0], 0x40);
}

TEST_F(TextureSet, UploadWithMipmapsBuildsTheWholeChain)
{
    // Left half white, right half black: every smaller level averages to grey.
    std::vector<uint8_t> pixels(16 * 16 * 3);
    // Columns 0 to 7 are white and 8 to 15 black, so every pixel of each smaller level averages
    // 255 and 0.
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++)
            for (int c = 0; c < 3; c++)
                pixels[static_cast<size_t>((y * 16 + x) * 3 + c)] = x < 8 ? 255 : 0;
    upload_texture(5, 16, 1, GL_RGB, pixels.data());
    // With mipmaps, the min filter becomes GL_LINEAR_MIPMAP_LINEAR while the mag filter stays
    // GL_LINEAR.
    EXPECT_EQ(texture_parameter(5, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(texture_parameter(5, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(level_parameter(5, 4, GL_TEXTURE_WIDTH), 1);
    // Level 4 must still hold colour channels, not only the base level.
    EXPECT_EQ(level_parameter(5, 4, GL_TEXTURE_RED_SIZE) > 0 && level_parameter(5, 4, GL_TEXTURE_BLUE_SIZE) > 0, true);
    uint8_t last[3] = {0, 0, 0};
    glBindTexture(GL_TEXTURE_2D, 5);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 4, GL_RGB, GL_UNSIGNED_BYTE, last);
    // The 1x1 level averages the white and black halves: (255 + 0) / 2 = 127.5, checked within 2
    // of 128.
    EXPECT_NEAR(last[0], 128, 2);
}

// The generated files beside the show: three luminance and three colour
// textures, the cube pictures filling the scratch buffer exactly.
TEST_F(TextureSet, LoadsTheGeneratedSet)
{
    // The files are read from the current directory as it stands, with no directory written by the
    // test. No box may appear and no quit may be requested.
    load_texture_set();
    EXPECT_EQ(last_message_box.count, boxes_before) << last_message_box.text;
    EXPECT_EQ(quit_requests(), 0);
    for (GLuint name = 1; name <= 6; name++) {
        ASSERT_TRUE(glIsTexture(name)) << name;
        // Names 1 to 3 come from the first three files and are grey; names 4 to 6 are the cube
        // pictures in RGB, each with a single level.
        EXPECT_EQ(level_parameter(name, 0, GL_TEXTURE_INTERNAL_FORMAT), name <= 3 ? GL_LUMINANCE8 : GL_RGB8) << name;
        EXPECT_EQ(level_parameter(name, 1, GL_TEXTURE_WIDTH), 0) << name;
        EXPECT_EQ(texture_parameter(name, GL_TEXTURE_MIN_FILTER), GL_LINEAR) << name;
        EXPECT_EQ(texture_parameter(name, GL_TEXTURE_MAG_FILTER), GL_LINEAR) << name;
    }
    for (GLuint name = 4; name <= 6; name++)
        EXPECT_EQ(level_parameter(name, 0, GL_TEXTURE_WIDTH), TEXTURE_MAX_SIDE) << name;
}

// Colour textures come out as red, green, blue; grey ones as 0.3 R + 0.5 G +
// 0.2 B; both with the picture's top row first.
TEST_F(TextureSet, ReadBackGivesRgbOrderAndTopRowFirst)
{
    TempDir dir;
    write_set(dir);
    // Changing into dir makes the relative textures/ paths resolve to the files just written.
    ScopedChdir here(dir.path);
    load_texture_set();
    ASSERT_EQ(last_message_box.count, boxes_before) << last_message_box.text;

    // Both textures are read back at the F picture's 16x16 size, one in colour and one in grey.
    std::vector<uint8_t> rgb = texels(TEXTURE_FLASH_PATTERN_1, GL_RGB, 16 * 16 * 3);
    std::vector<uint8_t> grey = texels(TEXTURE_TITLE_SKY, GL_LUMINANCE, 16 * 16);
    // Stroke: red 0x30, green 0x20, blue 0x10 -> 0.3f*48 + 0.5*32 + 0.2f*16 = 33.6.
    // Ground: red 0xA0, green 0xB0, blue 0xC0 -> 48.0 + 88 + 38.4 = 174.4.
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++) {
            const uint8_t *p = &rgb[static_cast<size_t>((y * 16 + x) * 3)];
            const bool in = f_shape(x, y);
            ASSERT_EQ(p[0], in ? 0x30 : 0xA0) << x << "," << y;
            ASSERT_EQ(p[1], in ? 0x20 : 0xB0) << x << "," << y;
            ASSERT_EQ(p[2], in ? 0x10 : 0xC0) << x << "," << y;
            // Grey values are truncated: 33.6 gives 33 and 174.4 gives 174.
            ASSERT_EQ(grey[static_cast<size_t>(y * 16 + x)], in ? 33 : 174) << x << "," << y;
        }
}

TEST_F(TextureSet, AFailedFileStopsTheSetWithABoxAndAQuitRequest)
{
    std::vector<uint8_t> not_bm = f_picture();
    // The first byte no longer matches the 'B' of the BMP "BM" signature, so the file is refused
    // before its pixels are read.
    not_bm[0] = 'P';
    // A 1024-texel side that the reader accepts, but that the scratch buffers cannot hold.
    BmpFixture too_large = bmp_24(1024, [](int, int) { return 0u; });
    BmpFixture deep = bmp_24(16, [](int, int) { return 0u; });
    // The header claims 32 bits per pixel, and the rows are resized to 4 bytes per pixel to match;
    // a set file of that depth is refused.
    deep.bit_count = 32;
    deep.rows.assign(16 * 16 * 4, 0);
    struct Case {
        const char *file;
        std::vector<uint8_t> bytes;   // empty: the file is missing
        const char *text;
        // Loading stops at the failing file. For tex7.bmp, the third file, names 1 and 2 exist and
        // names 3 to 6 do not.
        GLuint uploaded;              // names 1 .. uploaded exist, the rest not
    } cases[] = {
        {"tex5.bmp", {}, "textures/tex5.bmp", 1},
        {"tex6.bmp", bmp_bytes(deep), "textures/tex6.bmp", 0},
        {"tex7.bmp", bmp_bytes(too_large), "textures/tex7.bmp", 2},   // fits the reader, not the buffers
        {"cube_512_3.bmp", not_bm, "textures/cube_512_3.bmp", 5},
    };
    // Each case runs SetUp again to delete the textures and take new baselines, and uses a new
    // TempDir because write_set creates the textures directory.
    for (const Case &c : cases) {
        SetUp();
        TempDir dir;
        write_set(dir, {{c.file, c.bytes}});
        ScopedChdir here(dir.path);
        load_texture_set();
        // A failure shows exactly one error box, whose text is the failing file's relative path,
        // and posts exactly one quit request.
        EXPECT_EQ(last_message_box.count, boxes_before + 1) << c.file;
        EXPECT_STREQ(last_message_box.text, c.text);
        EXPECT_STREQ(last_message_box.caption, "Error");
        EXPECT_EQ(last_message_box.icon, MESSAGE_ICON_ERROR);
        EXPECT_EQ(quit_requests(), 1) << c.file;
        for (GLuint name = 1; name <= 6; name++)
            EXPECT_EQ(glIsTexture(name) == GL_TRUE, name <= c.uploaded) << c.file << ": texture " << name;
    }
}

TEST_F(TextureSet, WithoutScratchBuffersEveryFileIsRefused)
{
    TempDir dir;
    write_set(dir);
    ScopedChdir here(dir.path);
    // With no scratch buffers the very first file, tex6.bmp, is refused. The buffers are allocated
    // again right after, before the checks, so later tests find them.
    free_scratch_buffers();
    load_texture_set();
    alloc_scratch_buffers();
    EXPECT_STREQ(last_message_box.text, "textures/tex6.bmp");
    EXPECT_EQ(quit_requests(), 1);
    EXPECT_FALSE(glIsTexture(1));
}
