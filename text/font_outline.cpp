// font_outline.cpp -- extruded outline glyph lists (codes 0..254 via code page 1252) and centred text
//
// A glyph's outline comes from FreeType unscaled and unhinted, is divided by
// the face's em size (so the em square is one unit), its curves cut into a
// fixed number of straight pieces, and its inside filled by the GLU
// tessellator under the nonzero winding rule that TrueType outlines use. The
// list draws the fill as a front face at z = 0 (normal +z), a back face at
// z = -OUTLINE_EXTRUSION (normal -z) and the side walls between them (outward
// normals, smoothed across gentle bends so curved walls shade round), and ends
// with a translation by the glyph's advance. Nothing in a list touches
// texture state: the title words are sphere-mapped from the eye-space normals.
#include "core/gl.h"
#include "text/font_face.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include FT_OUTLINE_H

enum { OUTLINE_CODE_COUNT = 255, OUTLINE_LIST_COUNT = 256 };
static const int CONIC_STEPS = 8, CUBIC_STEPS = 12;   // straight pieces per curve segment
enum { OUTLINE_POINT_CAP = 16384, OUTLINE_CONTOUR_CAP = 512 };
enum { TRIANGLE_VERTEX_CAP = 3 * 32768, COMBINED_VERTEX_CAP = 8192 };

// cos 35 deg: walls meeting at a flatter bend than this share a smoothed normal.
static const float SMOOTH_BEND_COS = 0.819f;

// Everything one glyph is built from. FreeType's outline walk and the GLU
// tessellator reach it through their user pointers; it lives from one glyph
// to the next only as scratch (each glyph starts by resetting the counts).
struct GlyphBuilder {
    // The outline as closed polylines, em units.
    double outline_points[OUTLINE_POINT_CAP][3];
    int contour_first[OUTLINE_CONTOUR_CAP + 1];
    int point_count, contour_count, outline_overflow;
    double font_unit;    // 1 / units_per_EM
    FT_Vector pen_at;    // last point given by FreeType, font units

    // The tessellator's triangles (x, y), and the vertices it made at crossings.
    float triangle_xy[TRIANGLE_VERTEX_CAP][2];
    int triangle_vertex_count, tess_failed;
    double combined_points[COMBINED_VERTEX_CAP][3];
    int combined_count;

    float wall_normal[OUTLINE_POINT_CAP][2];   // per wall segment of the current contour
};

static GlyphBuilder glyph_builder;

static void close_contour(GlyphBuilder &b)
{
    if (b.contour_count == 0)
        return;
    int first = b.contour_first[b.contour_count - 1];
    // FreeType closes each contour back onto its first point: drop the repeat.
    if (b.point_count - first > 1 && b.outline_points[b.point_count - 1][0] == b.outline_points[first][0] &&
        b.outline_points[b.point_count - 1][1] == b.outline_points[first][1])
        b.point_count--;
    if (b.point_count - first < 3) {   // a contour without area fills nothing
        b.point_count = first;
        b.contour_count--;
    }
    b.contour_first[b.contour_count] = b.point_count;
}

static void add_point(GlyphBuilder &b, double x, double y)
{
    int first = b.contour_first[b.contour_count - 1];
    if (b.point_count > first && b.outline_points[b.point_count - 1][0] == x * b.font_unit &&
        b.outline_points[b.point_count - 1][1] == y * b.font_unit)
        return;
    if (b.point_count == OUTLINE_POINT_CAP) {
        b.outline_overflow = 1;
        return;
    }
    b.outline_points[b.point_count][0] = x * b.font_unit;
    b.outline_points[b.point_count][1] = y * b.font_unit;
    b.outline_points[b.point_count][2] = 0.0;
    b.point_count++;
}

static int on_move(const FT_Vector *to, void *user)
{
    GlyphBuilder &b = *static_cast<GlyphBuilder *>(user);
    close_contour(b);
    if (b.contour_count == OUTLINE_CONTOUR_CAP) {
        b.outline_overflow = 1;
        return 1;
    }
    b.contour_first[b.contour_count++] = b.point_count;
    add_point(b, static_cast<double>(to->x), static_cast<double>(to->y));
    b.pen_at = *to;
    return 0;
}

static int on_line(const FT_Vector *to, void *user)
{
    GlyphBuilder &b = *static_cast<GlyphBuilder *>(user);
    add_point(b, static_cast<double>(to->x), static_cast<double>(to->y));
    b.pen_at = *to;
    return 0;
}

