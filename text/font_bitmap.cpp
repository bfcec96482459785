// font_bitmap.cpp -- bitmap glyph lists (codes 32..127) and drawing text at the raster position
//
// Each list is one glBitmap: the glyph rasterised by FreeType at the set's em
// height in pixels as a 1-bit image, placed by its bearings relative to the
// raster position, and moving the raster position by the glyph's advance.
#include "core/gl.h"
#include "text/font_face.h"

#include <cstdio>
#include <cstring>

#include FT_SYNTHESIS_H

enum { BITMAP_FIRST_CODE = 32, BITMAP_CODE_COUNT = 96 };
enum { GLYPH_BITMAP_CAP = 256 * 32 };   // bytes: 256 rows of 256 pixels, 1 bit each

static uint8_t glyph_rows[GLYPH_BITMAP_CAP];   // one glyph, bottom row first, rows packed to bytes

// Compiles list `list` for one glyph of a face sized in pixels. A glyph that
// cannot be loaded gets an empty list (the text then shows a gap).
static void build_bitmap_glyph(const OpenFace &open, uint8_t code, unsigned list)
{
    FT_Face face = open.face;
    FT_UInt index = FT_Get_Char_Index(face, cp1252_to_unicode(code));
    glNewList(list, GL_COMPILE);
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) == 0) {
        FT_GlyphSlot slot = face->glyph;
        if (open.synthetic_bold)
            FT_GlyphSlot_Embolden(slot);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) == 0) {
            const FT_Bitmap &bitmap = slot->bitmap;
            int width = static_cast<int>(bitmap.width);
            int rows = static_cast<int>(bitmap.rows);
            int row_bytes = (width + 7) / 8;
            if (row_bytes * rows > GLYPH_BITMAP_CAP) {
                fprintf(stderr, "fonts: glyph %d is %dx%d pixels, more than fits; drawn empty\n", code, width, rows);
                width = rows = 0;
            }
            // FreeType gives the top row first, glBitmap wants the bottom row first.
            for (int r = 0; r < rows; r++) {
                const uint8_t *src = bitmap.buffer + static_cast<ptrdiff_t>(r) * bitmap.pitch;
                memcpy(glyph_rows + static_cast<size_t>(rows - 1 - r) * row_bytes, src, row_bytes);
            }
            float advance = static_cast<float>((slot->advance.x + 32) >> 6);
            glBitmap(width, rows, static_cast<float>(-slot->bitmap_left),
                     static_cast<float>(rows - slot->bitmap_top), advance, 0.0f, glyph_rows);
        }
    }
    glEndList();
}

static void build_bitmap_set(int set)
{
    const FontSetFace &source = font_sets[set];
    unsigned base = glGenLists(BITMAP_CODE_COUNT);
    bitmap_font_base[set] = base;

    OpenFace open;
    if (!open_font_face(source.face, source.bitmap_weight, &open))
        return;
    if (FT_Set_Pixel_Sizes(open.face, 0, source.bitmap_pixels) != 0) {
        fprintf(stderr, "fonts: \"%s\" cannot be sized to %d pixels; its bitmap set stays empty\n",
                source.face, source.bitmap_pixels);
        font_face_close(&open);
        return;
    }
    for (int i = 0; i < BITMAP_CODE_COUNT; i++)
        build_bitmap_glyph(open, static_cast<uint8_t>(BITMAP_FIRST_CODE + i), base + i);
    font_face_close(&open);
}

void build_bitmap_fonts()
{
    // The glyph rows are packed to whole bytes; the lists keep the pixels as
    // they were unpacked at compile time.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    for (int set = 0; set < FONT_COUNT; set++)
        build_bitmap_set(set);
    glPopClientAttrib();
}

void draw_bitmap_text(unsigned base, const char *text)
{
    glPushAttrib(GL_LIST_BIT);
    glListBase(base - BITMAP_FIRST_CODE);
    glCallLists(static_cast<GLsizei>(strlen(text)), GL_UNSIGNED_BYTE, text);
    glPopAttrib();
}
