// test_render_state.cpp -- the ten records and apply_render_state, read back from a real GL context
#include <gtest/gtest.h>

#include "core/gl.h"
#include "render/render_state.h"
#include "support/gl_env.h"

namespace {

class RenderStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gl_context_open();
        // Small textures under the names the records use.
        const uint8_t texels[4 * 4 * 3] = {};
        for (GLuint name : {1u, 2u, 3u, 4u}) {
            glActiveTextureARB(GL_TEXTURE0_ARB);
            glBindTexture(GL_TEXTURE_2D, name);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
        }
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
    GLint wrap(GLenum which)
    {
        GLint v = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, which, &v);
        return v;
    }
};

}   // namespace

TEST(RenderStates, TableHoldsTheTenRecordsInOrder)
{
    struct Row {
        float r, g, b;
        uint8_t texture, gen;
        uint32_t env, src, dst;
    };
    const Row rows[RENDER_STATE_COUNT] = {
        {1, 1, 1, 2, 3, GL_REPLACE, GL_ONE, GL_ZERO},          {1, 1, 1, 1, 3, GL_REPLACE, GL_ONE, GL_ONE},
        {1, 1, 1, 3, 2, GL_REPLACE, GL_ONE, GL_ZERO},          {0, 0, 0, 255, 2, GL_REPLACE, GL_ONE, GL_ZERO},
        {1, 1, 1, 4, 2, GL_MODULATE, GL_ZERO, GL_SRC_COLOR},   {1, 1, 1, 5, 2, GL_MODULATE, GL_ZERO, GL_SRC_COLOR},
        {1, 1, 1, 6, 2, GL_MODULATE, GL_ZERO, GL_SRC_COLOR},   {0.588f, 0.082f, 0, 255, 2, GL_REPLACE, GL_ONE, GL_ZERO},
        {1, 1, 1, 2, 2, GL_REPLACE, GL_ONE, GL_ZERO},          {1, 1, 1, 255, 2, GL_REPLACE, GL_ONE, GL_ZERO},
    };
    for (int i = 0; i < RENDER_STATE_COUNT; i++) {
        SCOPED_TRACE(i);
        const RenderState &s = render_states[i];
        EXPECT_EQ(s.colour[0], rows[i].r);
        EXPECT_EQ(s.colour[1], rows[i].g);
        EXPECT_EQ(s.colour[2], rows[i].b);
        EXPECT_EQ(s.colour[3], 1.0f);
        EXPECT_EQ(s.texture[0], rows[i].texture);
        EXPECT_EQ(s.tex_gen[0], rows[i].gen);
        EXPECT_EQ(s.tex_env[0], rows[i].env);
        EXPECT_EQ(s.blend_src, rows[i].src);
        EXPECT_EQ(s.blend_dst, rows[i].dst);
        EXPECT_EQ(s.texture[1], 255);
        EXPECT_EQ(s.tex_gen[1], 3);
        EXPECT_EQ(s.tex_env[1], static_cast<uint32_t>(GL_REPLACE));
        EXPECT_EQ(s.wrap[0], GL_REPEAT);
        EXPECT_EQ(s.wrap[1], GL_REPEAT);
    }
}

TEST_F(RenderStateTest, SphereMappedRecordSetsUnitZeroFully)
{
    glColor4f(0.2f, 0.3f, 0.4f, 0.5f);
    apply_render_state(render_states[0]);

    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 1.0f);
    EXPECT_EQ(colour[3], 1.0f);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(get(GL_BLEND_SRC), GL_ONE);
    EXPECT_EQ(get(GL_BLEND_DST), GL_ZERO);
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

TEST_F(RenderStateTest, UntexturedRecordOnlyDisablesTexturingAndLeavesTheRestAsFound)
{
    apply_render_state(render_states[0]);   // sphere map, replace, texture 2
    select(GL_TEXTURE0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
    glBindTexture(GL_TEXTURE_2D, 3);   // wrap of texture 3 is GL_CLAMP from set-up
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

TEST_F(RenderStateTest, ModulatingRecordsDarkenTheFrame)
{
    // A 2x1 texture: white texel left, black texel right, drawn over grey.
    const uint8_t texels[2 * 3] = {255, 255, 255, 0, 0, 0};
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glBindTexture(GL_TEXTURE_2D, 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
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
    Rgba left = read_pixel(100, 384), right = read_pixel(900, 384);
    EXPECT_NEAR(left.r, 128, 2);
    EXPECT_NEAR(left.g, 128, 2);
    EXPECT_EQ(right.r, 0);
    EXPECT_EQ(right.b, 0);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glDisable(GL_TEXTURE_2D);
}
