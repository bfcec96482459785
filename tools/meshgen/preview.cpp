// preview.cpp -- a small software rasteriser that draws each mesh's preview sheet as a PNG
#include "meshgen.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

// The sheet holds three columns by two rows of 360-pixel panels, so it is 1080 by 720 pixels.
static const int PANEL = 360, COLUMNS = 3, ROWS = 2, SHEET_W = PANEL * COLUMNS, SHEET_H = PANEL * ROWS;

struct View {
    V3 right, up, forward;   // forward points into the screen
};

// Angles are in degrees. At azimuth 0 and elevation 0 the view looks along +y with right along +x
// and up along +z. A positive elevation tips forward downward, so the camera looks down from
// above.
static View make_view(double azimuth, double elevation)
{
    double a = azimuth * M_PI / 180, e = elevation * M_PI / 180;
    V3 forward = {std::sin(a) * std::cos(e), std::cos(a) * std::cos(e), -std::sin(e)};
    V3 right = {std::cos(a), -std::sin(a), 0};
    V3 up = cross(right, forward);
    // Flipping up keeps its z part non-negative, so the mesh never appears upside down on screen.
    if (up.z < 0)
        up = up * -1;
    return {right, up, forward};
}

// Rotates the mesh's own up axis onto z.
static V3 to_z_up(V3 p, int up)
{
    // For up 1, y is carried to z. For up 0, x is carried to z. Any other value leaves the point
    // as it is.
    if (up == 1)
        return {p.x, -p.z, p.y};
    if (up == 0)
        return {p.y, p.z, p.x};
    return p;
}

