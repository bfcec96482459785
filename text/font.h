// font.h -- glyph display lists built from TrueType faces, and the two text drawers
//
// Three faces, in this order: "Arial" (resolved through fontconfig to its
// metric-compatible substitute), "superhighway" and "rondel" (private faces
// registered from fonts/*.ttf). For each: a bitmap set of 96 lists for codes
// 32..127, and an outline set of 256 lists (codes 0..254 through code page
// 1252, list 255 empty) of filled glyphs extruded 0.2 toward -z, the em square
// one unit, each list ending with a translation by the glyph's advance.
// All built once at start-up with the GL context current.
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

// Makes a font file available by its family name for this process, like a
// private font registration. Returns 1 when the file was registered.
int register_font_file(const char *path);

void build_bitmap_fonts();
void build_outline_fonts();
// Centred on the current origin; leaves the matrix moved by +width/2.
void draw_text_centred(unsigned base, const GlyphMetricsFloat *metrics, const char *text);
// At the current raster position; codes 32..127 only. base is a bitmap_font_base entry.
void draw_bitmap_text(unsigned base, const char *text);
