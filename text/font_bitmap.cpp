// font_bitmap.cpp -- bitmap glyphs (codes 32..127) cached in one texture, and text drawn at the raster position
//
// Each glyph is rasterised by FreeType at the set's em height in the
// picture's pixels as a 1-bit image and stored once, bottom row first, as
// alpha 0 or 1 in the glyph cache texture. Text is drawn as one textured quad
// per glyph, placed where glBitmap would place that image, with the alpha
// test keeping exactly the glyph's set pixels. The three faces stay open
// (in memory) from start-up on, so a new picture size rasterises them again
// without reading a file.
#include "core/frame.h"
#include "core/gl.h"
#include "text/font_face.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include FT_SYNTHESIS_H

enum { GLYPH_GAP = 1 };   // texels left empty between cached images

// The module's private state: the open faces, the cache image as it is
// packed, and the glyph quads waiting to be drawn.
static struct {
    OpenFace faces[FONT_COUNT];                           // face null: the set stays empty
    uint8_t texels[GLYPH_CACHE_MAX_SIDE * GLYPH_CACHE_MAX_SIDE];   // alpha, bottom row first, side texels a row
    int side;                                             // texels across the cache as packed
    int shelf_x, shelf_y, shelf_height;                   // where the next image goes
    float position[BITMAP_QUEUE_GLYPHS * 4][2];           // window pixels, four corners a glyph
    float texcoord[BITMAP_QUEUE_GLYPHS * 4][2];
    float colour[BITMAP_QUEUE_GLYPHS * 4][4];
    int queued;                                           // glyphs
    int viewport_side;                                    // a power of two no framebuffer exceeds
} cache;

// Finds room for a width x height image on the shelves; false when the cache is full.
static bool place_image(int width, int height, int *x, int *y)
{
    if (cache.shelf_x + width > cache.side) {
        cache.shelf_y += cache.shelf_height + GLYPH_GAP;
        cache.shelf_x = 0;
        cache.shelf_height = 0;
    }
    if (width > cache.side || cache.shelf_y + height > cache.side)
        return false;
    *x = cache.shelf_x;
    *y = cache.shelf_y;
    cache.shelf_x += width + GLYPH_GAP;
    if (height > cache.shelf_height)
        cache.shelf_height = height;
    return true;
}

// Rasterises one glyph of a face sized in pixels into the cache. A glyph that
// cannot be loaded is left without pixels (the text then shows a gap); false
// when the cache has no room for its image.
static bool cache_glyph(const OpenFace &open, uint8_t code, BitmapGlyph *glyph)
{
    *glyph = {};
    FT_Face face = open.face;
    FT_UInt index = FT_Get_Char_Index(face, cp1252_to_unicode(code));
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0)
        return true;
    FT_GlyphSlot slot = face->glyph;
    if (open.synthetic_bold)
        FT_GlyphSlot_Embolden(slot);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0)
        return true;
    const FT_Bitmap &bitmap = slot->bitmap;
    int width = static_cast<int>(bitmap.width), rows = static_cast<int>(bitmap.rows);
    glyph->advance = static_cast<float>((slot->advance.x + 32) >> 6);
    glyph->xorig = static_cast<float>(-slot->bitmap_left);
    glyph->yorig = static_cast<float>(rows - slot->bitmap_top);
    if (width == 0 || rows == 0)
        return true;
    int x = 0, y = 0;
    if (!place_image(width, rows, &x, &y))
        return false;
    // FreeType gives the top row first, one bit a pixel from the high bit;
    // the cache keeps the bottom row first, as glBitmap takes it.
    for (int r = 0; r < rows; r++) {
        const uint8_t *src = bitmap.buffer + static_cast<ptrdiff_t>(r) * bitmap.pitch;
        uint8_t *dst = cache.texels + static_cast<size_t>(y + rows - 1 - r) * cache.side + x;
        for (int c = 0; c < width; c++)
            dst[c] = (src[c >> 3] & (0x80 >> (c & 7))) ? 255 : 0;
    }
    glyph->x = x;
    glyph->y = y;
    glyph->width = width;
    glyph->height = rows;
    return true;
}

