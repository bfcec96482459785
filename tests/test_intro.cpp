// test_intro.cpp -- the intro scene: flash windows, flash pictures, title triggers and growth, the words
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/gl.h"
#include "app/startup.h"
#include "render/render_state.h"
#include "render/intro.h"
#include "support/gl_env.h"
#include "support/gl_feedback.h"
#include "text/font.h"
#include "timeline/scene_pass.h"
#include "timeline/timeline.h"

namespace {

// An RGB texture under a fixed name: `left` on the left half (s < 0.5), `right` on the other.
void make_texture(unsigned name, const uint8_t left[3], const uint8_t right[3])
{
    uint8_t pixels[8 * 8 * 3];
    for (int i = 0; i < 64; i++)
        memcpy(pixels + i * 3, (i % 8) < 4 ? left : right, 3);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 8, 8, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
}

const float FLASH_X = 0.3f;   // every flash's base picture is shifted right by this

class Intro : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        gl_context_open();
        init_gl_defaults();
        register_font_file("fonts/superhighway.ttf");
        register_font_file("fonts/rondel.ttf");
        build_bitmap_fonts();
        build_outline_fonts();
        const uint8_t white[3] = {255, 255, 255}, dark[3] = {100, 100, 100}, light[3] = {200, 200, 200};
        const uint8_t red[3] = {255, 0, 0}, green[3] = {0, 255, 0}, blue[3] = {0, 0, 255};
        make_texture(1, white, white);   // the words' reflection
        make_texture(3, dark, light);    // flash base
        make_texture(4, red, red);       // flash overlays, n mod 3 = 0, 1, 2
        make_texture(5, green, green);
        make_texture(6, blue, blue);
        for (int n = 0; n < 11; n++) {
            intro_offset_x[n] = FLASH_X;
            intro_offset_y[n] = -0.2f;
        }
    }
    void SetUp() override
    {
        intro_title = IntroTitle{};
        timeline.sync_index = 0;
    }
};

// One frame of the intro at entry time t, set up as the scene pass and the
// camera leave it: cleared, texturing off, the camera's square frustum.
void intro_frame(float t)
{
    glViewport(0, 0, 1024, 768);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glDisable(GL_TEXTURE_2D);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    double e = 2.0 * std::tan(53.13 / 2.0 * M_PI / 180.0);
    glFrustum(-e, e, -e, e, 2.0, 3000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    frame_times.entry_time = t;
    scene_intro();
}

// How many screens' worth of area the frame at t covers with polygons (the GL
// may split a quad, or clip it into several pieces).
double screens_covered_at(float t)
{
    Feedback fb = capture_feedback([&] { intro_frame(t); });
    EXPECT_FALSE(fb.overflow);
    double area = 0.0;
    for (auto &p : fb.polygons)
        for (size_t i = 0; i < p.size(); i++) {
            const FeedbackVertex &a = p[i], &b = p[(i + 1) % p.size()];
            area += (a.x * b.y - b.x * a.y) / 2.0;
        }
    return std::fabs(area) / (1024.0 * 768.0);
}

TEST_F(Intro, FlashesDrawInsideTheirWindowsOnly)
{
    // A flash covers the screen once, in one two-texture pass; when two are
    // open only the one drawn last (list b's) is drawn, as it hides the other.
    struct { float t; double screens; } cases[] = {
        {4.99f, 0}, {5.00f, 1}, {5.06f, 1}, {5.12f, 1}, {5.13f, 0},      // flash_times_a[0], 0.12 s
        {5.49f, 0}, {5.50f, 1}, {5.545f, 1}, {5.56f, 0},                  // flash_times_b[0], 0.05 s
        {31.99f, 0}, {32.00f, 1}, {32.03f, 1}, {32.06f, 1}, {32.13f, 0},  // both lists' flash 9
        {36.06f, 1}, {39.99f, 0},
    };
    for (auto &c : cases)
        EXPECT_NEAR(screens_covered_at(c.t), c.screens, 1e-3) << "t = " << c.t;
}

TEST_F(Intro, FlashShowsTheShiftedBaseTimesTheCubeImageOfItsNumber)
{
    // Flash n multiplies by texture 4 + n mod 3: red, green, blue in turn.
    struct { float t; int channel; } cases[] = {{5.06f, 0}, {9.56f, 1}, {13.96f, 2}, {32.02f, 0}};
    int ox = static_cast<int>((FLASH_X + 1.0f) * 512.0f);
    for (auto &c : cases) {
        SCOPED_TRACE(c.t);
        intro_frame(c.t);
        Rgba left = read_pixel(ox - 40, 384), right = read_pixel(ox + 40, 384);
        uint8_t l[3] = {left.r, left.g, left.b}, r[3] = {right.r, right.g, right.b};
        for (int ch = 0; ch < 3; ch++) {
            EXPECT_NEAR(l[ch], ch == c.channel ? 100 : 0, 2);   // the base's halves meet at x = offset
            EXPECT_NEAR(r[ch], ch == c.channel ? 200 : 0, 2);
        }
    }
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));   // flashes leave culling off
}

float modelview(int i)
{
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    return m[i];
}

float word_width(int index)
{
    float w = 0.0f;
    for (const char *c = title_words[index]; *c; c++)
        w += outline_glyph_metrics[FONT_ARIAL][static_cast<uint8_t>(*c)].gmfCellIncX;
    return w;
}

