// font.cpp -- the six font sets' globals and the table of faces they are built from
#include "text/font.h"

BitmapSet bitmap_sets[FONT_COUNT];
unsigned outline_font_base[FONT_COUNT];
GlyphMetricsFloat outline_glyph_metrics[FONT_COUNT][256];

const FontSetFace font_sets[FONT_COUNT] = {
    // face            bitmap px  bitmap weight
    { "Arial",         17,        700 },   // FONT_ARIAL: its outline set draws the title words
    { "superhighway",  17,        0   },   // FONT_SUPERHIGHWAY: drawn by nothing in the show
    { "rondel",        36,        0   },   // FONT_RONDEL: the credits
};
