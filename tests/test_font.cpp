// test_font.cpp -- the font files, face lookup, bitmap and outline glyph lists, and the two text drawers
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include "core/frame.h"
#include "core/gl.h"
#include "support/gl_env.h"
#include "support/gl_feedback.h"
#include "support/test_files.h"
#include "text/font.h"

namespace {

class Fonts : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        gl_context_open();
        ASSERT_EQ(register_font_file("fonts/superhighway.ttf"), 1);
        ASSERT_EQ(register_font_file("fonts/rondel.ttf"), 1);
        build_bitmap_fonts();
        build_outline_fonts();
    }
    void SetUp() override
    {
        glViewport(0, 0, 1024, 768);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1, 1, -1, 1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
    }
};

float modelview_x()
{
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    return m[12];
}

// Advance in em units of a character of a font file, straight from FreeType.
float file_advance_em(const char *path, uint32_t character)
{
    FT_Library lib;
    FT_Init_FreeType(&lib);
    FT_Face face;
    EXPECT_EQ(FT_New_Face(lib, path, 0, &face), 0) << path;
    FT_Load_Char(face, character, FT_LOAD_NO_SCALE);
    float em = static_cast<float>(face->glyph->metrics.horiAdvance) / face->units_per_EM;
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return em;
}

TEST(FontFiles, AreTrueTypeWithTheirFamilyNamesAndLicences)
{
    struct { const char *path, *family, *licence; } cases[] = {
        {"fonts/superhighway.ttf", "superhighway", "fonts/superhighway.LICENSE.txt"},
        {"fonts/rondel.ttf", "rondel", "fonts/rondel.LICENSE.txt"},
    };
    FT_Library lib;
    ASSERT_EQ(FT_Init_FreeType(&lib), 0);
    for (auto &c : cases) {
        SCOPED_TRACE(c.path);
        FT_Face face;
        ASSERT_EQ(FT_New_Face(lib, c.path, 0, &face), 0);
        EXPECT_STREQ(face->family_name, c.family);
        EXPECT_STREQ(face->style_name, "Regular");
        FT_ULong glyf_length = 0;
        EXPECT_EQ(FT_Load_Sfnt_Table(face, TTAG_glyf, 0, nullptr, &glyf_length), 0) << "no TrueType outlines";
        EXPECT_GT(glyf_length, 0u);
        EXPECT_NE(FT_Get_Char_Index(face, 0xC4), 0u) << "no A with diaeresis";
        FT_Done_Face(face);
        std::string licence = read_text(c.licence);
        EXPECT_NE(licence.find("SIL OPEN FONT LICENSE Version 1.1"), std::string::npos);
    }
    FT_Done_FreeType(lib);
}

TEST_F(Fonts, FacesAreFoundAmongRegisteredFilesFirstThenThroughFontconfig)
{
    struct { const char *family; int weight; const char *path_part; } cases[] = {
        {"rondel",       0,   "fonts/rondel.ttf"},
        {"RONDEL",       700, "fonts/rondel.ttf"},   // face names ignore case
        {"superhighway", 0,   "fonts/superhighway.ttf"},
        {"Arial",        700, "LiberationSans-Bold"},
        {"Arial",        0,   "LiberationSans-Regular"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.family);
        FontFaceFile file;
        ASSERT_EQ(find_font_face(c.family, c.weight, &file), 1);
        EXPECT_NE(std::string(file.path).find(c.path_part), std::string::npos) << file.path;
    }
    FontFaceFile substitute;
    ASSERT_EQ(find_font_face("No Such Face Anywhere", 0, &substitute), 1);
    EXPECT_TRUE(file_exists(substitute.path)) << substitute.path;
}

TEST_F(Fonts, RegisteringAFileThatIsNotAFontFails)
{
    TempDir dir;
    write_text(dir.file("notes.ttf"), "this is not a font");
    EXPECT_EQ(register_font_file(dir.file("notes.ttf").c_str()), 0);
    EXPECT_EQ(register_font_file(dir.file("missing.ttf").c_str()), 0);
    FontFaceFile file;
    ASSERT_EQ(find_font_face("rondel", 0, &file), 1);
    EXPECT_STREQ(file.path, "fonts/rondel.ttf");
}