static int on_conic(const FT_Vector *control, const FT_Vector *to, void *user)
{
    GlyphBuilder &b = *static_cast<GlyphBuilder *>(user);
    double x0 = b.pen_at.x, y0 = b.pen_at.y;
    for (int k = 1; k <= CONIC_STEPS; k++) {
        double t = static_cast<double>(k) / CONIC_STEPS, u = 1.0 - t;
        add_point(b, u * u * x0 + 2 * u * t * control->x + t * t * to->x,
                  u * u * y0 + 2 * u * t * control->y + t * t * to->y);
    }
    b.pen_at = *to;
    return 0;
}

static int on_cubic(const FT_Vector *c1, const FT_Vector *c2, const FT_Vector *to, void *user)
{
    GlyphBuilder &b = *static_cast<GlyphBuilder *>(user);
    double x0 = b.pen_at.x, y0 = b.pen_at.y;
    for (int k = 1; k <= CUBIC_STEPS; k++) {
        double t = static_cast<double>(k) / CUBIC_STEPS, u = 1.0 - t;
        double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
        add_point(b, w0 * x0 + w1 * c1->x + w2 * c2->x + w3 * to->x, w0 * y0 + w1 * c1->y + w2 * c2->y + w3 * to->y);
    }
    b.pen_at = *to;
    return 0;
}

static void GLAPIENTRY on_tess_begin(GLenum) {}
static void GLAPIENTRY on_tess_edge_flag(GLboolean) {}   // its presence asks for plain triangles

static void GLAPIENTRY on_tess_vertex(void *data, void *user)
{
    GlyphBuilder &b = *static_cast<GlyphBuilder *>(user);
    const double *p = static_cast<const double *>(data);
    if (b.triangle_vertex_count == TRIANGLE_VERTEX_CAP) {
        b.tess_failed = 1;
        return;
    }
    b.triangle_xy[b.triangle_vertex_count][0] = static_cast<float>(p[0]);
    b.triangle_xy[b.triangle_vertex_count][1] = static_cast<float>(p[1]);
    b.triangle_vertex_count++;
}

static void GLAPIENTRY on_tess_combine(GLdouble coords[3], void *[4], GLfloat[4], void **out, void *user)
{
    GlyphBuilder &b = *static_cast<GlyphBuilder *>(user);
    if (b.combined_count == COMBINED_VERTEX_CAP) {
        b.tess_failed = 1;
        *out = b.combined_points[0];
        return;
    }
    double *p = b.combined_points[b.combined_count++];
    p[0] = coords[0];
    p[1] = coords[1];
    p[2] = coords[2];
    *out = p;
}

static void GLAPIENTRY on_tess_error(GLenum, void *user) { static_cast<GlyphBuilder *>(user)->tess_failed = 1; }

