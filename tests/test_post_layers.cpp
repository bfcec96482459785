// test_post_layers.cpp -- the layer table and the compositor: blend kinds, state left, the cross-fade
#include <gtest/gtest.h>

#include <cmath>

#include "core/gl.h"
#include "render/post.h"
#include "support/gl_env.h"
#include "timeline/scene_pass.h"
#include "timeline/timeline.h"

namespace {

class PostLayers : public ::testing::Test {
protected:
    static void SetUpTestSuite() { gl_context_open(); }
    void SetUp() override
    {
        glActiveTextureARB(GL_TEXTURE0_ARB);
        glDisable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
    void fill_screen(float grey, float alpha = 1.0f)
    {
        glViewport(0, 0, 1024, 768);
        glClearColor(grey, grey, grey, alpha);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
};

TEST(PostLayerTable, HoldsTheTabledLayers)
{
    for (int i = 0; i < POST_LAYER_COUNT; i++) {
        SCOPED_TRACE(i);
        uint16_t texture = i == 12 ? RT_VIEW_A : i == 13 ? RT_VIEW_B : 0;
        float brightness = i <= 9 ? 0.2f : i == 10 ? 1.0f : 0.0f;
        EXPECT_EQ(post_layers[i].texture, texture);
        EXPECT_EQ(post_layers[i].brightness, brightness);
        EXPECT_EQ(post_layers[i].blend_kind, POST_ADD);
    }
}

TEST_F(PostLayers, EachBlendKindCombinesTheLayerWithTheFrame)
{
    // Two plain layers (texture 0 holds no image, so they draw their grey),
    // drawn in bit order; the second always adds, so a blend equation left
    // behind by the first would show. The show's window has no alpha, so its
    // alpha is 1 for the last kind whatever a framebuffer with alpha holds
    // (the frame's alpha 0.5 must not show).
    const float dst_alpha = 1.0f;
    struct { uint8_t kind; float frame, frame_alpha, brightness, expected; } cases[] = {
        {POST_ADD,                0.5f, 1.0f, 0.2f, 0.5f + 0.2f + 0.1f},
        {POST_SUBTRACT,           0.6f, 1.0f, 0.2f, 0.6f - 0.2f + 0.1f},
        {POST_MULTIPLY,           0.8f, 1.0f, 0.5f, 0.8f * 0.5f + 0.1f},
        {POST_MULTIPLY_DST_ALPHA, 0.8f, 0.5f, 0.6f, 0.6f * dst_alpha + 0.1f},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        PostLayer layers[POST_LAYER_COUNT] = {};
        layers[3] = {0, c.brightness, c.kind};
        layers[7] = {0, 0.1f, POST_ADD};
        fill_screen(c.frame, c.frame_alpha);
        draw_post_layers(layers, (1u << 3) | (1u << 7));
        Rgba p = read_pixel(300, 200);
        EXPECT_NEAR(p.r, c.expected * 255.0f, 2.0f);
        EXPECT_EQ(p.r, p.b);
        GLint equation = 0;
        glGetIntegerv(GL_BLEND_EQUATION, &equation);
        EXPECT_EQ(equation, GL_FUNC_ADD);
    }
}

TEST_F(PostLayers, EmptyMaskDrawsNothingButLeavesItsState)
{
    fill_screen(0.25f);
    glViewport(0, 0, 10, 10);
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    draw_post_layers(post_layers, 0);

    Rgba p = read_pixel(500, 400);
    EXPECT_NEAR(p.r, 64, 1);
    GLint viewport[4], mode = 0;
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 1024);
    EXPECT_EQ(viewport[3], 768);
    float projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    const float ortho[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -0.4f, 0, 0, 0, 0.6f, 1};   // -1..1, -1..1, -4..1
    for (int i = 0; i < 16; i++)
        EXPECT_NEAR(projection[i], ortho[i], 1e-6f) << i;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

// The two views a cross-fade frame renders: view A has a different colour in
// each quarter, so a flipped or mirrored composite shows; view B is plain.
const uint8_t QUARTER[4][3] = {{200, 40, 0}, {0, 200, 40}, {40, 0, 200}, {120, 120, 120}};   // BL BR TL TR
const uint8_t VIEW_B[3] = {20, 180, 60};
int pass_number = 0;

void quad(float x0, float y0, float x1, float y1, const uint8_t colour[3])
{
    glColor3ub(colour[0], colour[1], colour[2]);
    glBegin(GL_QUADS);
    glVertex2f(x0, y0); glVertex2f(x1, y0); glVertex2f(x1, y1); glVertex2f(x0, y1);
    glEnd();
}

void two_view_scene()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    if (pass_number++ == 0) {
        quad(-1, -1, 0, 0, QUARTER[0]);
        quad(0, -1, 1, 0, QUARTER[1]);
        quad(-1, 0, 0, 1, QUARTER[2]);
        quad(0, 0, 1, 1, QUARTER[3]);
    } else {
        quad(-1, -1, 1, 1, VIEW_B);
    }
}

TEST_F(PostLayers, CrossFadeShowsTheWeightedSumOfBothViewsOverBlack)
{
    for (float w : {1.0f, 0.25f, 0.0f}) {
        SCOPED_TRACE(w);
        pass_number = 0;
        scene_pass(two_view_scene, RT_VIEW_A);
        scene_pass(two_view_scene, RT_VIEW_B);
        post_layers[12].brightness = w;
        post_layers[13].brightness = 1.0f - w;
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw_post_layers(post_layers, 0x3000);

        const int at[4][2] = {{256, 192}, {768, 192}, {256, 576}, {768, 576}};   // screen quarters
        for (int q = 0; q < 4; q++) {
            Rgba p = read_pixel(at[q][0], at[q][1]);
            uint8_t got[3] = {p.r, p.g, p.b};
            for (int ch = 0; ch < 3; ch++)
                EXPECT_NEAR(got[ch], w * QUARTER[q][ch] + (1.0f - w) * VIEW_B[ch], 3.0f)
                    << "quarter " << q << " channel " << ch;
        }
    }
    post_layers[12].brightness = 0.0f;
    post_layers[13].brightness = 0.0f;
}

}  // namespace
