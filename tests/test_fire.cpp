// test_fire.cpp -- the fire: tables, one step on hand-made grids, the clocks, drawing, the palette file
#include <gtest/gtest.h>

#include <string>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <cstring>
#include <vector>

#include "core/gl.h"
#include "core/platform.h"
#include "render/fire.h"
#include "render/fire_sprite.h"
#include "support/gl_env.h"
#include "support/test_files.h"
#include "timeline/scene_pass.h"
#include "timeline/timeline.h"

static int at(int x, int y, int z) { return x * 1000 + y * 50 + z; }

// Grids for the step tests, static: 80 KB each.
static FireGrid src, dst;

// Every test starts from the start-up state: tables built, grids zero, reset at 0.
class Fire : public ::testing::Test {
protected:
    void SetUp() override
    {
        fire_build_tables();
        fire = FireState{};
        memset(src, 0, sizeof src);
        memset(dst, 0, sizeof dst);
        fire_reset(0);
    }
};

TEST_F(Fire, TablesStartWithTheKnownValuesAndStayInRange)
{
    struct Case { const char *name; const int32_t *table; int count; int32_t top; int32_t first[6]; };
    const Case cases[] = {
        { "wave_x",  fire_wave_x,  80, 4096, { 3514, 3895, 4096, 4095, 3895, 3514 } },
        { "wave_y",  fire_wave_y,  80, 4096, { 3661, 3614, 3154, 2499, 1932, 1682 } },
        { "shift_x", fire_shift_x, 60,   60, {   24,   46,   56,   42,   17,    4 } },
        { "shift_y", fire_shift_y, 60,   60, {   58,   58,   53,   39,   19,   11 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (int p = 0; p < 6; p++)
            EXPECT_EQ(c.table[p], c.first[p]) << "p " << p;
        int lowest = c.table[0], highest = c.table[0];
        for (int p = 0; p < c.count; p++) {
            lowest = std::min(lowest, c.table[p]);
            highest = std::max(highest, c.table[p]);
        }
        EXPECT_EQ(lowest, 0);
        EXPECT_LE(highest, c.top);
        EXPECT_GE(highest, c.top - 1);   // the maximum truncates to S or just below
    }
}

// The rise and blur written out the slow way, for comparison.
static int32_t reference_cell(const FireGrid &s, int x, int y, int z)
{
    int32_t sum = s[at(x, y, z)];
    int terms = 1;
    for (int nx = x - 1; nx <= x + 1; nx++)
        for (int ny = y - 1; ny <= y + 1; ny++)
            if (nx >= 0 && nx < 20 && ny >= 0 && ny < 20) {
                sum += s[at(nx, ny, z - 1)];
                terms++;
            }
    return sum / (terms + 1);
}

TEST_F(Fire, StepDividesInnerSideAndCornerColumnsBy11_8_6)
{
    // Layer 4 all 100, layer 5 all 12: layer 5 of dst is (n * 100 + 12) / (n + 2).
    for (int x = 0; x < 20; x++)
        for (int y = 0; y < 20; y++) {
            src[at(x, y, 4)] = 100;
            src[at(x, y, 5)] = 12;
        }
    fire_step(src, dst, 10.0f);
    struct Case { int x, y; int32_t expected; };
    const Case cases[] = {
        {  0,  0, 412 / 6 }, { 19,  0, 412 / 6 }, {  0, 19, 412 / 6 }, { 19, 19, 412 / 6 },   // 68
        {  0,  7, 612 / 8 }, { 19,  7, 612 / 8 }, {  7,  0, 612 / 8 }, {  7, 19, 612 / 8 },   // 76
        {  1,  1, 912 / 11 }, { 18, 18, 912 / 11 }, { 10,  5, 912 / 11 }, { 1, 18, 912 / 11 }, // 82
    };
    for (const Case &c : cases)
        EXPECT_EQ(dst[at(c.x, c.y, 5)], c.expected) << "column " << c.x << ", " << c.y;
}

TEST_F(Fire, StepMovesAHotCellUpAndSideways)
{
    // A lone hot cell near a corner, away from any symmetry: x = 0, y = 18, z = 20.
    src[at(0, 18, 20)] = 1320;
    fire_step(src, dst, 10.0f);
    EXPECT_EQ(dst[at(0, 18, 21)], 1320 / 8);    // side column, itself one layer down
    EXPECT_EQ(dst[at(0, 19, 21)], 1320 / 6);    // corner
    EXPECT_EQ(dst[at(1, 19, 21)], 1320 / 8);    // side along y = 19
    EXPECT_EQ(dst[at(1, 17, 21)], 1320 / 11);   // inner
    EXPECT_EQ(dst[at(0, 16, 21)], 0);           // two columns away
    EXPECT_EQ(dst[at(2, 18, 21)], 0);
    EXPECT_EQ(dst[at(0, 18, 20)], 1320 / 8);    // the self term of its own layer
    EXPECT_EQ(dst[at(1, 18, 20)], 0);           // heat never moves sideways in its own layer
    EXPECT_EQ(dst[at(0, 18, 19)], 0);           // nor down
}

TEST_F(Fire, StepWritesEveryColumnOfLayers1To49AndMatchesTheSlowWay)
{
    uint32_t state = 12345;
    for (int i = 0; i < FIRE_CELLS; i++) {
        state = state * 1103515245u + 12345u;
        src[i] = static_cast<int32_t>((state >> 8) % 9000);
    }
    for (int i = 0; i < FIRE_CELLS; i++)
        dst[i] = -7;
    fire.phase = 13;
    fire_step(src, dst, 10.0f);

    int wrong = 0;
    for (int x = 0; x < 20; x++)
        for (int y = 0; y < 20; y++) {
            EXPECT_EQ(dst[at(x, y, 0)], -7) << "layer 0 of dst must be left alone";
            for (int z = 1; z < 50; z++)
                if (dst[at(x, y, z)] != reference_cell(src, x, y, z))
                    wrong++;
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(Fire, InjectionUsesTheShiftedWavesAlongXAndY)
{
    fire.phase = 40;   // the last phase, the highest index into the shift tables
    fire_step(src, dst, 10.0f);
    for (int x = 0; x < 20; x++)
        for (int y = 0; y < 20; y++)
            ASSERT_EQ(src[at(x, y, 0)],
                      fire_wave_x[fire_shift_x[40] + x] + fire_wave_y[fire_shift_y[40] + y])
                << x << ", " << y;
    EXPECT_NE(src[at(3, 11, 0)], src[at(11, 3, 0)]);   // x and y are not interchangeable here
}

TEST_F(Fire, FadeInScalesTheInjectionBelowFiveSeconds)
{
    struct Case { float start, t; float fraction; };
    const Case cases[] = {
        { 0.0f, 2.5f, 0.5f },    // e = 2.5
        { 0.0f, 4.99f, 4.99f / 5 },
        { 0.0f, 5.0f, 1.0f },    // e = 5 exactly: no fade
        { 0.0f, 7.0f, 1.0f },
        { 3.7f, 5.5f, 0.5f },    // start truncates to 3: e = 2.5
        { 0.0f, 0.0f, 0.0f },    // an entry's first frame
        { 0.0f, -1.5f, 0.0f },   // the clock restarted inside the entry: no negative heat
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << " t " << c.t);
        fire_reset(c.start);
        fire_step(src, dst, c.t);
        for (int x = 0; x < 20; x++)
            for (int y = 0; y < 20; y++) {
                int32_t full = fire_wave_x[fire_shift_x[0] + x] + fire_wave_y[fire_shift_y[0] + y];
                ASSERT_EQ(src[at(x, y, 0)], static_cast<int32_t>(c.fraction * full)) << x << ", " << y;
            }
    }
}

TEST_F(Fire, ColourClockAdvancesAtMostOncePerStepAndWraps)
{
    fire.palette_index = 62;
    fire_step(src, dst, 0.0f);   // e = 0 is below the first advance at 0.01
    EXPECT_EQ(fire.palette_index, 62);
    EXPECT_FLOAT_EQ(fire.palette_time, 0.01f);

    fire_step(src, dst, 3.0f);   // far behind: still only one advance
    EXPECT_EQ(fire.palette_index, 63);
    EXPECT_FLOAT_EQ(fire.palette_time, 0.02f);

    fire_step(src, dst, 3.0f);
    EXPECT_EQ(fire.palette_index, 0);
    fire_step(src, dst, 3.0f);
    EXPECT_EQ(fire.palette_index, 1);
}

TEST_F(Fire, ResetTruncatesTheStartAndRestartsTheStepCount)
{
    fire.step_count = 17;
    fire_reset(7.9f);
    EXPECT_EQ(fire.step_count, 0);
    EXPECT_EQ(fire.start_time, 7u);
    EXPECT_FLOAT_EQ(fire.palette_time, 7.01f);
}

// Drawing: a side view in which world x runs across the screen (24 units over
// 1024 px, world x = 0, cell x = 10, at column 512) and world z up it (z
// -26..-20 over 768 px), so layer 0 (z = -25) lies on row 128 and layer 1 on
// row 256. The 20 cells of a row along y fall on the same pixel.
static void side_view()
{
    glViewport(0, 0, 1024, 768);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-12, 12, -26, -20, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(-90, 1, 0, 0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

static void all_colours(float r, float g, float b)
{
    for (auto &rgb : fire_colours)
        rgb[0] = r, rgb[1] = g, rgb[2] = b;
}

class FireDrawing : public Fire {
protected:
    void SetUp() override
    {
        gl_context_open();
        Fire::SetUp();
        all_colours(1, 1, 1);
    }
};

TEST_F(FireDrawing, FirstStepAfterStartUpWritesAndDrawsGrid1)
{
    frame_times.entry_time = 10.0f;   // past the fade-in
    scene_clear_colour[0] = 0.5f;
    side_view();
    scene_fire();

    EXPECT_EQ(fire.step_count, 1);
    EXPECT_EQ(fire.phase, 1);
    EXPECT_EQ(scene_clear_colour[0], 0.0f);
    EXPECT_GT(fire.grids[0][at(10, 10, 0)], 0) << "grid 0 was the source: injected";
    EXPECT_EQ(fire.grids[0][at(10, 10, 1)], 0);
    EXPECT_EQ(fire.grids[1][at(10, 10, 0)], 0) << "grid 1 was written from layer 1 up";
    EXPECT_GT(fire.grids[1][at(10, 10, 1)], 0);

    // Grid 1 drawn: its layer 1 lights row 256, its empty layer 0 leaves row 128 dark.
    EXPECT_GT(read_pixel(512, 256).r, 20);
    EXPECT_EQ(read_pixel(512, 128).r, 0);

    // The second step writes grid 0 from grid 1 and draws grid 0, whose layer 0 holds heat.
    side_view();
    scene_fire();
    EXPECT_EQ(fire.step_count, 2);
    EXPECT_GT(read_pixel(512, 128).r, 20);
}

TEST_F(FireDrawing, AnAllZeroGridDrawsNoPointsAndOneCellDrawsOne)
{
    side_view();
    fire_render();   // both grids zero
    std::vector<uint8_t> frame = read_back_buffer(0, 0, 1024, 768);
    size_t lit = 0;
    for (uint8_t byte : frame)
        lit += byte != 0 && byte != 255;   // alpha may read back as 255
    EXPECT_EQ(lit, 0u);

    // One cell of heat 1 at x = 13 (world x 3, column 512 + 3 * 1024 / 24 = 640), layer 1.
    fire.grids[0][at(13, 5, 1)] = 1;
    side_view();
    fire_render();
    EXPECT_GT(read_pixel(640, 256).r, 0);
    EXPECT_EQ(read_pixel(512, 256).r, 0);
    EXPECT_EQ(read_pixel(640, 128).r, 0);
}

// The points go to the driver as arrays now; what a glBegin/glEnd of them
// left behind must stay: the last point's colour as the current colour (an
// empty grid keeps the colour there was), and the caller's arrays untouched.
TEST_F(FireDrawing, DrawingLeavesTheLastPointsColourAndTheCallersArrays)
{
    const float mesh[9] = {};
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, mesh);
    glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
    side_view();
    fire_render();   // both grids zero: no point
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0], 0.25f);
    EXPECT_FLOAT_EQ(colour[3], 1.0f);

    fire_colours[1][0] = 0.2f, fire_colours[1][1] = 0.4f, fire_colours[1][2] = 0.6f;
    fire_colours[2][0] = 0.9f, fire_colours[2][1] = 0.5f, fire_colours[2][2] = 0.1f;
    fire.grids[0][at(5, 5, 10)] = 1;   // the last cell in drawing order (z, then y, then x)
    fire.grids[0][at(1, 1, 3)] = 2;
    side_view();
    fire_render();
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0], 0.2f);
    EXPECT_FLOAT_EQ(colour[1], 0.4f);
    EXPECT_FLOAT_EQ(colour[2], 0.6f);
    EXPECT_FLOAT_EQ(colour[3], fire_sprite.vertex_alpha);
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    void *pointer = nullptr;
    glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pointer);
    EXPECT_EQ(pointer, static_cast<const void *>(mesh));
    glDisableClientState(GL_VERTEX_ARRAY);
}

