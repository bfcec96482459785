// font.h -- the bitmap glyph cache and the outline glyph lists built from TrueType faces, and the two text drawers
//
// Three faces, in this order: "Arial" (resolved through fontconfig to its
// metric-compatible substitute), "superhighway" and "rondel" (private faces
// registered from fonts/*.ttf). For each: a bitmap set of the glyphs for
// codes 32..127, rasterised as 1-bit images at the set's em height in pixels
// and cached in one texture, and an outline set of 256 lists (codes 0..254
// through code page 1252, list 255 empty) of filled glyphs extruded 0.2
// toward -z, the em square one unit, each list ending with a translation by
// the glyph's advance. All built once at start-up with the GL context current.
//
// Bold (weight 700: the Arial bitmap set and all three outline sets) uses the
// family's bold face where there is one; a family with only a regular face
// (both private ones) gets its outlines thickened by 1/24 em, and its
// advances widened by the same, as a font system synthesises bold.
#pragma once

#include <cstdint>

enum { FONT_ARIAL = 0, FONT_SUPERHIGHWAY = 1, FONT_RONDEL = 2, FONT_COUNT = 3 };

struct GlyphMetricsFloat {
    float gmfBlackBoxX, gmfBlackBoxY;       // em units
    float gmfptGlyphOriginX, gmfptGlyphOriginY;
    float gmfCellIncX, gmfCellIncY;         // advance, em units
};

extern unsigned outline_font_base[FONT_COUNT];   // list of code 0
extern GlyphMetricsFloat outline_glyph_metrics[FONT_COUNT][256];   // record 255 stays zero

// Makes a font file available by its family name (read from the file) for
// this process, like a private font registration; registered files are
// searched before the installed fonts. Returns 1 when the file was
// registered, 0 (with the reason on stderr) when it is not a readable font.
int register_font_file(const char *path);

// Where a face comes from: a registered file of that family first, otherwise
// fontconfig's best match for the family and weight, which is a substitute
// (Liberation Sans for "Arial") when the family itself is not installed.
// weight: 0 don't care, 700 bold. Returns 1 when a file was found.
struct FontFaceFile {
    char path[512];
    int index;   // face index inside the file
};
int find_font_face(const char *family, int weight, FontFaceFile *out);

// The sets as built: face name, bitmap em height in pixels and weights.
struct FontSetFace {
    const char *face;
    int bitmap_pixels;    // em height of the bitmap set, design units
    int bitmap_weight;    // 0 don't care, 700 bold
};
extern const FontSetFace font_sets[FONT_COUNT];
enum { OUTLINE_FONT_WEIGHT = 700 };
const float OUTLINE_EXTRUSION = 0.2f;   // depth of the outline glyphs toward -z, em units

// Bitmap sets. Each set's glyphs are rasterised at its em height times the
// picture's scale (bitmap_set_pixels: 36 pixels for the rondel set at
// 1024x768, 72 at 2048x1536), never stretched, and advance as they do at
// the design's size, so a line keeps its layout at every size. Each glyph's image sits in
// the glyph cache, the alpha texture GLYPH_CACHE_TEXTURE (core/frame.h):
// GLYPH_CACHE_SIDE texels square, or twice that when the images of a large
// picture need it (up to GLYPH_CACHE_MAX_SIDE); alpha 1 where the glyph has a
// pixel, bottom row first, as glBitmap takes an image. A glyph that does not
// fit keeps its advance and no image.
enum { BITMAP_FIRST_CODE = 32, BITMAP_CODE_COUNT = 96, BITMAP_QUEUE_GLYPHS = 2048 };
enum { GLYPH_CACHE_SIDE = 1024, GLYPH_CACHE_MAX_SIDE = 2048 };   // texels
struct BitmapGlyph {
    int x, y;             // texels: the image's lower left corner in the cache
    int width, height;    // pixels; 0 for a glyph without an image
    float xorig, yorig;   // pixels from the image's lower left corner to the raster position (glBitmap's origin)
    float advance;        // pixels the raster position moves on by: whole ones at the design's em height, times picture_scale()
};
struct BitmapSet {
    int pixels;           // the em height the images were rasterised at, picture pixels
    BitmapGlyph glyphs[BITMAP_CODE_COUNT];   // code 32 first
};
extern BitmapSet bitmap_sets[FONT_COUNT];

// Both need the GL context current and the private files registered; call
// once each, in this order. A face that cannot be opened leaves its set
// empty (reason on stderr). build_bitmap_fonts reads the three faces into
// memory and keeps them open; resize_bitmap_fonts, after the picture's size
// changes (app/display.h calls it), rasterises the glyphs again from them
// into a cache made again for the new size: no file is read. None of them
// changes the texture state the caller sees, so they may be called with any
// texture unit active.
void build_bitmap_fonts();
void resize_bitmap_fonts();
void build_outline_fonts();
int bitmap_set_pixels(int set);   // the set's em height in the picture's pixels
// Centred on the current origin; leaves the matrix moved by +width/2.
void draw_text_centred(unsigned base, const GlyphMetricsFloat *metrics, const char *text);

// Bitmap text at the current raster position, in the raster colour, with
// the pixels glBitmap would draw for each glyph image; the raster position
// moves on by each glyph's advance (through glBitmap with no image). While
// the raster position is invalid (its point lay outside the view volume)
// nothing is drawn and it does not move, so a line shows whole or not at
// all. Codes outside 32..127 are skipped. The glyphs are textured quads
// through the alpha test (a raster colour with alpha 0 draws nothing); like
// bitmaps they ignore the viewport, depth, lighting, fog, culling and texture
// state, and go through the scissor, stencil, blending and colour mask. The
// GL state is left as found, the raster position moved.
//
// queue_bitmap_text places a text's glyphs and moves the raster position
// at once; draw_queued_bitmap_text draws everything queued since in one
// call (a full queue of BITMAP_QUEUE_GLYPHS is drawn on the way).
// draw_bitmap_text is the two together. set is FONT_ARIAL .. FONT_RONDEL.
void draw_bitmap_text(int set, const char *text);
void queue_bitmap_text(int set, const char *text);
void draw_queued_bitmap_text();
