// render_state.cpp -- the start-up GL defaults and issuing one render-state record
#include "render/render_state.h"

#include "core/gl.h"

// Runs once per context and sets only fixed state; with clockwise front faces and back-face
// culling, faces wound counter-clockwise on screen are dropped.
void init_gl_defaults()
{
    glDepthFunc(GL_LEQUAL);
    glClearDepth(1.0);
    glShadeModel(GL_SMOOTH);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_LIGHTING);
    glEnableClientState(GL_VERTEX_ARRAY);
}

void apply_render_state(const RenderState &state)
{
    glColor4fv(state.colour);
    // Blending is enabled for every record, so an opaque record gets its opacity only from its
    // factors.
    glEnable(GL_BLEND);
    glBlendFunc(state.blend_src, state.blend_dst);

    for (int unit = 0; unit < 2; unit++) {
        // The unit is made active before the texture test, so the disable below acts on the unit
        // in question.
        glActiveTextureARB(GL_TEXTURE0_ARB + unit);
        if (state.texture[unit] == TEXTURE_NONE) {
            glDisable(GL_TEXTURE_2D);
            continue;
        }
        switch (state.tex_gen[unit]) {
        case TEX_GEN_OFF:
            glDisable(GL_TEXTURE_GEN_S);
            glDisable(GL_TEXTURE_GEN_T);
            break;
        case TEX_GEN_SPHERE:
            glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
            glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
            glEnable(GL_TEXTURE_GEN_S);
            glEnable(GL_TEXTURE_GEN_T);
            break;
        case TEX_GEN_EYE_LINEAR:
            glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
            glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
            glEnable(GL_TEXTURE_GEN_S);
            glEnable(GL_TEXTURE_GEN_T);
            break;
        default:
            break;
        }
        // The environment mode enumerant is passed as a float, the form glTexEnvf takes.
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<float>(state.tex_env[unit]));
        glBindTexture(GL_TEXTURE_2D, state.texture[unit]);
        glEnable(GL_TEXTURE_2D);
        // Wrap modes are state of the texture object, so they are set after the bind to reach the
        // record's own texture.
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<float>(state.wrap[unit]));
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<float>(state.wrap[unit]));
    }
}
