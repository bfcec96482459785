// font_face.cpp -- private font registration and face lookup: registered files, then fontconfig
#include "text/font_face.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include <fontconfig/fontconfig.h>
#include FT_TRUETYPE_TABLES_H

// The path cap counts the terminating byte: a path of 512 bytes or more is refused at registration
// rather than cut short, while a family name longer than 63 bytes is cut short.
enum { MAX_REGISTERED_FONTS = 8, FONT_PATH_CAP = 512, FONT_FAMILY_CAP = 64 };

// One privately registered font file, kept as its path and the two values lookups match on, so the
// face itself need not stay open.
struct RegisteredFont {
    char path[FONT_PATH_CAP];
    char family[FONT_FAMILY_CAP];
    int index;       // face index inside the file
    int weight;      // OS/2 weight class, 400 when the file has none
};

// Slots are filled in registration order and never freed, so at most eight files can be registered
// over the process's life.
static RegisteredFont registered_fonts[MAX_REGISTERED_FONTS];
static int registered_font_count = 0;
// Created on first use; library_failed makes a failed start final, so FT_Init_FreeType is tried
// once and each later caller gets null.
static FT_Library library = nullptr;
static int library_failed = 0;

FT_Library font_library()
{
    if (library == nullptr && !library_failed) {
        FT_Error error = FT_Init_FreeType(&library);
        if (error != 0) {
            fprintf(stderr, "fonts: FreeType did not start (error %d); text will be missing\n", error);
            library = nullptr;
            library_failed = 1;
        }
    }
    return library;
}

static int face_weight(FT_Face face)
{
    // The OS/2 weight class is preferred; a zero class counts as absent.
    const TT_OS2 *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->usWeightClass != 0)
        return os2->usWeightClass;
    // Without OS/2 data only FreeType's bold flag is left, so the weight collapses to 700 or 400.
    return (face->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
}

int register_font_file(const char *path)
{
    FT_Library lib = font_library();
    if (lib == nullptr)
        return 0;
    // Each refusal below leaves the count unchanged and returns 0, so a failed file takes no slot.
    if (registered_font_count == MAX_REGISTERED_FONTS) {
        fprintf(stderr, "fonts: %s not registered: all %d slots are taken\n", path, MAX_REGISTERED_FONTS);
        return 0;
    }
    if (strlen(path) >= FONT_PATH_CAP) {
        fprintf(stderr, "fonts: %s not registered: the path is longer than %d bytes\n", path, FONT_PATH_CAP - 1);
        return 0;
    }
    FT_Face face = nullptr;
    // Face 0 is opened only to read its family and weight; it is closed again before returning,
    // and the slot records index 0.
    FT_Error error = FT_New_Face(lib, path, 0, &face);
    if (error != 0) {
        fprintf(stderr, "fonts: %s not registered: FreeType cannot open it as a font (error %d)\n", path, error);
        return 0;
    }
    if (face->family_name == nullptr || face->family_name[0] == '\0') {
        fprintf(stderr, "fonts: %s not registered: the font names no family\n", path);
        FT_Done_Face(face);
        return 0;
    }
    RegisteredFont &slot = registered_fonts[registered_font_count];
    snprintf(slot.path, sizeof slot.path, "%s", path);
    snprintf(slot.family, sizeof slot.family, "%s", face->family_name);
    slot.index = 0;
    slot.weight = face_weight(face);
    FT_Done_Face(face);
    registered_font_count++;
    return 1;
}

// The registered file of that family whose weight lies nearest to the one asked for.
static const RegisteredFont *find_registered(const char *family, int weight)
{
    // Weight 0 is taken as 400. For example, with files of weights 400 and 700 and 600 wanted, the
    // distances are 200 and 100, so the 700 file wins; on a tie the strict < keeps the earlier
    // registration.
    int wanted = weight == 0 ? 400 : weight;
    const RegisteredFont *best = nullptr;
    int best_distance = 0;
    for (int i = 0; i < registered_font_count; i++) {
        const RegisteredFont &font = registered_fonts[i];
        if (strcasecmp(font.family, family) != 0)
            continue;
        int distance = font.weight > wanted ? font.weight - wanted : wanted - font.weight;
        if (best == nullptr || distance < best_distance) {
            best = &font;
            best_distance = distance;
        }
    }
    return best;
}

