// font.cpp -- the font sets (placeholder until the text lands)
#include "text/font.h"

unsigned bitmap_font_base[FONT_COUNT];
unsigned outline_font_base[FONT_COUNT];
GlyphMetricsFloat outline_glyph_metrics[FONT_COUNT][256];

int register_font_file(const char *) { return 0; }
void build_bitmap_fonts() {}
void build_outline_fonts() {}
void draw_text_centred(unsigned, const GlyphMetricsFloat *, const char *) {}
void draw_bitmap_text(unsigned, const char *) {}