static void fill_outline(GlyphBuilder &b, GLUtesselator *tess)
{
    b.triangle_vertex_count = 0;
    b.combined_count = 0;
    b.tess_failed = 0;
    gluTessBeginPolygon(tess, &b);
    for (int c = 0; c < b.contour_count; c++) {
        gluTessBeginContour(tess);
        for (int i = b.contour_first[c]; i < b.contour_first[c + 1]; i++)
            gluTessVertex(tess, b.outline_points[i], b.outline_points[i]);
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    b.triangle_vertex_count -= b.triangle_vertex_count % 3;
}

// The wall normal at the corner between two segments: smoothed when the bend is gentle.
static void corner_normal(const float *own, const float *other, float *out)
{
    if (own[0] * other[0] + own[1] * other[1] > SMOOTH_BEND_COS) {
        float x = own[0] + other[0], y = own[1] + other[1];
        float length = std::sqrt(x * x + y * y);
        out[0] = x / length;
        out[1] = y / length;
    } else {
        out[0] = own[0];
        out[1] = own[1];
    }
}

// Side walls of one contour. ink_on_left: PostScript-direction outline.
static void draw_walls(GlyphBuilder &b, int c, bool ink_on_left, float depth)
{
    int first = b.contour_first[c], n = b.contour_first[c + 1] - first;
    const double (*p)[3] = b.outline_points + first;
    for (int i = 0; i < n; i++) {
        const double *from = p[i], *to = p[(i + 1) % n];
        float dx = static_cast<float>(to[0] - from[0]), dy = static_cast<float>(to[1] - from[1]);
        float length = std::sqrt(dx * dx + dy * dy);
        // Outward is away from the ink: to the left of the direction of travel
        // for TrueType contours (ink on the right), to the right otherwise.
        float side = ink_on_left ? -1.0f : 1.0f;
        b.wall_normal[i][0] = length > 0.0f ? -dy / length * side : 0.0f;
        b.wall_normal[i][1] = length > 0.0f ? dx / length * side : 0.0f;
    }
    for (int i = 0; i < n; i++) {
        int j = (i + 1) % n;
        float na[2], nb[2];
        corner_normal(b.wall_normal[i], b.wall_normal[(i + n - 1) % n], na);
        corner_normal(b.wall_normal[i], b.wall_normal[j], nb);
        float ax = static_cast<float>(p[i][0]), ay = static_cast<float>(p[i][1]);
        float bx = static_cast<float>(p[j][0]), by = static_cast<float>(p[j][1]);
        // Counter-clockwise seen from outside the wall.
        if (ink_on_left) {
            glNormal3f(nb[0], nb[1], 0.0f); glVertex3f(bx, by, 0.0f);
            glNormal3f(na[0], na[1], 0.0f); glVertex3f(ax, ay, 0.0f);
            glNormal3f(na[0], na[1], 0.0f); glVertex3f(ax, ay, -depth);
            glNormal3f(nb[0], nb[1], 0.0f); glVertex3f(bx, by, -depth);
        } else {
            glNormal3f(na[0], na[1], 0.0f); glVertex3f(ax, ay, 0.0f);
            glNormal3f(nb[0], nb[1], 0.0f); glVertex3f(bx, by, 0.0f);
            glNormal3f(nb[0], nb[1], 0.0f); glVertex3f(bx, by, -depth);
            glNormal3f(na[0], na[1], 0.0f); glVertex3f(ax, ay, -depth);
        }
    }
}

// Compiles list `list` for one code and fills its metrics record.
static void build_outline_glyph(GlyphBuilder &b, const OpenFace &open, GLUtesselator *tess, uint8_t code,
                                unsigned list, GlyphMetricsFloat *metrics)
{
    FT_Face face = open.face;
    FT_UInt index = FT_Get_Char_Index(face, cp1252_to_unicode(code));   // 0: the face's missing-glyph shape
    memset(metrics, 0, sizeof *metrics);
    b.point_count = b.contour_count = b.outline_overflow = 0;
    b.contour_first[0] = 0;
    float advance = 0.0f;
    bool ink_on_left = false;

    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
        face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_GlyphSlot slot = face->glyph;
        FT_Pos advance_units = slot->metrics.horiAdvance;
        if (open.synthetic_bold) {
            FT_Pos strength = face->units_per_EM / 24;
            FT_Outline_EmboldenXY(&slot->outline, strength, strength);
            advance_units += strength;
        }
        ink_on_left = FT_Outline_Get_Orientation(&slot->outline) == FT_ORIENTATION_POSTSCRIPT;
        static const FT_Outline_Funcs walk = {on_move, on_line, on_conic, on_cubic, 0, 0};
        FT_Outline_Decompose(&slot->outline, &walk, &b);
        close_contour(b);
        advance = static_cast<float>(advance_units * b.font_unit);
    } else {
        fprintf(stderr, "fonts: glyph %d of \"%s\" cannot be loaded; its list only advances\n",
                code, face->family_name);
    }
    if (b.outline_overflow)
        fprintf(stderr, "fonts: glyph %d of \"%s\" has more outline than fits; drawn in part\n",
                code, face->family_name);

    glNewList(list, GL_COMPILE);
    if (b.contour_count > 0) {
        fill_outline(b, tess);
        if (b.tess_failed)
            fprintf(stderr, "fonts: glyph %d of \"%s\" could not be filled completely\n", code, face->family_name);
        glBegin(GL_TRIANGLES);
        glNormal3f(0.0f, 0.0f, 1.0f);
        for (int v = 0; v < b.triangle_vertex_count; v++)
            glVertex3f(b.triangle_xy[v][0], b.triangle_xy[v][1], 0.0f);
        glNormal3f(0.0f, 0.0f, -1.0f);
        for (int v = b.triangle_vertex_count - 1; v >= 0; v--)   // reversed: faces -z
            glVertex3f(b.triangle_xy[v][0], b.triangle_xy[v][1], -OUTLINE_EXTRUSION);
        glEnd();
        glBegin(GL_QUADS);
        for (int c = 0; c < b.contour_count; c++)
            draw_walls(b, c, ink_on_left, OUTLINE_EXTRUSION);
        glEnd();

        double min_x = b.outline_points[0][0], max_x = min_x, min_y = b.outline_points[0][1], max_y = min_y;
        for (int i = 1; i < b.point_count; i++) {
            min_x = fmin(min_x, b.outline_points[i][0]);
            max_x = fmax(max_x, b.outline_points[i][0]);
            min_y = fmin(min_y, b.outline_points[i][1]);
            max_y = fmax(max_y, b.outline_points[i][1]);
        }
        metrics->gmfBlackBoxX = static_cast<float>(max_x - min_x);
        metrics->gmfBlackBoxY = static_cast<float>(max_y - min_y);
        metrics->gmfptGlyphOriginX = static_cast<float>(min_x);
        metrics->gmfptGlyphOriginY = static_cast<float>(max_y);
    }
    glTranslatef(advance, 0.0f, 0.0f);
    glEndList();
    metrics->gmfCellIncX = advance;
    metrics->gmfCellIncY = 0.0f;
}

