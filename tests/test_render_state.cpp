// test_render_state.cpp -- the ten records and apply_render_state, read back from a real GL context
#include <gtest/gtest.h>

#include "core/gl.h"
#include "image/texture.h"
#include "render/render_state.h"
#include "support/gl_env.h"

namespace {

// Each test opens the context and rebuilds textures 1 to 4 as black 4x4 RGB with clamped wrap,
// then turns blending off. A later read of GL_REPEAT or enabled blending therefore shows that
// apply_render_state set it.
class RenderStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gl_context_open();
        // Small textures under the names the records use.
        const uint8_t texels[4 * 4 * 3] = {};
        // The texture that ends up bound keeps GL_CLAMP unless a record's wrap values are written
        // to it, since every record asks for GL_REPEAT.
        for (GLuint name : {1u, 2u, 3u, 4u}) {
            glActiveTextureARB(GL_TEXTURE0_ARB);
            glBindTexture(GL_TEXTURE_2D, name);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
        }
        // No set-up texture stays bound, so any binding read later was made by the code under test
        // or by the test itself.
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_BLEND);
    }
    GLint get(GLenum what)
    {
        GLint v = 0;
        glGetIntegerv(what, &v);
        return v;
    }
    // Selects a unit, returning the one that was active.
    GLint select(GLenum unit)
    {
        GLint was = get(GL_ACTIVE_TEXTURE);
        glActiveTextureARB(unit);
        return was;
    }
    // Texture environment state belongs to a unit, so the unit must be selected before this is
    // read. gen_mode works the same way.
    GLint env_mode()
    {
        GLint v = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &v);
        return v;
    }
    GLint gen_mode(GLenum coord)
    {
        GLint v = 0;
        glGetTexGeniv(coord, GL_TEXTURE_GEN_MODE, &v);
        return v;
    }
    // Wrap belongs to a texture object, so this reads the texture bound to GL_TEXTURE_2D on the
    // active unit.
    GLint wrap(GLenum which)
    {
        GLint v = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, which, &v);
        return v;
    }
};

}   // namespace

// The test reads only the static table, so it needs no GL context. grey is compared against red,
// green and blue in turn.
TEST(RenderStates, EachNamedRecordHasWhatItsSceneNeeds)
{
    // What the drawing code relies on, per record it names: the texture on
    // unit 0, whether it is sphere-mapped, how it meets the frame, its colour.
    struct Case {
        int record;
        uint8_t texture;
        bool sphere;
        uint32_t env, src, dst;
        float grey;   // red = green = blue
    };
    const Case cases[] = {
        {RS_CHROME,            TEXTURE_CHROME_SKY,      true,  GL_REPLACE,  GL_ONE,  GL_ZERO,      1},
        {RS_TITLE,             TEXTURE_TITLE_SKY,       true,  GL_REPLACE,  GL_ONE,  GL_ONE,       1},
        {RS_FLASH_BASE,        TEXTURE_FLASH_BURST,     false, GL_REPLACE,  GL_ONE,  GL_ZERO,      1},
        {RS_SILHOUETTE,        TEXTURE_NONE,            false, GL_REPLACE,  GL_ONE,  GL_ZERO,      0},
        {RS_FLASH_OVERLAY + 0, TEXTURE_FLASH_PATTERN_1, false, GL_MODULATE, GL_ZERO, GL_SRC_COLOR, 1},
        {RS_FLASH_OVERLAY + 1, TEXTURE_FLASH_PATTERN_2, false, GL_MODULATE, GL_ZERO, GL_SRC_COLOR, 1},
        {RS_FLASH_OVERLAY + 2, TEXTURE_FLASH_PATTERN_3, false, GL_MODULATE, GL_ZERO, GL_SRC_COLOR, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.record);
        const RenderState &s = render_states[c.record];
        EXPECT_EQ(s.texture[0], c.texture);
        // Only whether the mode is sphere mapping is checked, so any other tex_gen value counts as
        // not sphere-mapped.
        EXPECT_EQ(s.tex_gen[0] == TEX_GEN_SPHERE, c.sphere);
        EXPECT_EQ(s.tex_env[0], c.env);
        EXPECT_EQ(s.blend_src, c.src);
        EXPECT_EQ(s.blend_dst, c.dst);
        for (int k = 0; k < 3; k++)
            EXPECT_EQ(s.colour[k], c.grey);
    }
    // Every record: opaque colour, unit 1 untextured, repeating wrap.
    for (int i = 0; i < RENDER_STATE_COUNT; i++) {
        SCOPED_TRACE(i);
        const RenderState &s = render_states[i];
        // These four properties are checked on all RENDER_STATE_COUNT records, including any that
        // the table above does not name.
        EXPECT_EQ(s.colour[3], 1.0f);
        EXPECT_EQ(s.texture[1], TEXTURE_NONE);
        EXPECT_EQ(s.wrap[0], GL_REPEAT);
        EXPECT_EQ(s.wrap[1], GL_REPEAT);
    }
}

