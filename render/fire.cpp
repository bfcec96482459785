// fire.cpp -- the heat simulation, its palette and its point rendering
#include "render/fire.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/gl.h"
#include "core/platform.h"
#include "core/frame.h"
#include "render/fire_sprite.h"

FireState fire;
float fire_colours[FIRE_PALETTE_SETS * FIRE_PALETTE_ENTRIES][3];
int32_t fire_wave_x[80], fire_wave_y[80];
int32_t fire_shift_x[60], fire_shift_y[60];

// The file's bytes, kept static so that start-up allocates nothing for them.
static uint8_t palette_bytes[FIRE_PALETTE_BYTES];

static inline int cell(int x, int y, int z) { return x * 1000 + y * 50 + z; }

// Shifts raw so that its minimum is 0, then scales it so that its maximum
// becomes scale, truncating every value.
static void scale_table(const float *raw, int32_t *out, int count, float scale)
{
    float lowest = raw[0], highest = raw[0];
    for (int p = 1; p < count; p++) {
        if (raw[p] < lowest)
            lowest = raw[p];
        if (raw[p] > highest)
            highest = raw[p];
    }
    highest -= lowest;
    float factor = scale / highest;
    for (int p = 0; p < count; p++) {
        float shifted = raw[p] - lowest;
        out[p] = static_cast<int32_t>(shifted * factor);
    }
}

void fire_build_tables()
{
    const float pi = 3.1415927f;
    float wave_x[80], wave_y[80], shift_x[60], shift_y[60];
    for (int p = 0; p < 80; p++) {
        float a = p * pi / 20;
        wave_x[p] = static_cast<float>(sin(2 * a) + cos(2 * a));
        wave_y[p] = static_cast<float>(2 * sin(2 * a) + 3 * cos(4 * a) - sin(a));
        if (p < 60) {
            shift_x[p] = static_cast<float>(4 * sin(6 * a) - cos(8 * a) + sin(4 * a / 3) * sin(2 * a / 3));
            shift_y[p] = static_cast<float>(4 * cos(4 * a) - cos(8 * a) + sin(4 * a / 3) * sin(2 * a));
        }
    }
    scale_table(wave_x, fire_wave_x, 80, 4096.0f);
    scale_table(wave_y, fire_wave_y, 80, 4096.0f);
    scale_table(shift_x, fire_shift_x, 60, 60.0f);
    scale_table(shift_y, fire_shift_y, 60, 60.0f);
}

static char palette_failure[160];

const char *fire_palette_failure_reason() { return palette_failure; }

int fire_load_palette(const char *path)
{
    memset(fire_colours, 0, sizeof fire_colours);
    palette_failure[0] = '\0';
    FILE *file = fopen(path, "rb");
    if (file == nullptr) {
        snprintf(palette_failure, sizeof palette_failure, "it cannot be opened: %s", strerror(errno));
        return 0;
    }
    // Three blocks of 65536 bytes; a short file stops the count early.
    size_t got = 0;
    for (int block = 0; block < 3; block++)
        got += fread(palette_bytes + block * 65536, 1, 65536, file);
    bool read_error = ferror(file) != 0;
    int read_errno = errno;
    fclose(file);
    if (read_error) {
        snprintf(palette_failure, sizeof palette_failure, "it cannot be read: %s", strerror(read_errno));
        return 0;
    }
    if (got < FIRE_PALETTE_BYTES) {
        snprintf(palette_failure, sizeof palette_failure, "short data: %zu bytes, %d needed (64 sets of 1024 r, g, b)",
                 got, static_cast<int>(FIRE_PALETTE_BYTES));
        return 0;
    }
    for (int i = 0; i < FIRE_PALETTE_SETS * FIRE_PALETTE_ENTRIES; i++)
        for (int c = 0; c < 3; c++)
            fire_colours[i][c] = palette_bytes[i * 3 + c] / 255.0f;
    return 1;
}

