// test_credits.cpp -- the credits lines and the falling roll: which lines show when, and where
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "core/gl.h"
#include "support/gl_env.h"
#include "support/gl_feedback.h"
#include "text/credits.h"
#include "text/font.h"
#include "timeline/scene_pass.h"
#include "timeline/timeline.h"

namespace {

// Fixture set-up runs once for all Credits tests: it opens the GL context, registers both font
// files and then builds the bitmap and outline fonts, so every frame below can draw text.
class Credits : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        gl_context_open();
        register_font_file("fonts/superhighway.ttf");
        register_font_file("fonts/rondel.ttf");
        build_bitmap_fonts();
        build_outline_fonts();
    }
};

// The tests' pixel maths rests on this 1024x768 viewport: 384 and 512 below are its half height
// and half width.
void credits_frame(float t)
{
    glViewport(0, 0, 1024, 768);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    frame_times.absolute_time = t;
    scene_credits();
}

// The lines a frame draws, by index, each with the raster position it started at
// (window pixels) and the number of glyphs drawn.
struct DrawnLine { float x, y; size_t glyphs; };
std::map<int, DrawnLine> lines_drawn_at(float t)
{
    Feedback fb = capture_feedback([&] { credits_frame(t); });
    // An overflowed capture would drop glyphs and make the counts short.
    EXPECT_FALSE(fb.overflow);
    std::map<int, DrawnLine> lines;
    for (auto &b : fb.bitmaps) {
        // y = 2 - (t - 290) 0.2 + 0.1 i, seen through the -1..1 box 768 pixels high.
        double y = b.y / 384.0 - 1.0;
        double i = (y - 2.0 + (t - 290.0) * 0.2) / 0.1;
        int index = static_cast<int>(std::lround(i));
        EXPECT_NEAR(i, index, 1e-3) << "a glyph off its line's row";
        auto found = lines.find(index);
        // The first bitmap recorded for an index supplies the line's position; later ones only
        // raise its glyph count.
        if (found == lines.end())
            lines[index] = {b.x, b.y, 1};
        else
            found->second.glyphs++;
    }
    return lines;
}

TEST_F(Credits, LinesShowWhileTheirStartLiesOnScreen)
{
    struct { float t; int first, last; } cases[] = {
        {290.0f, 0, -1},     // everything above the top edge
        {295.27f, 0, 0},     // first credits frame
        {300.2f, 0, 10},
        {319.44f, 29, 32},   // the show's end
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.t);
        std::map<int, DrawnLine> lines = lines_drawn_at(c.t);
        std::map<int, size_t> expected;
        // Every non-empty line in the range is expected with exactly strlen glyphs, one per
        // character.
        for (int i = c.first; i <= c.last; i++)
            if (credits_lines[i][0] != '\0')   // a spacer sets the raster position and draws nothing
                expected[i] = strlen(credits_lines[i]);
        std::map<int, size_t> got;
        for (auto &[i, line] : lines)
            got[i] = line.glyphs;
        // Comparing whole maps catches missing lines, extra lines and wrong glyph counts at once.
        EXPECT_EQ(got, expected);
    }
    // The first frame's line 0 sits at y = 2 - 5.26 * 0.2 = 0.948 (window row 748).
    std::map<int, DrawnLine> first = lines_drawn_at(295.26f + 0.001f);
    ASSERT_EQ(first.count(0), 1u);
    EXPECT_NEAR(first[0].y / 384.0 - 1.0, 0.948, 0.001);
    // At 300.2 s line 0 is at -0.04 and line 10 at 0.96.
    std::map<int, DrawnLine> later = lines_drawn_at(300.2f);
    EXPECT_NEAR(later[0].y / 384.0 - 1.0, -0.04, 1e-4);
    EXPECT_NEAR(later[10].y / 384.0 - 1.0, 0.96, 1e-4);
}

TEST_F(Credits, LinesStartHalfTheirLengthInCharactersLeftOfTheMiddle)
{
    std::map<int, DrawnLine> lines = lines_drawn_at(304.9f);
    ASSERT_EQ(lines.count(0), 1u);
    ASSERT_EQ(lines.count(17), 1u);
    // Pinning both texts pins their lengths, which the expected x depends on.
    ASSERT_STREQ(credits_lines[0], "dove");
    ASSERT_STREQ(credits_lines[17], "hehe.");
    // -0.04 in the -1..1 box is (0.96) * 512 = 491.52 window pixels.
    float x = static_cast<float>((-0.04 + 1.0) * 512.0);   // 4 and 5 characters: both 2 * 0.02 left
    EXPECT_NEAR(lines[0].x, x, 0.01f);
    EXPECT_NEAR(lines[17].x, x, 0.01f);
}