TEST_F(FireDrawing, RenderLeavesItsStateAndStepsThePhase0To40)
{
    std::vector<int> phases;
    side_view();
    for (int i = 0; i < 43; i++) {
        phases.push_back(fire.phase);
        fire_render();
    }
    for (int i = 0; i <= 40; i++)
        EXPECT_EQ(phases[i], i);
    EXPECT_EQ(phases[41], 0);
    EXPECT_EQ(phases[42], 1);

    GLfloat size = 0;
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_EQ(size, 1.0f);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_POINT_SMOOTH));   // the sprite draws the point's shape itself
    EXPECT_FALSE(glIsEnabled(GL_POINT_SPRITE));
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    GLint src_factor = 0, dst_factor = 0, active = 0;
    glGetIntegerv(GL_BLEND_SRC, &src_factor);
    glGetIntegerv(GL_BLEND_DST, &dst_factor);
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
    EXPECT_EQ(src_factor, GL_SRC_ALPHA);
    EXPECT_EQ(dst_factor, GL_ONE);
    EXPECT_EQ(active, GL_TEXTURE0_ARB);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FireDrawing, ColoursComeFromTheFlatTableAndClampAtItsEnd)
{
    all_colours(0, 0, 1);                       // blue everywhere else
    fire_colours[1 * 1024 + 6][0] = 1;          // set 1, entry 6: red
    fire_colours[1 * 1024 + 6][2] = 0;
    fire_colours[65535][1] = 1;                 // the last entry: green
    fire_colours[65535][2] = 0;
    struct Case { int set; int32_t heat; int r, g, b; };
    const Case cases[] = {
        {  0, 1030, 1, 0, 0 },   // heat past 1023 reads into the next set
        { 63, 1023, 0, 1, 0 },   // exactly the last entry
        { 63, 2000, 0, 1, 0 },   // past the end: clamped to the last entry
        { 60, 8192, 0, 1, 0 },
        { 62,    5, 0, 0, 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "set " << c.set << " heat " << c.heat);
        memset(fire.grids, 0, sizeof fire.grids);
        fire.grids[0][at(10, 5, 1)] = c.heat;
        fire.palette_index = c.set;
        side_view();
        fire_render();
        Rgba p = read_pixel(512, 256);
        EXPECT_EQ(p.r > 0, c.r == 1);
        EXPECT_EQ(p.g > 0, c.g == 1);
        EXPECT_EQ(p.b > 0, c.b == 1);
    }
}