static void draw_panel(std::vector<uint8_t> &rgb, int column, int row, const Shape &shape, int up, const View &view,
                       bool silhouette, bool chrome)
{
    std::vector<V3> screen(shape.vertices.size());
    double lo_x = 1e30, hi_x = -1e30, lo_y = 1e30, hi_y = -1e30;
    for (size_t i = 0; i < shape.vertices.size(); i++) {
        V3 p = to_z_up(shape.vertices[i], up);
        screen[i] = {dot(p, view.right), dot(p, view.up), dot(p, view.forward)};
    }
    // The bounds cover only vertices that some triangle uses, so stray vertices do not affect the
    // framing.
    for (uint32_t i : shape.indices) {
        lo_x = std::min(lo_x, screen[i].x), hi_x = std::max(hi_x, screen[i].x);
        lo_y = std::min(lo_y, screen[i].y), hi_y = std::max(hi_y, screen[i].y);
    }
    // The larger extent is fitted into 336 pixels, which leaves a 12-pixel margin on each side.
    // For example, an extent of 100 by 50 gives a scale of 3.36.
    double scale = (PANEL - 24) / std::max(hi_x - lo_x, hi_y - lo_y);
    double mid_x = (lo_x + hi_x) / 2, mid_y = (lo_y + hi_y) / 2;
    // Screen y is negated because pixel rows grow downward. The z value stays as depth along
    // forward, so a smaller z is nearer.
    for (V3 &s : screen)
        s = {PANEL / 2.0 + (s.x - mid_x) * scale, PANEL / 2.0 - (s.y - mid_y) * scale, s.z};

    std::vector<double> depth(PANEL * PANEL, 1e30);
    auto put = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b) {
        // row * PANEL + y gives the sheet row and column * PANEL + x the sheet column, with 3
        // bytes per pixel.
        size_t o = (static_cast<size_t>(row * PANEL + y) * SHEET_W + column * PANEL + x) * 3;
        rgb[o] = r, rgb[o + 1] = g, rgb[o + 2] = b;
    };
    for (int y = 0; y < PANEL; y++)
        for (int x = 0; x < PANEL; x++) {
            // Silhouette panels get an orange-red background. Their triangles keep r, g and bl at
            // 0, so the shape is drawn black.
            if (silhouette)
                put(x, y, 216, 30, 0);
            else
                put(x, y, 40, 44, 52);
        }
    for (size_t t = 0; t + 2 < shape.indices.size(); t += 3) {
        uint32_t ia = shape.indices[t], ib = shape.indices[t + 1], ic = shape.indices[t + 2];
        V3 a = screen[ia], b = screen[ib], c = screen[ic];
        // The normal comes from the z-up mesh positions, so it lies in the same space as the view
        // axes.
        V3 n = normalize(cross(to_z_up(shape.vertices[ib], up) - to_z_up(shape.vertices[ia], up),
                               to_z_up(shape.vertices[ic], up) - to_z_up(shape.vertices[ia], up)));
        double nx = dot(n, view.right), ny = dot(n, view.up), nz = dot(n, view.forward);
        if (nz > 0)
            nx = -nx, ny = -ny, nz = -nz;   // two-sided: face the viewer
        uint8_t r = 0, g = 0, bl = 0;
        if (!silhouette && chrome) {
            // Reflection of the view ray: sky above the horizon, dark ground below.
            double ry = 2 * ny * (-nz);
            // Reflections above the horizon get k from 0.55 to 1.0, and those below get 0.25 down
            // to 0.05. The band is 1 at the horizon and about 0.09 at ry = 0.2.
            double k = ry > 0 ? 0.55 + 0.45 * ry : 0.25 + 0.2 * ry;
            double band = std::exp(-ry * ry * 60);
            r = static_cast<uint8_t>(std::clamp(255 * (k * 0.85 + band * 0.3), 0.0, 255.0));
            g = static_cast<uint8_t>(std::clamp(255 * (k * 0.9 + band * 0.25), 0.0, 255.0));
            bl = static_cast<uint8_t>(std::clamp(255 * (k * 1.0 + band * 0.1), 0.0, 255.0));
        } else if (!silhouette) {
            // A fixed light in view space gives grey levels from 40 to 240.
            double light = std::max(0.0, -0.45 * nx + 0.55 * ny - 0.70 * nz);
            uint8_t v = static_cast<uint8_t>(std::clamp(40 + 200 * light, 0.0, 255.0));
            r = v, g = v, bl = v;
        }
        // This is twice the signed area. Dividing the weights by it makes them come out positive
        // inside the triangle for either winding.
        double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::fabs(area) < 1e-12)
            continue;
        // The triangle's pixel box is clamped to the panel, so off-panel parts are never written.
        int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        int x1 = std::min(PANEL - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        int y1 = std::min(PANEL - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++) {
                // Coverage is tested at the pixel centre.
                double px = x + 0.5, py = y + 0.5;
                double w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                double w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                double w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0)
                    continue;
                double z = w0 * a.z + w1 * b.z + w2 * c.z;
                // The nearer fragment wins. On equal depth, the triangle drawn first keeps the
                // pixel.
                if (z >= depth[y * PANEL + x])
                    continue;
                depth[y * PANEL + x] = z;
                put(x, y, r, g, bl);
            }
    }
}

bool write_preview_png(const std::string &path, const Shape &shape, int up, bool chrome)
{
    std::vector<uint8_t> rgb(static_cast<size_t>(SHEET_W) * SHEET_H * 3);
    // The three views are front-on, from the side, and from behind-left and 32 degrees above.
    const View views[COLUMNS] = {make_view(0, 8), make_view(90, 8), make_view(215, 32)};
    for (int column = 0; column < COLUMNS; column++) {
        // The top row shows silhouettes and the bottom row shows the shaded meshes.
        draw_panel(rgb, column, 0, shape, up, views[column], true, chrome);
        draw_panel(rgb, column, 1, shape, up, views[column], false, chrome);
    }
    FILE *file = fopen(path.c_str(), "wb");
    if (file == nullptr) {
        fprintf(stderr, "meshgen: cannot write %s\n", path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on any error. The writer is then freed, the file closed and false
    // returned.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(file);
        fprintf(stderr, "meshgen: PNG error writing %s\n", path.c_str());
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, SHEET_W, SHEET_H, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows go top to bottom, each SHEET_W * 3 bytes.
    for (int y = 0; y < SHEET_H; y++)
        png_write_row(png, &rgb[static_cast<size_t>(y) * SHEET_W * 3]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    fclose(file);
    return true;
}