TEST_F(Fonts, EverySetHasItsGlyphsListsAndMetrics)
{
    GLint side = 0, alpha = 0;
    glBindTexture(GL_TEXTURE_2D, GLYPH_CACHE_TEXTURE);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &side);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &alpha);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(side, GLYPH_CACHE_SIDE);
    EXPECT_EQ(alpha, 8);
    for (int set = 0; set < FONT_COUNT; set++) {
        SCOPED_TRACE(font_sets[set].face);
        const BitmapSet &bitmaps = bitmap_sets[set];
        EXPECT_EQ(bitmaps.pixels, font_sets[set].bitmap_pixels);
        for (int code = 33; code < 127; code++) {
            const BitmapGlyph &g = bitmaps.glyphs[code - BITMAP_FIRST_CODE];
            EXPECT_GT(g.width, 0) << "bitmap code " << code;
            EXPECT_GT(g.advance, 0.0f) << "bitmap code " << code;
            EXPECT_LE(g.x + g.width, GLYPH_CACHE_SIDE);
            EXPECT_LE(g.y + g.height, GLYPH_CACHE_SIDE);
        }
        EXPECT_GT(bitmaps.glyphs[0].advance, 0.0f) << "a space";
        // An H stands on the baseline and is about 0.7 em tall.
        const BitmapGlyph &h = bitmaps.glyphs['H' - BITMAP_FIRST_CODE];
        EXPECT_EQ(h.yorig, 0.0f);
        EXPECT_NEAR(h.height, 0.72 * bitmaps.pixels, 2.5);
        for (int i = 0; i < 256; i++)
            EXPECT_TRUE(glIsList(outline_font_base[set] + i)) << "outline code " << i;
        const GlyphMetricsFloat *m = outline_glyph_metrics[set];
        for (int code = 33; code < 127; code++)
            EXPECT_GT(m[code].gmfCellIncX, 0.1f) << "code " << code;
        const GlyphMetricsFloat zero = {};
        EXPECT_EQ(memcmp(&m[255], &zero, sizeof zero), 0);
        // An H stands on the baseline and is about 0.7 em tall, whatever the face.
        EXPECT_NEAR(m['H'].gmfptGlyphOriginY - m['H'].gmfBlackBoxY, 0.0f, 0.03f);
        EXPECT_GT(m['H'].gmfBlackBoxY, 0.6f);
        EXPECT_LT(m['H'].gmfBlackBoxY, 0.85f);
    }
    // Arial comes from a real bold face; the two private faces have no bold
    // file and are thickened by 1/24 em, which widens their advance as well.
    FontFaceFile arial;
    ASSERT_EQ(find_font_face("Arial", 700, &arial), 1);
    EXPECT_NEAR(outline_glyph_metrics[FONT_ARIAL]['A'].gmfCellIncX, file_advance_em(arial.path, 'A'), 1e-5f);
    EXPECT_NEAR(outline_glyph_metrics[FONT_ARIAL]['A'].gmfCellIncX, 0.722f, 0.002f);   // Arial Bold's metric
    EXPECT_NEAR(outline_glyph_metrics[FONT_SUPERHIGHWAY]['A'].gmfCellIncX,
                file_advance_em("fonts/superhighway.ttf", 'A') + 41.0f / 1000.0f, 1e-5f);
    EXPECT_NEAR(outline_glyph_metrics[FONT_RONDEL]['o'].gmfCellIncX,
                file_advance_em("fonts/rondel.ttf", 'o') + 41.0f / 1000.0f, 1e-5f);
}

// Lists that draw a point at their origin and then advance like glyphs do.
struct FakeSet {
    unsigned base;
    GlyphMetricsFloat metrics[256] = {};
    FakeSet()
    {
        base = glGenLists(256);
        const float advances[2] = {0.6f, 0.4f};
        for (int i = 0; i < 2; i++) {
            unsigned char code = static_cast<unsigned char>('a' + i);
            metrics[code].gmfCellIncX = advances[i];
            glNewList(base + code, GL_COMPILE);
            glBegin(GL_POINTS);
            glVertex3f(0.0f, 0.0f, 0.0f);
            glEnd();
            glTranslatef(advances[i], 0.0f, 0.0f);
            glEndList();
        }
    }
    ~FakeSet() { glDeleteLists(base, 256); }
};