// The palette file: 64 x 1024 x r, g, b bytes.
static std::vector<uint8_t> palette_fixture(size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; i++)
        bytes[i] = static_cast<uint8_t>((i * 7 + i / 3) & 0xFF);
    return bytes;
}

TEST_F(Fire, PaletteBytesBecomeColoursInFileOrder)
{
    TempDir dir;
    std::vector<uint8_t> bytes = palette_fixture(FIRE_PALETTE_BYTES);
    bytes[0] = 255, bytes[1] = 0, bytes[2] = 51;                       // set 0, entry 0
    size_t last = (63 * 1024 + 1023) * 3;
    bytes[last] = 1, bytes[last + 1] = 2, bytes[last + 2] = 3;         // set 63, entry 1023
    write_file(dir.file("palette.raw"), bytes);
    ASSERT_EQ(fire_load_palette(dir.file("palette.raw").c_str()), 1);
    EXPECT_FLOAT_EQ(fire_colours[0][0], 1.0f);
    EXPECT_FLOAT_EQ(fire_colours[0][1], 0.0f);
    EXPECT_FLOAT_EQ(fire_colours[0][2], 0.2f);
    EXPECT_FLOAT_EQ(fire_colours[65535][0], 1 / 255.0f);
    EXPECT_FLOAT_EQ(fire_colours[65535][1], 2 / 255.0f);
    EXPECT_FLOAT_EQ(fire_colours[65535][2], 3 / 255.0f);
    size_t e = (5 * 1024 + 17) * 3;                                    // set 5, entry 17
    EXPECT_FLOAT_EQ(fire_colours[5 * 1024 + 17][1], bytes[e + 1] / 255.0f);

    // A longer file is read up to the palette's size.
    bytes.push_back(9);
    write_file(dir.file("longer.raw"), bytes);
    EXPECT_EQ(fire_load_palette(dir.file("longer.raw").c_str()), 1);
}

