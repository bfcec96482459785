// font.h -- glyph display lists built from TrueType faces, and the two text drawers
//
// Three faces, in this order: "Arial" (resolved through fontconfig to its
// metric-compatible substitute), "superhighway" and "rondel" (private faces
// registered from fonts/*.ttf). For each: a bitmap set of 96 lists for codes
// 32..127, and an outline set of 256 lists (codes 0..254 through code page
// 1252, list 255 empty) of filled glyphs extruded 0.2 toward -z, the em square
// one unit, each list ending with a translation by the glyph's advance.
// All built once at start-up with the GL context current.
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

extern unsigned bitmap_font_base[FONT_COUNT];    // list of code 32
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
    int bitmap_pixels;    // em height of the bitmap set
    int bitmap_weight;    // 0 don't care, 700 bold
};
extern const FontSetFace font_sets[FONT_COUNT];
enum { OUTLINE_FONT_WEIGHT = 700 };
const float OUTLINE_EXTRUSION = 0.2f;   // depth of the outline glyphs toward -z, em units

// Both need the GL context current and the private files registered; call
// once each, in this order. A face that cannot be opened leaves its lists
// empty (reason on stderr). Glyph lists touch no texture state, so they may
// be called with any texture unit active.
void build_bitmap_fonts();
void build_outline_fonts();
// Centred on the current origin; leaves the matrix moved by +width/2.
void draw_text_centred(unsigned base, const GlyphMetricsFloat *metrics, const char *text);
// At the current raster position; codes 32..127 only. base is a bitmap_font_base entry.
void draw_bitmap_text(unsigned base, const char *text);