// fontconfig's best match for the family and weight: the file and face index.
static int find_fontconfig(const char *family, int weight, FontFaceFile *out)
{
    if (!FcInit()) {
        fprintf(stderr, "fonts: fontconfig did not start\n");
        return 0;
    }
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family));
    // fontconfig is told only regular or bold: 600 and up asks for bold, so 500 and 0 both ask for
    // regular.
    FcPatternAddInteger(pattern, FC_WEIGHT, weight >= 600 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // The substitution steps let FcFontMatch return a nearest installed face when the family
    // itself is not installed.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) {
        fprintf(stderr, "fonts: fontconfig found no face at all for \"%s\"\n", family);
        return 0;
    }
    FcChar8 *file = nullptr;
    int index = 0;
    int found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    if (found) {
        // A match without FC_INDEX leaves the index at 0.
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        snprintf(out->path, sizeof out->path, "%s", reinterpret_cast<const char *>(file));
        out->index = index;
    } else {
        fprintf(stderr, "fonts: fontconfig's match for \"%s\" names no file\n", family);
    }
    // The file string belongs to the match, which is why it was copied into out before the match
    // is destroyed.
    FcPatternDestroy(match);
    return found;
}

int find_font_face(const char *family, int weight, FontFaceFile *out)
{
    // Registered files take precedence: fontconfig is asked only when no registered file has that
    // family.
    const RegisteredFont *font = find_registered(family, weight);
    if (font != nullptr) {
        snprintf(out->path, sizeof out->path, "%s", font->path);
        out->index = font->index;
        return 1;
    }
    return find_fontconfig(family, weight, out);
}

// The whole file in memory, allocated here; null (reason on stderr) when it cannot be read.
static unsigned char *read_font_file(const char *family, const char *path, long *size)
{
    FILE *file = fopen(path, "rb");
    if (file == nullptr) {
        fprintf(stderr, "fonts: face \"%s\": %s cannot be opened (%s)\n", family, path, strerror(errno));
        return nullptr;
    }
    unsigned char *bytes = nullptr;
    const char *why = nullptr;
    // Each step runs only if the ones before it succeeded; an empty file counts as a failure, as
    // does one whose size cannot be found.
    if (fseek(file, 0, SEEK_END) != 0 || (*size = ftell(file)) <= 0 || fseek(file, 0, SEEK_SET) != 0)
        why = "it is empty or its size cannot be told";
    else if ((bytes = static_cast<unsigned char *>(malloc(static_cast<size_t>(*size)))) == nullptr)
        why = "no memory for it";
    else if (fread(bytes, 1, static_cast<size_t>(*size), file) != static_cast<size_t>(*size))
        why = "it ends before its size";
    fclose(file);
    if (why != nullptr) {
        fprintf(stderr, "fonts: face \"%s\": %s cannot be read: %s\n", family, path, why);
        // bytes is still null when allocation was never reached, and free accepts null.
        free(bytes);
        return nullptr;
    }
    return bytes;
}

int open_font_face(const char *family, int weight, OpenFace *out)
{
    *out = {};
    FT_Library lib = font_library();
    FontFaceFile file;
    if (lib == nullptr || !find_font_face(family, weight, &file))
        return 0;
    long size = 0;
    // The face reads its data from this buffer, so the buffer must live until font_face_close,
    // which frees it after the face is done.
    out->bytes = read_font_file(family, file.path, &size);
    if (out->bytes == nullptr)
        return 0;
    FT_Error error = FT_New_Memory_Face(lib, out->bytes, size, file.index, &out->face);
    if (error != 0) {
        fprintf(stderr, "fonts: face \"%s\" from %s cannot be opened (FreeType error %d)\n",
                family, file.path, error);
        // Set to null so that font_face_close frees the buffer without calling FT_Done_Face on a
        // face that was never made.
        out->face = nullptr;
        font_face_close(out);
        return 0;
    }
    // Bitmap-only faces are refused, since both the mono rasteriser at any pixel size and the
    // outline builder need outlines.
    if (!FT_IS_SCALABLE(out->face)) {
        fprintf(stderr, "fonts: face \"%s\" from %s has no outlines\n", family, file.path);
        font_face_close(out);
        return 0;
    }
    // Like a font asked for in bold from a family with only a regular file:
    // the regular outlines are thickened.
    out->synthetic_bold = weight >= 600 && face_weight(out->face) < 600;
    return 1;
}

void font_face_close(OpenFace *face)
{
    // Closing an OpenFace that is zeroed or already closed does nothing, because the reset below
    // leaves the face null and the bytes null.
    if (face->face != nullptr)
        FT_Done_Face(face->face);
    free(face->bytes);
    *face = {};
}

// Code page 1252 differs from Latin-1 only in 0x80..0x9F. The five bytes that
// it leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to themselves.
static const uint16_t cp1252_high[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,   // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,   // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,   // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,   // 98..9F
};

uint32_t cp1252_to_unicode(uint8_t code)
{
    // For example, 0x93 reads entry 19 (0x93 - 0x80) of the table; every other byte is its own
    // code point, as in Latin-1.
    if (code >= 0x80 && code <= 0x9F)
        return cp1252_high[code - 0x80];
    return code;
}