TEST_F(Fire, MissingOrShortPaletteFailsAndLeavesTheColoursBlack)
{
    TempDir dir;
    write_file(dir.file("full.raw"), palette_fixture(FIRE_PALETTE_BYTES));
    write_file(dir.file("short.raw"), palette_fixture(FIRE_PALETTE_BYTES - 1));
    write_file(dir.file("empty.raw"), {});
    struct Case { const char *name; int expected; };
    const Case cases[] = { { "missing.raw", 0 }, { "short.raw", 0 }, { "empty.raw", 0 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(fire_load_palette(dir.file("full.raw").c_str()), 1);   // colours from before
        EXPECT_EQ(fire_load_palette(dir.file(c.name).c_str()), c.expected);
        float sum = 0;
        for (const auto &rgb : fire_colours)
            sum += rgb[0] + rgb[1] + rgb[2];
        EXPECT_EQ(sum, 0.0f);
    }
}

// Takes every quit request waiting in SDL's queue; returns how many there were
// and keeps the code of the last one (-1 for none).
static int quit_code_seen = -1;
static int drain_quit_requests()
{
    SDL_PumpEvents();
    int count = 0;
    SDL_Event event;
    quit_code_seen = -1;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, quit_event_type(), quit_event_type()) == 1) {
        quit_code_seen = event.user.code;
        count++;
    }
    return count;
}