TEST_F(Fonts, CentredTextMovesTheOriginBackByHalfItsWidthAndEndsHalfAWidthRight)
{
    FakeSet fake;
    std::vector<float> origins_x;
    Feedback fb = capture_feedback([&] { draw_text_centred(fake.base, fake.metrics, "ab"); });
    ASSERT_FALSE(fb.overflow);
    EXPECT_EQ(fb.points, 2);
    EXPECT_NEAR(modelview_x(), 0.5f, 1e-6f);

    // Window x of the two origins: -0.5 and +0.1 in a -1..1 box 1024 pixels wide.
    glLoadIdentity();
    GLfloat buffer[64];
    glFeedbackBuffer(64, GL_2D, buffer);
    glRenderMode(GL_FEEDBACK);
    draw_text_centred(fake.base, fake.metrics, "ab");
    GLint n = glRenderMode(GL_RENDER);
    ASSERT_EQ(n, 6);
    EXPECT_NEAR(buffer[1], (-0.5f + 1.0f) * 512.0f, 0.01f);
    EXPECT_NEAR(buffer[4], (0.1f + 1.0f) * 512.0f, 0.01f);

    glLoadIdentity();
    draw_text_centred(fake.base, fake.metrics, "");
    EXPECT_EQ(modelview_x(), 0.0f);
    // The list base is restored: a list called by code afterwards is not shifted.
    GLint list_base = -1;
    glGetIntegerv(GL_LIST_BASE, &list_base);
    EXPECT_EQ(list_base, 0);
}

// Highest window y reached by a piece of outline text, and how many polygons it drew.
struct Extent { float top; size_t polygons; };
Extent outline_extent(const char *text)
{
    glLoadIdentity();
    glScalef(0.5f, 0.5f, 0.5f);
    Feedback fb = capture_feedback([&] {
        draw_text_centred(outline_font_base[FONT_ARIAL], outline_glyph_metrics[FONT_ARIAL], text);
    });
    EXPECT_FALSE(fb.overflow);
    Extent e = {-1e9f, fb.polygons.size()};
    for (auto &p : fb.polygons)
        for (auto &v : p)
            e.top = std::fmax(e.top, v.y);
    return e;
}

TEST_F(Fonts, CodeC4DrawsGlyph196AndTakesItsWidth)
{
    const GlyphMetricsFloat *m = outline_glyph_metrics[FONT_ARIAL];
    glLoadIdentity();
    draw_text_centred(outline_font_base[FONT_ARIAL], m, "\xC4");
    EXPECT_NEAR(modelview_x(), m[196].gmfCellIncX / 2.0f, 1e-6f);
    EXPECT_NEAR(m[196].gmfCellIncX, m['A'].gmfCellIncX, 1e-6f);   // the same letter with its dots

    Extent plain = outline_extent("A"), dotted = outline_extent("\xC4");
    EXPECT_GT(plain.polygons, 0u);
    EXPECT_GT(dotted.polygons, plain.polygons);
    EXPECT_GT(dotted.top, plain.top + 10.0f) << "the diaeresis stands above the A";
    // A byte of the upper half is not sign-extended into another list.
    EXPECT_GT(m[0xE9].gmfCellIncX, 0.3f);   // e acute
}

TEST_F(Fonts, Code255DrawsNothingAndDoesNotMove)
{
    for (int set = 0; set < FONT_COUNT; set++) {
        glLoadIdentity();
        Feedback fb = capture_feedback([&] {
            draw_text_centred(outline_font_base[set], outline_glyph_metrics[set], "\xFF\xFF");
        });
        EXPECT_TRUE(fb.polygons.empty());
        EXPECT_EQ(modelview_x(), 0.0f);
    }
}