TEST_F(Intro, NoWordBeforeFortySecondsThenATriggerStartsWordZeroAtSizeZero)
{
    EXPECT_EQ(screens_covered_at(39.98f), 0.0);   // inside the first trigger window, but too early
    EXPECT_EQ(intro_title.start, 0.0f);
    EXPECT_EQ(modelview(14), -10.0f);     // ten units in front of the eye, nothing more

    intro_frame(40.005f);
    EXPECT_EQ(intro_title.index, 0);
    EXPECT_EQ(intro_title.start, 40.005f);
    EXPECT_EQ(modelview(0), 0.0f);

    // Half a second later: scale 0.495, baseline 0.25 down, centred, and the
    // matrix left half a word right of the centre, where the glyphs moved it.
    intro_frame(40.5f);
    float s = 40.5f - 40.005f;
    EXPECT_NEAR(modelview(0), s, 1e-5f);
    EXPECT_NEAR(modelview(13), -0.25f * s, 1e-5f);
    EXPECT_NEAR(modelview(12), s * word_width(0) / 2.0f, 1e-4f);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));   // the word is opaque
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
}

TEST_F(Intro, WordGrowsFromAMissedTriggerUntilTheNextOne)
{
    intro_frame(41.0f);   // no frame fell into 39.96..40.01
    EXPECT_EQ(intro_title.index, 0);
    EXPECT_NEAR(modelview(0), 41.0f, 1e-4f);

    intro_frame(42.02f);
    EXPECT_EQ(intro_title.index, 1);
    EXPECT_EQ(intro_title.start, 42.02f);
    intro_frame(43.0f);
    EXPECT_NEAR(modelview(0), 43.0f - 42.02f, 1e-5f);

    intro_frame(59.0f);   // the last word keeps growing to the end of the entry
    EXPECT_EQ(intro_title.index, 1);
    EXPECT_NEAR(modelview(0), 59.0f - 42.02f, 1e-4f);
}

TEST_F(Intro, WordIsDrawnWhiteInTheMiddleOfTheScreen)
{
    intro_title.start = 44.0f;   // word 0 at scale 1
    intro_frame(45.0f);
    std::vector<uint8_t> px = read_back_buffer(0, 0, 1024, 768);
    int lit = 0, left = 1024, right = 0;
    for (int y = 0; y < 768; y++)
        for (int x = 0; x < 1024; x++)
            if (px[(static_cast<size_t>(y) * 1024 + x) * 4] > 200) {
                lit++;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_GT(lit, 500);
    // Centred: x = s w / 2 at ten units away projects to w / (2 * 10 * e / 2) of the half-screen.
    EXPECT_NEAR((left + right) / 2.0, 512.0, 6.0);
    double e = 2.0 * std::tan(53.13 / 2.0 * M_PI / 180.0);
    EXPECT_NEAR(right - left, word_width(0) / (10.0 * e / 2.0) * 512.0, 12.0);
}

TEST(IntroText, WordsAndTimesAreTheTabledOnes)
{
    struct { int index; const char *text; } fixed[] = {
        {0, "AN"}, {2, "MUSIC"}, {4, "GUEST STAR"}, {6, "VEDARE VORAZIV"}, {7, "IST VERST\xC4RKT"},
    };
    for (auto &f : fixed)
        EXPECT_STREQ(title_words[f.index], f.text);
    for (int i : {1, 3, 5})
        EXPECT_GT(strlen(title_words[i]), 1u);
    EXPECT_EQ(static_cast<uint8_t>(title_words[7][9]), 0xC4);
    // The times: flashes rise and lie before the titles; every second-list
    // flash but the last answers within a second and falls inside the intro;
    // the title triggers rise with room for each word to grow, and the last
    // word still has seconds to show before the intro ends.
    const float intro_end = sync_table[0].end_time;
    for (int i = 0; i < 11; i++) {
        SCOPED_TRACE(i);
        EXPECT_GT(flash_times_a[i], 0.0f);
        EXPECT_LT(flash_times_a[i] + 0.12f, title_times[0]);
        if (i > 0) {
            EXPECT_GT(flash_times_a[i], flash_times_a[i - 1]);
            EXPECT_GT(flash_times_b[i], flash_times_b[i - 1]);
        }
        if (i < 10) {
            EXPECT_GE(flash_times_b[i], flash_times_a[i]);
            EXPECT_LE(flash_times_b[i], flash_times_a[i] + 1.0f);
        }
    }
    EXPECT_GT(flash_times_b[10], intro_end) << "the last answer lies past the intro";
    for (int j = 1; j < 8; j++)
        EXPECT_GT(title_times[j], title_times[j - 1] + 1.5f) << j;
    EXPECT_LT(title_times[7] + 2.0f, intro_end);
}

}  // namespace

TEST(IntroFlashes, OnlyTheFlashDrawnLastIsDrawn)
{
    // List b is drawn after list a, so its open flash hides list a's; within
    // a list the higher number is drawn later.
    struct { float t; int flash; } cases[] = {
        {4.99f, -1}, {5.00f, 0}, {5.12f, 0}, {5.13f, -1},
        {5.50f, 0},                  // flash_times_b[0]
        {32.03f, 9},                 // a[9] and b[9] both open: drawn once
        {32.06f, 9},                 // a[9] alone
        {39.99f, -1},
    };
    for (auto &c : cases)
        EXPECT_EQ(intro_visible_flash(c.t), c.flash) << "t = " << c.t;
}