TEST_F(Fire, InitWithAMissingOrShortPaletteShowsErrorAndAsksToQuit)
{
    gl_context_open();
    for (size_t size : { size_t(0), size_t(FIRE_PALETTE_BYTES - 3), size_t(FIRE_PALETTE_BYTES) }) {
        SCOPED_TRACE(testing::Message() << "file size " << size);
        TempDir dir;
        std::filesystem::create_directory(dir.file("textures"));
        if (size > 0)
            write_file(dir.file("textures/palette_64_4.raw"), palette_fixture(size));
        ScopedChdir in(dir.path);
        drain_quit_requests();
        int boxes = last_message_box.count;
        fire_init();
        bool fails = size < FIRE_PALETTE_BYTES;
        EXPECT_EQ(last_message_box.count - boxes, fails ? 1 : 0);
        EXPECT_EQ(drain_quit_requests(), fails ? 1 : 0);
        EXPECT_EQ(quit_code_seen, fails ? 1 : -1) << "a failed start-up ends with status 1";
        if (fails) {
            const char *reason = size == 0 ? "it cannot be opened: No such file or directory"
                                           : "short data: 196605 bytes, 196608 needed";
            EXPECT_NE(std::string(fire_palette_failure_reason()).find(reason), std::string::npos)
                << fire_palette_failure_reason();
            EXPECT_STREQ(last_message_box.caption, "Error");
            EXPECT_STREQ(last_message_box.text, "textures/palette_64_4.raw");
            EXPECT_EQ(last_message_box.icon, MESSAGE_ICON_ERROR);
        }
        EXPECT_EQ(fire_wave_x[2], 4096) << "the tables are built either way";
    }
}