TEST_F(Fonts, CodesSharingAGlyphDrawAndMoveExactlyAlike)
{
    // Control codes and undefined code points all show the face's
    // missing-glyph shape; their lists must draw what the first such list
    // draws, vertex for vertex, and advance by the same amount.
    auto draw = [](int set, uint8_t code, float *moved) {
        glLoadIdentity();
        Feedback fb = capture_feedback([&] { glCallList(outline_font_base[set] + code); });
        *moved = modelview_x();
        return fb;
    };
    const uint8_t shared[] = {2, 31, 0x81, 0x9D};   // each shows what code 1 shows
    for (int set = 0; set < FONT_COUNT; set++) {
        SCOPED_TRACE(set);
        float first_moved = 0.0f;
        Feedback first = draw(set, 1, &first_moved);
        EXPECT_GT(first_moved, 0.0f) << "the missing-glyph shape has an advance";
        for (uint8_t code : shared) {
            SCOPED_TRACE(code);
            float moved = 0.0f;
            Feedback fb = draw(set, code, &moved);
            EXPECT_EQ(moved, first_moved);
            ASSERT_EQ(fb.polygons.size(), first.polygons.size());
            for (size_t p = 0; p < fb.polygons.size(); p++) {
                ASSERT_EQ(fb.polygons[p].size(), first.polygons[p].size());
                for (size_t v = 0; v < fb.polygons[p].size(); v++) {
                    EXPECT_EQ(fb.polygons[p][v].x, first.polygons[p][v].x);
                    EXPECT_EQ(fb.polygons[p][v].y, first.polygons[p][v].y);
                    EXPECT_EQ(fb.polygons[p][v].z, first.polygons[p][v].z);
                }
            }
            EXPECT_EQ(memcmp(&outline_glyph_metrics[set][code], &outline_glyph_metrics[set][1],
                             sizeof(GlyphMetricsFloat)), 0);
        }
        // A real letter is not the missing glyph.
        float a_moved = 0.0f;
        Feedback a = draw(set, 'A', &a_moved);
        EXPECT_NE(a.polygons.size(), first.polygons.size());
    }
}

TEST_F(Fonts, OutlineGlyphsAreExtrudedTowardNegativeZ)
{
    // In this box window z is 0.5 for object z 0 and 0.6 for object z -0.2.
    glLoadIdentity();
    Feedback fb = capture_feedback([&] {
        draw_text_centred(outline_font_base[FONT_ARIAL], outline_glyph_metrics[FONT_ARIAL], "O");
    });
    ASSERT_FALSE(fb.polygons.empty());
    int front = 0, back = 0;
    for (auto &p : fb.polygons)
        for (auto &v : p) {
            bool at_front = std::fabs(v.z - 0.5f) < 1e-4f, at_back = std::fabs(v.z - 0.6f) < 1e-4f;
            EXPECT_TRUE(at_front || at_back) << v.z;
            front += at_front;
            back += at_back;
        }
    EXPECT_GT(front, 0);
    EXPECT_EQ(front, back);
}

// A lit pixel in the middle of an 'I' turned so that one of its faces looks at
// the viewer: bright only if that face's normal points out of the glyph.
TEST_F(Fonts, OutlineFacesCarryOutwardNormals)
{
    struct { const char *face; float turn_degrees; } cases[] = {
        {"front", 0.0f}, {"back", 180.0f}, {"right wall", -90.0f}, {"left wall", 90.0f},
    };
    const GlyphMetricsFloat &glyph = outline_glyph_metrics[FONT_ARIAL]['I'];
    for (auto &c : cases) {
        SCOPED_TRACE(c.face);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1, 1, -1, 1, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        float light[4] = {0.0f, 0.0f, 1.0f, 0.0f};
        glLightfv(GL_LIGHT0, GL_POSITION, light);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_NORMALIZE);   // the glyph is scaled below
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glScalef(2.0f, 2.0f, 2.0f);
        glRotatef(c.turn_degrees, 0.0f, 1.0f, 0.0f);
        // Centre the glyph's box (and its depth) on the origin before turning.
        glTranslatef(-(glyph.gmfptGlyphOriginX + glyph.gmfBlackBoxX / 2.0f),
                     -(glyph.gmfptGlyphOriginY - glyph.gmfBlackBoxY / 2.0f), OUTLINE_EXTRUSION / 2.0f);
        glCallList(outline_font_base[FONT_ARIAL] + 'I');
        glDisable(GL_LIGHTING);
        glDisable(GL_NORMALIZE);
        glDisable(GL_DEPTH_TEST);
        Rgba p = read_pixel(512, 384);
        EXPECT_GT(p.r, 180) << "the face seen is dark: its normal points inward";
    }
}