TEST_F(Credits, FirstFrameDrawsWhiteTextOnlyInTheTopRows)
{
    // Setting the clear colour to a non-zero value first proves that scene_credits writes 0
    // itself.
    scene_clear_colour[0] = 0.5f;
    credits_frame(295.27f);
    EXPECT_EQ(scene_clear_colour[0], 0.0f);
    std::vector<uint8_t> px = read_back_buffer(0, 0, 1024, 768);
    // lowest starts at 768, so a frame with no lit pixel fails the lit count rather than the row
    // check.
    int lit = 0, not_white = 0, lowest = 768;
    for (int y = 0; y < 768; y++)
        for (int x = 0; x < 1024; x++) {
            const uint8_t *p = &px[(static_cast<size_t>(y) * 1024 + x) * 4];
            if (p[0] > 0 || p[1] > 0 || p[2] > 0) {
                // Any lit pixel that is not pure white counts, so a tint or a blended edge would
                // show here.
                not_white += !(p[0] == 255 && p[1] == 255 && p[2] == 255);
                lit++;
                lowest = std::min(lowest, y);
            }
        }
    EXPECT_GT(lit, 50);
    EXPECT_EQ(not_white, 0);
    EXPECT_GE(lowest, 747);   // "dove" stands on its baseline at row 748
}

TEST_F(Credits, LeavesTheStateItDocuments)
{
    // Unit 1 texturing, depth test, lighting and a grey colour are set first, so each expectation
    // below shows that the credits reset that piece of state.
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glColor3f(0.2f, 0.3f, 0.4f);
    credits_frame(300.0f);
    GLint active = 0, src = 0, dst = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    // GL_TEXTURE_2D is enabled per texture unit, so unit 1 is checked separately, and unit 0 is
    // made active again before the remaining queries.
    glActiveTextureARB(GL_TEXTURE1_ARB);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    glActiveTextureARB(GL_TEXTURE0_ARB);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_EQ(src, GL_ONE);
    EXPECT_EQ(dst, GL_ZERO);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    float colour[4], projection[16], model[16];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0] + colour[1] + colour[2], 3.0f);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, model);
    // Column-major. For z from -4 to 1 the scale is -2 / 5 = -0.4 and the offset is -(1 - 4) / 5 =
    // 0.6.
    const float ortho[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -0.4f, 0, 0, 0, 0.6f, 1};   // -1..1, -1..1, -4..1
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; i++) {
        EXPECT_NEAR(projection[i], ortho[i], 1e-6f) << i;
        EXPECT_EQ(model[i], identity[i]) << i;
    }
}

// This test needs no GL: it reads only the credits_lines table.
TEST(CreditsText, QuotedLinesStandAndEveryLineFitsTheBitmapSet)
{
    struct { int index; const char *text; } quoted[] = {
        {0, "dove"}, {2, "to the following ppl.:"}, {13, "last but not leat my parents"},
        {14, "and the whole dirty rest"}, {15, "that i forgot..."}, {16, "warum auch nicht."},
        {17, "hehe."}, {18, ""}, {19, "Andere schreiben Packer"}, {20, "wir schreiben AUFPLUSTERER"},
        {21, "we r different -"}, {23, ""}, {24, "greetings: alle"}, {25, ""}, {27, ""},
        {28, "code/gfx:"}, {30, ""}, {32, "lustiges demo. ja"},
    };
    for (auto &q : quoted)
        EXPECT_STREQ(credits_lines[q.index], q.text) << q.index;
    // Only printable ASCII from 32 to 126 is allowed, the range the bitmap set is expected to
    // cover.
    for (int i = 0; i < CREDITS_LINE_COUNT; i++)
        for (const char *c = credits_lines[i]; *c; c++)
            EXPECT_TRUE(*c >= 32 && *c <= 126) << "line " << i;
    // These lines are only required to be longer than three characters, so their text is free to
    // change.
    for (int i : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 26, 29, 31})
        EXPECT_GT(strlen(credits_lines[i]), 3u) << i;
    for (int i = 3; i <= 12; i++)
        EXPECT_NE(strchr(credits_lines[i], ','), nullptr) << i;
    EXPECT_EQ(strncmp(credits_lines[22], "    ", 4), 0);
    EXPECT_NE(credits_lines[22][4], ' ');
    const char *code = credits_lines[29];
    EXPECT_EQ(std::count(code, code + strlen(code), '/'), 2);
}

}  // namespace