int bitmap_set_pixels(int set)
{
    return static_cast<int>(std::lround(static_cast<float>(font_sets[set].bitmap_pixels) * picture_scale()));
}

// The glyphs' advances at the design's em height, whole pixels there, in the
// picture's pixels: a line of text is laid out exactly as at 1024x768 at
// every size, whatever the hinting of the larger glyphs rounds their own
// advances to. Leaves the face sized to the design's em height.
static void take_design_advances(int set)
{
    const OpenFace &open = cache.faces[set];
    BitmapSet &target = bitmap_sets[set];
    if (FT_Set_Pixel_Sizes(open.face, 0, static_cast<FT_UInt>(font_sets[set].bitmap_pixels)) != 0) {
        fprintf(stderr, "fonts: \"%s\" cannot be sized to %d pixels; its glyphs keep the advances of %d pixels\n",
                font_sets[set].face, font_sets[set].bitmap_pixels, target.pixels);
        return;
    }
    float scale = picture_scale();
    for (int i = 0; i < BITMAP_CODE_COUNT; i++) {
        FT_UInt index = FT_Get_Char_Index(open.face, cp1252_to_unicode(static_cast<uint8_t>(BITMAP_FIRST_CODE + i)));
        if (FT_Load_Glyph(open.face, index, FT_LOAD_TARGET_MONO) != 0)
            continue;
        if (open.synthetic_bold)
            FT_GlyphSlot_Embolden(open.face->glyph);
        target.glyphs[i].advance = static_cast<float>((open.face->glyph->advance.x + 32) >> 6) * scale;
    }
}

// Caches the 96 glyphs of one set at its em height in the picture's pixels.
// A face that is not open or cannot be sized leaves the set without glyphs
// (reason on stderr); false when the cache has no room for every image (a
// glyph without room keeps its advance and no image).
static bool cache_bitmap_set(int set)
{
    BitmapSet &target = bitmap_sets[set];
    target = {};
    target.pixels = bitmap_set_pixels(set);
    const OpenFace &open = cache.faces[set];
    if (open.face == nullptr)
        return true;
    if (FT_Set_Pixel_Sizes(open.face, 0, static_cast<FT_UInt>(target.pixels)) != 0) {
        fprintf(stderr, "fonts: \"%s\" cannot be sized to %d pixels; its bitmap set stays empty\n",
                font_sets[set].face, target.pixels);
        return true;
    }
    bool fit = true;
    for (int i = 0; i < BITMAP_CODE_COUNT; i++)
        fit = cache_glyph(open, static_cast<uint8_t>(BITMAP_FIRST_CODE + i), &target.glyphs[i]) && fit;
    if (target.pixels != font_sets[set].bitmap_pixels)
        take_design_advances(set);
    return fit;
}