class BitmapText : public Fonts {
protected:
    void SetUp() override
    {
        Fonts::SetUp();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 1024, 0, 768, -1, 1);   // object x, y = window pixels
        glMatrixMode(GL_MODELVIEW);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
};

struct Box { int left = 1 << 30, right = -1, bottom = 1 << 30, top = -1; int count = 0; };
Box lit_box(uint8_t (*channel)(const uint8_t *) = nullptr)
{
    std::vector<uint8_t> px = read_back_buffer(0, 0, 1024, 768);
    Box b;
    for (int y = 0; y < 768; y++)
        for (int x = 0; x < 1024; x++) {
            const uint8_t *p = &px[(static_cast<size_t>(y) * 1024 + x) * 4];
            uint8_t v = channel ? channel(p) : p[0];
            if (v > 128) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.bottom = std::min(b.bottom, y);
                b.top = std::max(b.top, y);
                b.count++;
            }
        }
    return b;
}

float raster_x()
{
    float r[4];
    glGetFloatv(GL_CURRENT_RASTER_POSITION, r);
    return r[0];
}

int row_span(int y, int left, int right)
{
    std::vector<uint8_t> px = read_back_buffer(left, y, right - left + 1, 1);
    int lit = 0;
    for (int i = 0; i <= right - left; i++)
        lit += px[i * 4] > 128;
    return lit;
}

TEST_F(BitmapText, GlyphIsDrawnUprightAtTheRasterPositionInItsColour)
{
    glColor3f(1.0f, 0.0f, 0.0f);   // the colour when the raster position is set counts
    glRasterPos2i(100, 300);
    glColor3f(0.0f, 1.0f, 0.0f);
    draw_bitmap_text(FONT_RONDEL, "F");
    EXPECT_GT(raster_x(), 100.0f + 10.0f);   // moved on by the F's advance

    Box b = lit_box();
    ASSERT_GT(b.count, 0);
    EXPECT_EQ(b.bottom, 300);                 // an F stands on the baseline
    EXPECT_GE(b.left, 100);
    EXPECT_LE(b.left, 100 + 8);               // small left bearing
    EXPECT_GT(b.top - b.bottom + 1, 20);      // cap height of a 36-pixel em
    EXPECT_LT(b.top - b.bottom + 1, 36);
    EXPECT_EQ(read_pixel((b.left + b.right) / 2, b.top).g, 0);
    // F: the top bar runs the whole width, the bottom row is the stem only.
    int width = b.right - b.left + 1;
    EXPECT_GT(row_span(b.top, b.left, b.right), width * 3 / 4);
    EXPECT_LT(row_span(b.bottom, b.left, b.right), width / 2);
}

TEST_F(BitmapText, SpaceAdvancesWithoutDrawing)
{
    glColor3f(1.0f, 1.0f, 1.0f);
    glRasterPos2i(100, 300);
    draw_bitmap_text(FONT_RONDEL, "F");
    Box alone = lit_box();
    float after_f = raster_x();

    glClear(GL_COLOR_BUFFER_BIT);
    glRasterPos2i(100, 300);
    draw_bitmap_text(FONT_RONDEL, "  ");
    float space = (raster_x() - 100.0f) / 2.0f;
    EXPECT_EQ(lit_box().count, 0);
    EXPECT_GT(space, 4.0f);
    EXPECT_EQ(space, std::floor(space));   // whole pixels, as the glyphs are placed

    glClear(GL_COLOR_BUFFER_BIT);
    glRasterPos2i(100, 300);
    draw_bitmap_text(FONT_RONDEL, " F");
    Box shifted = lit_box();
    EXPECT_EQ(shifted.left, alone.left + static_cast<int>(space));
    EXPECT_EQ(shifted.bottom, alone.bottom);
    EXPECT_EQ(shifted.count, alone.count);
    EXPECT_EQ(raster_x(), after_f + space);
}