static void build_outline_set(GlyphBuilder &b, int set, GLUtesselator *tess)
{
    const FontSetFace &source = font_sets[set];
    unsigned base = glGenLists(OUTLINE_LIST_COUNT);
    outline_font_base[set] = base;
    memset(outline_glyph_metrics[set], 0, sizeof outline_glyph_metrics[set]);
    glNewList(base + 255, GL_COMPILE);   // code 255: draws nothing, moves nothing
    glEndList();

    OpenFace open;
    if (!open_font_face(source.face, OUTLINE_FONT_WEIGHT, &open))
        return;
    b.font_unit = 1.0 / open.face->units_per_EM;
    // Codes that share a glyph (the control codes and the undefined ones all
    // show the missing-glyph shape) call the list of the first code with that
    // glyph instead of building the same geometry again: the same commands
    // run, for a fraction of the start-up time.
    FT_UInt glyph_of_code[OUTLINE_CODE_COUNT];
    for (int code = 0; code < OUTLINE_CODE_COUNT; code++) {
        glyph_of_code[code] = FT_Get_Char_Index(open.face, cp1252_to_unicode(static_cast<uint8_t>(code)));
        int first = 0;
        while (glyph_of_code[first] != glyph_of_code[code])
            first++;
        if (first < code) {
            glNewList(base + code, GL_COMPILE);
            glCallList(base + first);
            glEndList();
            outline_glyph_metrics[set][code] = outline_glyph_metrics[set][first];
            continue;
        }
        build_outline_glyph(b, open, tess, static_cast<uint8_t>(code), base + code, &outline_glyph_metrics[set][code]);
    }
    font_face_close(&open);
}

void build_outline_fonts()
{
    GLUtesselator *tess = gluNewTess();
    if (tess == nullptr) {
        fprintf(stderr, "fonts: no GLU tessellator; the outline sets stay empty\n");
        for (int set = 0; set < FONT_COUNT; set++)
            outline_font_base[set] = glGenLists(OUTLINE_LIST_COUNT);
        return;
    }
    gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(on_tess_begin));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG, reinterpret_cast<_GLUfuncptr>(on_tess_edge_flag));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(on_tess_vertex));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(on_tess_combine));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(on_tess_error));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessNormal(tess, 0.0, 0.0, 1.0);   // triangles come out counter-clockwise seen from +z

    for (int set = 0; set < FONT_COUNT; set++)
        build_outline_set(glyph_builder, set, tess);
    gluDeleteTess(tess);
}

void draw_text_centred(unsigned base, const GlyphMetricsFloat *metrics, const char *text)
{
    float width = 0.0f;
    for (const char *c = text; *c != '\0'; c++)
        width += metrics[static_cast<uint8_t>(*c)].gmfCellIncX;
    glTranslatef(-width / 2.0f, 0.0f, 0.0f);
    glPushAttrib(GL_LIST_BIT);
    glListBase(base);
    glCallLists(static_cast<GLsizei>(strlen(text)), GL_UNSIGNED_BYTE, text);
    glPopAttrib();
}