void fire_init()
{
    fire_build_tables();
    memset(fire.grids, 0, sizeof fire.grids);
    fire_sprite_init();
    if (!fire_load_palette(FIRE_PALETTE_PATH)) {
        // The reason first, so it is on standard error while the box waits.
        fprintf(stderr, "Demo DOve: %s cannot be used: %s\n", FIRE_PALETTE_PATH, palette_failure);
        show_message_box(FIRE_PALETTE_PATH, "Error", MESSAGE_ICON_ERROR);
        post_quit_message(1);
    }
}

void fire_reset(float start)
{
    fire.step_count = 0;
    fire.start_time = static_cast<uint32_t>(start);
    fire.palette_time = fire.start_time + 0.01f;
}

void fire_advance(float t)
{
    fire.step_count++;
    if (fire.step_count % 2 == 0)
        fire_step(fire.grids[1], fire.grids[0], t);
    else
        fire_step(fire.grids[0], fire.grids[1], t);
}

// Layers 1..49 of one column: the mean of the columns around it one layer
// down and of itself, over `divisor` (terms + 1). Count and divisor are
// constants per instance, so the inner loop unrolls and the division becomes a
// multiply.
template <int count, int divisor>
static void blur_column(const int32_t *const *below, const int32_t *self, int32_t *out)
{
    for (int z = 1; z < FIRE_D; z++) {
        int32_t sum = self[z];
        for (int k = 0; k < count; k++)
            sum += below[k][z - 1];
        out[z] = sum / divisor;
    }
}

// One step: inject the two wave profiles into layer 0 of the source, fade it
// by e / 5 while e = t - start_time is below 5 s, advance the colour set at
// most once when e has reached palette_time, then write layers 1..49 of the
// destination as the truncated mean of the 3x3 columns one layer down plus
// the cell itself (divisors 11 inner, 8 side, 6 corner). Layer 0 of the
// destination keeps what it got when it was last the source.
void fire_step(FireGrid &src, FireGrid &dst, float t)
{
    const int32_t *wave_x = fire_wave_x + fire_shift_x[fire.phase];
    const int32_t *wave_y = fire_wave_y + fire_shift_y[fire.phase];
    for (int x = 0; x < FIRE_W; x++)
        for (int y = 0; y < FIRE_H; y++)
            src[cell(x, y, 0)] = wave_x[x] + wave_y[y];

    // A negative entry time (the clock restarted inside an entry) would make
    // negative heat; the fade then holds at 0 instead.
    float e = t - fire.start_time;
    if (e < 5) {
        float fade = e > 0 ? e / 5 : 0.0f;
        for (int x = 0; x < FIRE_W; x++)
            for (int y = 0; y < FIRE_H; y++) {
                int32_t &v = src[cell(x, y, 0)];
                v = static_cast<int32_t>(fade * v);
            }
    }

    if (e >= fire.palette_time) {
        fire.palette_index++;
        if (fire.palette_index == FIRE_PALETTE_SETS)
            fire.palette_index = 0;
        fire.palette_time += 0.01f;
    }

    for (int x = 0; x < FIRE_W; x++)
        for (int y = 0; y < FIRE_H; y++) {
            const int32_t *below[9];
            int count = 0;
            for (int nx = x - 1; nx <= x + 1; nx++)
                for (int ny = y - 1; ny <= y + 1; ny++)
                    if (nx >= 0 && nx < FIRE_W && ny >= 0 && ny < FIRE_H)
                        below[count++] = src + cell(nx, ny, 0);
            const int32_t *self = src + cell(x, y, 0);
            int32_t *out = dst + cell(x, y, 0);
            if (count == 9)
                blur_column<9, 11>(below, self, out);
            else if (count == 6)
                blur_column<6, 8>(below, self, out);
            else
                blur_column<4, 6>(below, self, out);
        }
}