TEST_F(BitmapText, EverySetDrawsItsOwnSizeAndLeavesTheStateAsFound)
{
    glBindTexture(GL_TEXTURE_2D, 3);
    glEnable(GL_CULL_FACE);
    glMatrixMode(GL_PROJECTION);
    int heights[FONT_COUNT];
    for (int set = 0; set < FONT_COUNT; set++) {
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3f(1.0f, 1.0f, 1.0f);
        glRasterPos2i(100, 300);
        draw_bitmap_text(set, "H");
        Box b = lit_box();
        ASSERT_GT(b.count, 0) << font_sets[set].face;
        heights[set] = b.top - b.bottom + 1;
    }
    GLint texture = 0, mode = 0, viewport[4] = {};
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(texture, 3);
    EXPECT_EQ(mode, GL_PROJECTION);
    EXPECT_EQ(viewport[2], 1024);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    float projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    EXPECT_FLOAT_EQ(projection[0], 2.0f / 1024.0f) << "the caller's projection";
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_CULL_FACE);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_NEAR(heights[FONT_ARIAL], 17 * 0.72, 2.0);   // cap height at a 17-pixel em
    EXPECT_NEAR(heights[FONT_SUPERHIGHWAY], 17 * 0.72, 2.5);
    EXPECT_GT(heights[FONT_RONDEL], 2 * heights[FONT_ARIAL]);
}

TEST_F(Fonts, GlyphsAreRasterisedAgainAtThePicturesScaleAndAllFitUpToTheLargestPicture)
{
    static BitmapSet at_design[FONT_COUNT];
    memcpy(at_design, bitmap_sets, sizeof at_design);
    struct {
        PictureSize size;
        int rondel, arial;   // em heights in pixels
        int cache_side;
    } cases[] = {
        {{2048, 1536}, 72, 34, GLYPH_CACHE_SIDE},
        {{1440, 1080}, 51, 24, GLYPH_CACHE_SIDE},   // 36 x 1.40625 = 50.6, 17 x 1.40625 = 23.9
        {{4096, 3072}, 144, 68, GLYPH_CACHE_MAX_SIDE},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.size.width));
        picture_size = c.size;
        resize_bitmap_fonts();
        EXPECT_EQ(bitmap_sets[FONT_RONDEL].pixels, c.rondel);
        EXPECT_EQ(bitmap_sets[FONT_ARIAL].pixels, c.arial);
        int side = texture_width(GLYPH_CACHE_TEXTURE);
        EXPECT_EQ(side, c.cache_side);
        for (int set = 0; set < FONT_COUNT; set++)
            for (int code = 33; code < 127; code++) {
                const BitmapGlyph &g = bitmap_sets[set].glyphs[code - BITMAP_FIRST_CODE];
                EXPECT_GT(g.width, 0) << font_sets[set].face << " code " << code << " has no image";
                EXPECT_LE(g.x + g.width, side);
                EXPECT_LE(g.y + g.height, side);
            }
        // Rasterised at the larger size, not stretched: an H is as tall as the
        // scale says, give or take the hinting of each size; it advances by
        // its advance at the design's size, scaled.
        float scale = picture_scale();
        for (int set : {FONT_RONDEL, FONT_ARIAL}) {
            const BitmapGlyph &h = bitmap_sets[set].glyphs['H' - BITMAP_FIRST_CODE];
            const BitmapGlyph &h1 = at_design[set].glyphs['H' - BITMAP_FIRST_CODE];
            EXPECT_NEAR(h.height, h1.height * scale, 1.5 * scale);
            EXPECT_FLOAT_EQ(h.advance, h1.advance * scale) << "a line keeps its layout";
        }
    }
    // Back at the design's size, every glyph is exactly what start-up made.
    picture_size = {DESIGN_WIDTH, DESIGN_HEIGHT};
    resize_bitmap_fonts();
    EXPECT_EQ(texture_width(GLYPH_CACHE_TEXTURE), GLYPH_CACHE_SIDE);
    EXPECT_EQ(memcmp(at_design, bitmap_sets, sizeof at_design), 0);
}

