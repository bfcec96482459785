// test_scene_pass.cpp -- the clear colour a scene writes, and a pass into a render target
#include <gtest/gtest.h>

#include <vector>

#include "core/gl.h"
#include "support/gl_env.h"
#include "timeline/scene_pass.h"
#include "timeline/timeline.h"

namespace {

// The scene only writes the clear colour and draws nothing, so the pixel shows whatever the pass
// cleared to.
void red_background_scene()
{
    scene_clear_colour[0] = 1.0f;
    scene_clear_colour[1] = 0.0f;
    scene_clear_colour[2] = 0.0f;
}

// An asymmetric picture: a green square in the lower-left quarter of the view.
void green_corner_scene()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // With a 0..1 ortho box, the square from 0 to 0.5 covers the lower-left quarter of any
    // viewport.
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glColor3f(0.0f, 1.0f, 0.0f);
    glBegin(GL_QUADS);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(0.5f, 0.0f);
    glVertex2f(0.5f, 0.5f);
    glVertex2f(0.0f, 0.5f);
    glEnd();
}

// The timeline and the clear colour are reset to black, so a colour written by an earlier test
// does not reach the next one.
class ScenePass : public ::testing::Test {
protected:
    void SetUp() override
    {
        gl_context_open();
        timeline = {};
        scene_clear_colour[0] = scene_clear_colour[1] = scene_clear_colour[2] = 0.0f;
    }
};

// The pass clears before it calls the scene, so the red written during the first pass is used only
// by the second.
TEST_F(ScenePass, AClearColourWrittenByASceneShowsFromTheNextPass)
{
    scene_pass(red_background_scene, 0);
    Rgba first = read_pixel(512, 384);
    EXPECT_EQ(first.r, 0) << "the pass that writes the colour clears with the old one";
    scene_pass(red_background_scene, 0);
    Rgba second = read_pixel(512, 384);
    EXPECT_EQ(second.r, 255);
    EXPECT_EQ(second.g, 0);
}

// The target is checked as a 512x512 RGB texture with linear minification, and the pass leaves the
// viewport at 512x512.
TEST_F(ScenePass, APassIntoARenderTargetLeavesTheViewInThatTexture)
{
    scene_pass(green_corner_scene, RT_VIEW_A);

    GLint width = 0, height = 0, format = 0;
    glBindTexture(GL_TEXTURE_2D, RT_VIEW_A);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    EXPECT_EQ(width, 512);
    EXPECT_EQ(height, 512);
    EXPECT_EQ(format, GL_RGB);
    GLint min_filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min_filter);
    EXPECT_EQ(min_filter, GL_LINEAR);

    std::vector<uint8_t> texels(512 * 512 * 3);
    // Tight packing makes texel (x, y) start at byte (y * 512 + x) * 3, as the lambda assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    // Texture row 0 is the bottom row, so texel(10, 10) lies in the lower-left quarter where the
    // square is.
    auto texel = [&](int x, int y) { return &texels[(static_cast<size_t>(y) * 512 + x) * 3]; };
    EXPECT_EQ(texel(10, 10)[1], 255) << "lower-left quarter is green";
    EXPECT_EQ(texel(500, 10)[1], 0) << "lower-right is the clear colour";
    EXPECT_EQ(texel(10, 500)[1], 0) << "upper-left is the clear colour";

    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 512);
    EXPECT_EQ(viewport[3], 512);
}

// A target of 0 draws to the 1024x768 screen. Pixel (10, 10) lies in the green lower-left quarter
// and (1000, 700) in the cleared upper right, and unit 0 must be active afterwards.
TEST_F(ScenePass, AScreenPassDrawsAt1024By768AndLeavesTexturingOff)
{
    scene_pass(green_corner_scene, 0);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 1024);
    EXPECT_EQ(viewport[3], 768);
    EXPECT_EQ(read_pixel(10, 10).g, 255);
    EXPECT_EQ(read_pixel(1000, 700).g, 0);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);
}

} // namespace
