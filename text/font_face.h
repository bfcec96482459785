// font_face.h -- opening a FreeType face by family name (private to text/)
//
// Call order: register_font_file (font.h) for the private files, then
// open_font_face for each set being built, font_face_close when the set's
// lists exist (the bitmap sets keep theirs open, to rasterise their glyphs
// again when the picture's size changes). open_font_face reads the whole file
// into memory, allocated there, so an open face never reads the disk again. A family is looked up among the registered files first
// (case-insensitively, as face names are), then through fontconfig, whose best
// match substitutes for a family that is not installed. A face that cannot be
// opened at all returns 0 after saying why on stderr; its set stays empty.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include "text/font.h"

FT_Library font_library();   // one FreeType instance for the process; null when it cannot start

struct OpenFace {
    FT_Face face;          // null when nothing could be opened
    int synthetic_bold;    // 1: bold was asked for and the face is not bold, so glyphs are emboldened
    unsigned char *bytes;  // the font file, which the face reads from; freed by font_face_close
};

// weight: 0 (don't care, taken as regular) or 100..900; 600 and up asks for bold.
int open_font_face(const char *family, int weight, OpenFace *out);
void font_face_close(OpenFace *face);

// Unicode code point of a code page 1252 byte (undefined bytes map to themselves).
uint32_t cp1252_to_unicode(uint8_t code);