// Packs every set into the smallest cache side from GLYPH_CACHE_SIDE up that
// holds them all, and uploads it. At the largest side a glyph that still does
// not fit keeps its advance and no image, and says so.
static void cache_bitmap_sets()
{
    bool all_fit = false;
    for (cache.side = GLYPH_CACHE_SIDE;; cache.side *= 2) {
        memset(cache.texels, 0, static_cast<size_t>(cache.side) * cache.side);
        cache.shelf_x = cache.shelf_y = cache.shelf_height = 0;
        all_fit = true;
        for (int set = 0; set < FONT_COUNT; set++)
            all_fit = cache_bitmap_set(set) && all_fit;
        if (all_fit || cache.side == GLYPH_CACHE_MAX_SIDE)
            break;
    }
    if (!all_fit)
        fprintf(stderr, "fonts: the glyph cache (%dx%d) is full at %dx%d; some glyphs are drawn empty\n",
                cache.side, cache.side, picture_size.width, picture_size.height);
    cache.queued = 0;

    glPushAttrib(GL_TEXTURE_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    glBindTexture(GL_TEXTURE_2D, GLYPH_CACHE_TEXTURE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, cache.side, cache.side, 0, GL_ALPHA, GL_UNSIGNED_BYTE, cache.texels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPopClientAttrib();
    glPopAttrib();
}

void build_bitmap_fonts()
{
    for (int set = 0; set < FONT_COUNT; set++) {
        font_face_close(&cache.faces[set]);
        open_font_face(font_sets[set].face, font_sets[set].bitmap_weight, &cache.faces[set]);
    }

    // Glyph quads are drawn through a viewport of this side at the origin:
    // a power of two, so window pixels go through the transform unchanged.
    GLint dims[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
    int side = dims[0] < dims[1] ? dims[0] : dims[1];
    cache.viewport_side = 1;
    while (cache.viewport_side * 2 <= side)
        cache.viewport_side *= 2;

    cache_bitmap_sets();
}

void resize_bitmap_fonts()
{
    cache_bitmap_sets();
}

void queue_bitmap_text(int set, const char *text)
{
    GLboolean valid = GL_FALSE;
    glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    if (!valid)
        return;   // as glBitmap: nothing drawn and the raster position stays
    float raster[4], colour[4];
    glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
    glGetFloatv(GL_CURRENT_RASTER_COLOR, colour);

    // glBitmap's placement as Mesa computes it in single precision: the image's
    // lower left corner at floor(raster + 0.0001 - origin), the raster
    // position then moved on by the advance.
    const float nudge = 0.0001f;
    const float inverse_side = 1.0f / static_cast<float>(cache.side);
    float x = raster[0];
    for (const char *c = text; *c != '\0'; c++) {
        int code = static_cast<unsigned char>(*c);
        if (code < BITMAP_FIRST_CODE || code >= BITMAP_FIRST_CODE + BITMAP_CODE_COUNT)
            continue;   // not in the set: nothing drawn, no advance
        const BitmapGlyph &g = bitmap_sets[set].glyphs[code - BITMAP_FIRST_CODE];
        if (g.width > 0) {
            if (cache.queued == BITMAP_QUEUE_GLYPHS)
                draw_queued_bitmap_text();
            float left = std::floor(x + nudge - g.xorig), bottom = std::floor(raster[1] + nudge - g.yorig);
            float right = left + static_cast<float>(g.width), top = bottom + static_cast<float>(g.height);
            float s0 = static_cast<float>(g.x) * inverse_side, t0 = static_cast<float>(g.y) * inverse_side;
            float s1 = static_cast<float>(g.x + g.width) * inverse_side;
            float t1 = static_cast<float>(g.y + g.height) * inverse_side;
            int v = cache.queued * 4;
            const float corners[4][4] = {{left, bottom, s0, t0}, {right, bottom, s1, t0},
                                         {right, top, s1, t1},   {left, top, s0, t1}};
            for (int k = 0; k < 4; k++) {
                cache.position[v + k][0] = corners[k][0];
                cache.position[v + k][1] = corners[k][1];
                cache.texcoord[v + k][0] = corners[k][2];
                cache.texcoord[v + k][1] = corners[k][3];
                memcpy(cache.colour[v + k], colour, sizeof colour);
            }
            cache.queued++;
        }
        x += g.advance;
        glBitmap(0, 0, 0.0f, 0.0f, g.advance, 0.0f, nullptr);   // GL's raster position follows
    }
}

void draw_queued_bitmap_text()
{
    if (cache.queued == 0)
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_VIEWPORT_BIT |
                 GL_TRANSFORM_BIT | GL_POLYGON_BIT | GL_LIGHTING_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    int side = cache.viewport_side;
    glViewport(0, 0, side, side);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, side, 0.0, side, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glDisable(GL_TEXTURE_2D);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();

    // Bitmaps are untouched by lighting, fog, culling, depth, texture
    // generation and polygon modes: so are their quads.
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_POLYGON_STIPPLE);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_GEN_R);
    glDisable(GL_TEXTURE_GEN_Q);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, GLYPH_CACHE_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_NOTEQUAL, 0.0f);

    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, cache.position);
    glTexCoordPointer(2, GL_FLOAT, 0, cache.texcoord);
    glColorPointer(4, GL_FLOAT, 0, cache.colour);
    glDrawArrays(GL_QUADS, 0, cache.queued * 4);
    cache.queued = 0;

    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
}

void draw_bitmap_text(int set, const char *text)
{
    queue_bitmap_text(set, text);
    draw_queued_bitmap_text();
}
