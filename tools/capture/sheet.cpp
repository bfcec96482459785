// sheet.cpp -- the contact sheet: thumbnails laid out in a grid, labelled with a built-in 5x7 font
#include <cctype>
#include <cstring>

#include "timeline/timeline.h"
#include "tools/capture/capture.h"

// One glyph: 7 rows of 5 pixels, '#' set, read top row first. Lower-case
// letters are drawn with the capitals; a character without a glyph is a box.
static const struct {
    // The character this glyph draws, compared with the upper-cased input.
    char c;
    // Seven row strings of five characters each; only '#' sets a pixel.
    const char *rows[7];
} glyphs[] = {
    {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"###..", "#..#.", "#...#", "#...#", "#...#", "#..#.", "###.."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'#', {".#.#.", ".#.#.", "#####", ".#.#.", "#####", ".#.#.", ".#.#."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {'_', {".....", ".....", ".....", ".....", ".....", ".....", "#####"}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
    {'/', {".....", "....#", "...#.", "..#..", ".#...", "#....", "....."}},
    {'(', {"...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."}},
    {')', {".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
};

// Drawn for any character with no entry in glyphs.
static const char *const box_glyph[7] = {"#####", "#...#", "#...#", "#...#", "#...#", "#...#", "#####"};

static const char *const *glyph_rows(char c)
{
    // Upper-casing first lets lower-case letters find the capital glyphs; the cast to unsigned
    // char keeps negative char values valid for toupper.
    char upper = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    // Linear search of a short table; the first match wins.
    for (const auto &g : glyphs) {
        if (g.c == upper)
            return g.rows;
    }
    return box_glyph;
}

// Each glyph takes 6 * scale columns and the trailing gap after the last is dropped: "AB" at scale
// 2 is 2 * 12 - 2 = 22 pixels.
int label_width(int scale, const std::string &text)
{
    // 5 pixels per glyph and 1 between glyphs.
    return text.empty() ? 0 : static_cast<int>(text.size()) * 6 * scale - scale;
}

// Draws white glyphs with their top-left corner at (x, y), each font pixel a scale-by-scale
// square, and returns label_width's result whether or not the text fitted.
int label_draw(Image *image, int x, int y, int scale, const std::string &text)
{
    for (size_t i = 0; i < text.size(); i++) {
        const char *const *rows = glyph_rows(text[i]);
        // Glyph i starts i * 6 * scale pixels from x, the same advance label_width counts.
        int gx = x + static_cast<int>(i) * 6 * scale;
        for (int r = 0; r < 7; r++) {
            for (int c = 0; c < 5; c++) {
                if (rows[r][c] != '#')
                    continue;
                for (int dy = 0; dy < scale; dy++) {
                    for (int dx = 0; dx < scale; dx++) {
                        int px = gx + c * scale + dx, py = y + r * scale + dy;
                        // Pixels outside the image are skipped, so a label may overhang an edge or
                        // start at a negative position.
                        if (px < 0 || py < 0 || px >= image->width || py >= image->height)
                            continue;
                        // rgb is row-major with three bytes per pixel.
                        uint8_t *p = &image->rgb[(static_cast<size_t>(py) * image->width + px) * 3];
                        p[0] = p[1] = p[2] = 255;
                    }
                }
            }
        }
    }
    return label_width(scale, text);
}

void sheet_geometry(int cells, int *width, int *height)
{
    // Rounds up, e.g. 13 cells in 4 columns need 4 rows; the width is a leading gap plus, per
    // column, a thumbnail and the gap after it, and each row's height adds the label band.
    int rows = (cells + SHEET_COLUMNS - 1) / SHEET_COLUMNS;
    *width = SHEET_GAP + SHEET_COLUMNS * (THUMB_WIDTH + SHEET_GAP);
    *height = SHEET_GAP + rows * (THUMB_HEIGHT + LABEL_HEIGHT + SHEET_GAP);
}

// Cells fill left to right, then top to bottom, with the same column and row pitch sheet_geometry
// sizes the sheet by.
void sheet_cell_origin(int i, int *x, int *y)
{
    *x = SHEET_GAP + (i % SHEET_COLUMNS) * (THUMB_WIDTH + SHEET_GAP);
    *y = SHEET_GAP + (i / SHEET_COLUMNS) * (THUMB_HEIGHT + LABEL_HEIGHT + SHEET_GAP);
}

// Writes a shrunk copy of frame into the cell's thumbnail area and two label lines under it; the
// cell must lie inside the sheet, as it does for any index below the count given to
// sheet_geometry.
void sheet_place(Image *sheet, int cell, const Image &frame, const std::string &line1, const std::string &line2)
{
    int ox, oy;
    sheet_cell_origin(cell, &ox, &oy);
    // Box filter: thumbnail pixel (tx, ty) is the mean of the frame pixels
    // from tx * W / THUMB_WIDTH up to (tx + 1) * W / THUMB_WIDTH, and the same down.
    for (int ty = 0; ty < THUMB_HEIGHT; ty++) {
        // Integer bounds split the frame's rows into THUMB_HEIGHT bands that tile it without
        // overlap, e.g. 1080 rows into 180 bands of six.
        int y0 = ty * frame.height / THUMB_HEIGHT, y1 = (ty + 1) * frame.height / THUMB_HEIGHT;
        for (int tx = 0; tx < THUMB_WIDTH; tx++) {
            int x0 = tx * frame.width / THUMB_WIDTH, x1 = (tx + 1) * frame.width / THUMB_WIDTH;
            unsigned sum[3] = {0, 0, 0};
            for (int y = y0; y < y1; y++) {
                const uint8_t *src = &frame.rgb[(static_cast<size_t>(y) * frame.width + x0) * 3];
                // dx walks the band's bytes, three per pixel, starting at column x0 of row y.
                for (int dx = 0; dx < (x1 - x0) * 3; dx += 3) {
                    sum[0] += src[dx];
                    sum[1] += src[dx + 1];
                    sum[2] += src[dx + 2];
                }
            }
            unsigned count = static_cast<unsigned>((x1 - x0) * (y1 - y0));
            uint8_t *dst = &sheet->rgb[(static_cast<size_t>(oy + ty) * sheet->width + ox + tx) * 3];
            for (int c = 0; c < 3; c++)
                dst[c] = static_cast<uint8_t>((sum[c] + count / 2) / count);
        }
    }
    // The first line is drawn at scale 2 (14 pixels high) 4 pixels under the thumbnail; the
    // second, at scale 1, starts 16 pixels lower, leaving 2 pixels between them.
    label_draw(sheet, ox, oy + THUMB_HEIGHT + 4, 2, line1);
    label_draw(sheet, ox, oy + THUMB_HEIGHT + 4 + 16, 1, line2);
}