// The generated palette in the run folder (the tests run there).
TEST(FirePalette, GeneratedFileRunsFromDarkToBrightAndCyclesSmoothly)
{
    ASSERT_EQ(fire_load_palette(FIRE_PALETTE_PATH), 1) << "generated by the build into build/run";
    auto colour = [](int set, int entry) { return fire_colours[set * 1024 + entry]; };
    auto luma = [](const float *c) { return 0.3f * c[0] + 0.59f * c[1] + 0.11f * c[2]; };
    float worst_step = 0, wrap_step = 0;
    for (int s = 0; s < 64; s++) {
        SCOPED_TRACE(testing::Message() << "set " << s);
        EXPECT_EQ(luma(colour(s, 0)), 0.0f) << "no heat, no light";
        EXPECT_LT(luma(colour(s, 60)), 0.25f);
        EXPECT_GT(colour(s, 150)[0], 2 * colour(s, 150)[1]) << "low heat is red";
        EXPECT_GT(luma(colour(s, 1000)), 0.6f) << "the top of the set is bright";
        EXPECT_GE(colour(s, 1000)[0], colour(s, 1000)[1]);
        EXPECT_GE(colour(s, 1000)[1], colour(s, 1000)[2]);
        float previous = -1;
        for (int i = 0; i < 1024; i += 8) {
            EXPECT_GE(luma(colour(s, i)), previous - 0.01f) << "entry " << i;
            previous = luma(colour(s, i));
        }
        int next = (s + 1) % 64;
        float step = 0;
        for (int i = 0; i < 1024; i++)
            for (int c = 0; c < 3; c++)
                step = std::max(step, std::abs(colour(next, i)[c] - colour(s, i)[c]));
        worst_step = std::max(worst_step, step);
        if (s == 63)
            wrap_step = step;
    }
    EXPECT_LT(worst_step, 0.08f) << "neighbouring sets differ only a little";
    EXPECT_GT(worst_step, 0.0f) << "the sets are not all the same";
    EXPECT_LE(wrap_step, worst_step) << "set 63 runs into set 0 like any other pair";
}

// ---- the sprite's shape and the reduced-resolution target ----

// Pixel coordinates: one unit per pixel, origin at the lower-left corner.
static void pixel_view()
{
    glViewport(0, 0, 1024, 768);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1024, 0, 768, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
}

// One white point at (x, y) with the given alpha, drawn by the fire's sprite.
static void sprite_point(int scale, float x, float y, float alpha)
{
    fire_sprite_begin(scale);
    glBegin(GL_POINTS);
    glColor4f(1, 1, 1, alpha);
    glVertex2f(x, y);
    glEnd();
    fire_sprite_end();
}

TEST_F(FireDrawing, SpriteAlphaFollowsTheBowlAtSeveralRadii)
{
    // The bowl written out: radius 12.5 px, k = (1 - 1/12.5)^2, alpha scaled
    // by (1 - d) / (1 - k) inside the inner disc, by 1 out to the rim.
    const double k = (1 - 1 / 12.5) * (1 - 1 / 12.5);
    auto bowl = [&](double d) { return d >= 1 ? 0.0 : std::max(1.0, (1 - d) / (1 - k)); };
    const float alpha = 0.14f;   // large enough to read the profile in 8 bits
    pixel_view();
    sprite_point(1, 300.0f, 200.0f, alpha);
    // Pixel column 300 + i has its centre i + 0.5 px right of the point's
    // centre and 0.5 px above: d from the centre to 1.0016 just past the rim.
    for (int i : {0, 3, 6, 8, 10, 11, 12}) {
        double dx = i + 0.5, dy = 0.5, d = (dx * dx + dy * dy) / (12.5 * 12.5);
        int expected = static_cast<int>(std::lround(255 * alpha * bowl(d)));
        SCOPED_TRACE(testing::Message() << "offset " << i << " d " << d << " expected " << expected);
        EXPECT_NEAR(read_pixel(300 + i, 200).r, expected, 1);
        EXPECT_NEAR(read_pixel(299 - i, 200).r, expected, 1);   // and mirrored to the left
        EXPECT_NEAR(read_pixel(300, 200 + i).r, expected, 1);   // and upwards
    }
    EXPECT_GT(read_pixel(300, 200).r, 6 * 255 * alpha) << "the centre is the bowl's bottom, not a flat disc";
    EXPECT_EQ(read_pixel(300 + 13, 200).r, 0);
    EXPECT_NEAR(fire_profile(0.0f, 12.5f), 1 / (1 - k), 1e-4);
}

TEST_F(FireDrawing, CellsTooFaintForAnyPixelAreSkippedAndTheNextByteIsNot)
{
    // At alpha 0.012 the bowl's centre blends with alpha 20/255: a byte of 6
    // rounds to nothing, a byte of 7 to one level.
    ASSERT_EQ(fire_invisible_byte(), 6);
    for (int scale : {1, 2, 4}) {
        for (int byte : {6, 7}) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << " byte " << byte);
            all_colours(byte / 255.0f, 0, byte / 255.0f);
            fire = FireState{};
            fire.scale = scale;
            fire.grids[0][at(10, 5, 1)] = 1;
            side_view();
            fire_render();
            std::vector<uint8_t> frame = read_back_buffer(0, 0, 1024, 768);
            int brightest = 0;
            for (size_t i = 0; i < frame.size(); i += 4)
                brightest = std::max(brightest, static_cast<int>(frame[i]));
            if (byte == 6) {
                EXPECT_EQ(brightest, 0);
            } else if (scale == 1) {
                EXPECT_EQ(brightest, 1);   // only the centre survives the rounding
            }
        }
    }
}