TEST_F(RenderStateTest, SphereMappedRecordSetsUnitZeroFully)
{
    // The current colour starts non-white, so reading back 1.0 shows that the record's colour was
    // applied.
    glColor4f(0.2f, 0.3f, 0.4f, 0.5f);
    apply_render_state(render_states[0]);

    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 1.0f);
    EXPECT_EQ(colour[3], 1.0f);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(get(GL_BLEND_SRC), GL_ONE);
    EXPECT_EQ(get(GL_BLEND_DST), GL_ZERO);
    // The call ends with unit 1 active, so unit-0 state can be read only after
    // select(GL_TEXTURE0).
    EXPECT_EQ(get(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));   // unit 1 untextured

    select(GL_TEXTURE0);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(get(GL_TEXTURE_BINDING_2D), 2);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_T));
    EXPECT_EQ(gen_mode(GL_S), GL_SPHERE_MAP);
    EXPECT_EQ(gen_mode(GL_T), GL_SPHERE_MAP);
    EXPECT_EQ(env_mode(), GL_REPLACE);
    EXPECT_EQ(wrap(GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(wrap(GL_TEXTURE_WRAP_T), GL_REPEAT);
}

TEST_F(RenderStateTest, TexturedRecordSwitchesGenerationOffAndModulates)
{
    apply_render_state(render_states[0]);   // leaves generation on
    // Record 0 has just enabled S and T generation, so record 4 must disable it explicitly for the
    // checks below to pass.
    apply_render_state(render_states[4]);
    EXPECT_EQ(get(GL_BLEND_SRC), GL_ZERO);
    EXPECT_EQ(get(GL_BLEND_DST), GL_SRC_COLOR);
    EXPECT_EQ(get(GL_ACTIVE_TEXTURE), GL_TEXTURE1);

    select(GL_TEXTURE0);
    EXPECT_EQ(get(GL_TEXTURE_BINDING_2D), 4);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_T));
    EXPECT_EQ(env_mode(), GL_MODULATE);
    EXPECT_EQ(wrap(GL_TEXTURE_WRAP_S), GL_REPEAT);   // was GL_CLAMP before the call
    EXPECT_EQ(wrap(GL_TEXTURE_WRAP_T), GL_REPEAT);
}

// After record 0, the test sets GL_ADD and binds texture 3, which has clamped wrap, by hand. The
// checks show that record 3 disables unit-0 texturing but rewrites none of these.
TEST_F(RenderStateTest, UntexturedRecordOnlyDisablesTexturingAndLeavesTheRestAsFound)
{
    apply_render_state(render_states[0]);   // sphere map, replace, texture 2
    select(GL_TEXTURE0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
    glBindTexture(GL_TEXTURE_2D, 3);   // wrap of texture 3 is GL_CLAMP from set-up
    // Unit 1 is made active again, as the previous apply left it.
    select(GL_TEXTURE1);

    apply_render_state(render_states[3]);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 0.0f);
    EXPECT_EQ(colour[1], 0.0f);
    EXPECT_EQ(colour[2], 0.0f);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(get(GL_BLEND_SRC), GL_ONE);
    EXPECT_EQ(get(GL_BLEND_DST), GL_ZERO);
    EXPECT_EQ(get(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));

    select(GL_TEXTURE0);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_S));   // survives: generation byte ignored
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_T));
    EXPECT_EQ(gen_mode(GL_S), GL_SPHERE_MAP);
    EXPECT_EQ(env_mode(), GL_ADD);
    EXPECT_EQ(get(GL_TEXTURE_BINDING_2D), 3);
    EXPECT_EQ(wrap(GL_TEXTURE_WRAP_S), GL_CLAMP);
}

// Record 4 modulates the texel by its white colour and blends with (GL_ZERO, GL_SRC_COLOR), so the
// frame becomes frame * texel. Grey 0.5 under the white texel gives 127.5, about 128, and under
// the black texel gives 0.
TEST_F(RenderStateTest, ModulatingRecordsDarkenTheFrame)
{
    // A 2x1 texture: white texel left, black texel right, drawn over grey.
    const uint8_t texels[2 * 3] = {255, 255, 255, 0, 0, 0};
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glBindTexture(GL_TEXTURE_2D, 4);
    // A texel row is 6 bytes, so tight packing is requested for the upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    // Nearest filtering keeps each sampled point on a single texel, with no mix of white and
    // black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Identity matrices make the quad from -1 to 1 fill the 1024x768 viewport.
    glViewport(0, 0, 1024, 768);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(0.5f, 0.5f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    apply_render_state(render_states[4]);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0), glVertex2f(-1, -1);
    glTexCoord2f(1, 0), glVertex2f(1, -1);
    glTexCoord2f(1, 1), glVertex2f(1, 1);
    glTexCoord2f(0, 1), glVertex2f(-1, 1);
    glEnd();
    // x = 100 maps to s of about 0.1, the white texel, and x = 900 maps to s of about 0.88, the
    // black texel.
    Rgba left = read_pixel(100, 384), right = read_pixel(900, 384);
    EXPECT_NEAR(left.r, 128, 2);
    EXPECT_NEAR(left.g, 128, 2);
    EXPECT_EQ(right.r, 0);
    EXPECT_EQ(right.b, 0);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glDisable(GL_TEXTURE_2D);
}