const float *fire_point_colour(int32_t v)
{
    static const float visible_from = (fire_invisible_byte() + 0.5f) / 255.0f;
    if (v <= 0)
        return nullptr;
    const int last = FIRE_PALETTE_SETS * FIRE_PALETTE_ENTRIES - 1;
    const int base = fire.palette_index * FIRE_PALETTE_ENTRIES;
    // Heat beyond the table (late sets, hot cells) takes the last colour.
    const float *rgb = fire_colours[v > last - base ? last : base + v];
    if (rgb[0] < visible_from && rgb[1] < visible_from && rgb[2] < visible_from)
        return nullptr;
    return rgb;
}

// The frame's points, gathered by fire_draw: fixed capacity, one per cell.
static struct {
    float position[FIRE_CELLS][3];
    float colour[FIRE_CELLS][4];
} fire_points;

// One point per cell that fire_point_colour gives a colour, alpha 0.012,
// each a 25-pixel disc with the bowl profile of fire_sprite.h drawn by the
// fire's own sprite program or profile texture (never the driver's point
// smoothing); on the shader path into a reduced-resolution target that is
// added back over the fire's screen rectangle (fire_sprite.h). The points
// are gathered into arrays and drawn by one call, in the order a
// glBegin/glEnd of them would give them: the same pixels, for 0.5-1.4 ms
// less CPU a frame on a software renderer than as up to 20,000 glVertex
// calls. The current colour is left at the last point's, as that
// glBegin/glEnd would leave it.
void fire_draw(const FireGrid &grid)
{
    const float alpha = fire_sprite.vertex_alpha;
    if (scene_pixels_unseen) {
        // A walk's unseen frame: the points would only make pixels; set the
        // current colour the last drawn point would leave, and nothing else.
        for (int z = FIRE_D - 1; z >= 0; z--)
            for (int y = FIRE_H - 1; y >= 0; y--)
                for (int x = FIRE_W - 1; x >= 0; x--)
                    if (const float *rgb = fire_point_colour(grid[cell(x, y, z)])) {
                        glColor4f(rgb[0], rgb[1], rgb[2], alpha);
                        return;
                    }
        return;
    }
    int count = 0;
    for (int z = 0; z < FIRE_D; z++)
        for (int y = 0; y < FIRE_H; y++)
            for (int x = 0; x < FIRE_W; x++)
                if (const float *rgb = fire_point_colour(grid[cell(x, y, z)])) {
                    float *colour = fire_points.colour[count], *position = fire_points.position[count];
                    colour[0] = rgb[0];
                    colour[1] = rgb[1];
                    colour[2] = rgb[2];
                    colour[3] = alpha;
                    position[0] = x - 10.0f;
                    position[1] = y - 10.0f;
                    position[2] = z - 25.0f;
                    count++;
                }
    if (count == 0)
        return;   // no point: the current colour stays, as an empty glBegin/glEnd leaves it
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, fire_points.position);
    glColorPointer(4, GL_FLOAT, 0, fire_points.colour);
    glDrawArrays(GL_POINTS, 0, count);
    glPopClientAttrib();
    glColor4fv(fire_points.colour[count - 1]);
}

void fire_render()
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDisable(GL_LIGHTING);

    glActiveTextureARB(GL_TEXTURE1_ARB);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_2D);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_2D);

    glDisable(GL_DEPTH_TEST);

    fire_sprite_begin(fire.scale);
    fire_draw(fire.grids[fire.step_count % 2 == 0 ? 0 : 1]);
    fire_sprite_end();

    fire.phase++;
    if (fire.phase > 40)
        fire.phase = 0;

    glPointSize(1);
}

void scene_fire()
{
    scene_clear_colour[0] = 0.0f;
    scene_clear_colour[1] = 0.0f;
    scene_clear_colour[2] = 0.0f;
    fire_advance(frame_times.entry_time);
    fire_render();
}