TEST_F(FireDrawing, ReducedResolutionKeepsEachPointsLightWhereItFalls)
{
    // One hot cell at column 640, row 256 (see side_view), drawn at every
    // scale: the light it adds over the frame stays within a tenth of the
    // full-resolution sprite's, and nothing lands beyond its disc and one
    // filtered block around it.
    all_colours(1, 0.5f, 0.25f);
    long total[5] = {};
    for (int scale : {1, 2, 4}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        fire = FireState{};
        fire.scale = scale;
        fire.grids[0][at(13, 5, 1)] = 100;
        side_view();
        fire_render();
        EXPECT_EQ(fire_sprite.scale, scale);
        std::vector<uint8_t> frame = read_back_buffer(0, 0, 1024, 768);
        for (int y = 0; y < 768; y++)
            for (int x = 0; x < 1024; x++) {
                int red = frame[(y * 1024 + x) * 4];
                total[scale] += red;
                double distance = std::hypot(x + 0.5 - 640.0, y + 0.5 - 256.0);
                if (distance > 12.5 + 2 * scale) {
                    ASSERT_EQ(red, 0) << "at " << x << ", " << y;
                }
            }
        EXPECT_GT(read_pixel(640, 256).r, read_pixel(640 + 9, 256).r) << "brightest in the middle";
    }
    EXPECT_NEAR(total[2], total[1], total[1] / 10);
    EXPECT_NEAR(total[4], total[1], total[1] / 10);
}

TEST_F(FireDrawing, AFarViewAfterACloseOneShowsNothingLeftOverFromIt)
{
    // A frame that fills the target with many points, then one with a single
    // point: the target is cleared wherever the second frame reads it.
    all_colours(1, 1, 1);
    fire = FireState{};
    fire.scale = 4;
    for (int x = 0; x < 20; x++)
        for (int z = 0; z < 6; z++)
            fire.grids[0][at(x, 5, z)] = 50;
    side_view();
    fire_render();
    ASSERT_GT(read_pixel(512 - 300, 128 + 128).r, 0);

    fire = FireState{};
    fire.scale = 4;
    fire.grids[0][at(13, 5, 1)] = 50;
    side_view();
    fire_render();
    std::vector<uint8_t> frame = read_back_buffer(0, 0, 1024, 768);
    for (int y = 0; y < 768; y++)
        for (int x = 0; x < 1024; x++)
            if (std::hypot(x + 0.5 - 640.0, y + 0.5 - 256.0) > 12.5 + 8) {
                ASSERT_EQ(frame[(y * 1024 + x) * 4], 0) << "at " << x << ", " << y;
            }
}

TEST_F(FireDrawing, TheTargetsResolutionFollowsTheFiresSizeOnScreen)
{
    struct Case { int width, height, scale; };
    const Case cases[] = {
        { 1024, 768, 4 },   // the camera among the flames
        {  400, 300, 4 },
        {  250, 150, 2 },   // a far view
        {   60,  90, 2 },
    };
    for (const Case &c : cases) {
        int rect[4] = {100, 50, c.width, c.height};
        EXPECT_EQ(fire_choose_scale(rect), c.scale) << c.width << " x " << c.height;
    }
    // The rectangle comes from the box's projected corners plus a point's radius.
    side_view();
    int viewport[4] = {0, 0, 1024, 768}, rect[4];
    ASSERT_TRUE(fire_screen_rect(viewport, rect));
    // World x -10..9 spans columns 85..896; z -25..24 starts at row 128 and runs off the top.
    EXPECT_NEAR(rect[0], 85 - 14, 1);
    EXPECT_NEAR(rect[0] + rect[2], 896 + 14, 1);
    EXPECT_NEAR(rect[1], 128 - 14, 1);
    EXPECT_EQ(rect[1] + rect[3], 768);
}