// Draws text glyph by glyph with glBitmap, from images read back out of the
// glyph cache: the pixels the cached text must reproduce.
void draw_with_gl_bitmap(int set, const char *text)
{
    static uint8_t cache_alpha[GLYPH_CACHE_SIDE * GLYPH_CACHE_SIDE];
    glBindTexture(GL_TEXTURE_2D, GLYPH_CACHE_TEXTURE);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, cache_alpha);
    glBindTexture(GL_TEXTURE_2D, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (const char *c = text; *c; c++) {
        const BitmapGlyph &g = bitmap_sets[set].glyphs[*c - BITMAP_FIRST_CODE];
        std::vector<uint8_t> bits(static_cast<size_t>((g.width + 7) / 8) * g.height + 1, 0);
        for (int r = 0; r < g.height; r++)
            for (int x = 0; x < g.width; x++)
                if (cache_alpha[static_cast<size_t>(g.y + r) * GLYPH_CACHE_SIDE + g.x + x] != 0)
                    bits[static_cast<size_t>(r) * ((g.width + 7) / 8) + x / 8] |= 0x80 >> (x % 8);
        glBitmap(g.width, g.height, g.xorig, g.yorig, g.advance, 0.0f, bits.data());
    }
}

TEST_F(BitmapText, GlyphsLandOnThePixelsGlBitmapGivesThemAtEveryFraction)
{
    auto window_pos = reinterpret_cast<void (*)(GLfloat, GLfloat)>(SDL_GL_GetProcAddress("glWindowPos2f"));
    ASSERT_NE(window_pos, nullptr);
    // Fractions on both sides of whole pixels and of Mesa's 0.0001 nudge.
    const float fractions[] = {0.0f, 0.25f, 0.5f, 0.99985f, 0.99992f, 0.99995f, 0.99999f, 0.00002f};
    const char *text = "Fg'j_,|Wq";   // descenders, a glyph above the baseline, wide and narrow
    for (int set : {FONT_RONDEL, FONT_ARIAL}) {
        for (float fx : fractions) {
            for (float fy : {0.0f, 0.99995f, 0.6f}) {
                SCOPED_TRACE(std::string(font_sets[set].face) + " at +" + std::to_string(fx) + ", +" +
                             std::to_string(fy));
                float raster_expected[4], raster_got[4];
                glClear(GL_COLOR_BUFFER_BIT);
                glColor3f(0.0f, 1.0f, 1.0f);
                window_pos(300.0f + fx, 200.0f + fy);
                draw_with_gl_bitmap(set, text);
                glGetFloatv(GL_CURRENT_RASTER_POSITION, raster_expected);
                std::vector<uint8_t> expected = read_back_buffer(250, 150, 500, 120);

                glClear(GL_COLOR_BUFFER_BIT);
                window_pos(300.0f + fx, 200.0f + fy);
                draw_bitmap_text(set, text);
                glGetFloatv(GL_CURRENT_RASTER_POSITION, raster_got);
                std::vector<uint8_t> got = read_back_buffer(250, 150, 500, 120);
                size_t lit = 0, differ = 0;
                for (size_t i = 0; i < got.size(); i += 4) {
                    lit += expected[i + 1] != 0;
                    differ += memcmp(&expected[i], &got[i], 3) != 0;
                }
                EXPECT_GT(lit, 100u);
                EXPECT_EQ(differ, 0u);
                EXPECT_EQ(raster_got[0], raster_expected[0]);
                EXPECT_EQ(raster_got[1], raster_expected[1]);
            }
        }
    }
}

TEST_F(BitmapText, AnInvalidRasterPositionDrawsNothingAndStays)
{
    glColor3f(1.0f, 1.0f, 1.0f);
    glRasterPos2f(-5.0f, 300.0f);   // left of the view volume
    GLboolean valid = GL_TRUE;
    glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    ASSERT_FALSE(valid);
    draw_bitmap_text(FONT_RONDEL, "HHHHHHHHHH");
    EXPECT_EQ(lit_box().count, 0);

    // A line that starts inside and runs past the right edge is drawn, cut at the edge.
    glRasterPos2f(1000.0f, 300.0f);
    draw_bitmap_text(FONT_RONDEL, "HHHHHHHHHH");
    Box b = lit_box();
    EXPECT_GT(b.count, 0);
    EXPECT_EQ(b.right, 1023);
}

}  // namespace
