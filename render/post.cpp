// post.cpp -- drawing the post-effect layers
#include "render/post.h"

#include "core/frame.h"
#include "core/gl.h"

void draw_post_layers(const PostLayer *layers, uint32_t mask)
{
    glViewport(0, 0, picture_size.width, picture_size.height);
    gl_ortho_2d();

    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);

    for (int i = 0; i < POST_LAYER_COUNT; i++) {
        if ((mask & (1u << i)) == 0)
            continue;
        const PostLayer &layer = layers[i];
        switch (layer.blend_kind) {
        case POST_ADD:
            glBlendFunc(GL_ONE, GL_ONE);
            break;
        case POST_SUBTRACT:
            glBlendEquationEXT(GL_FUNC_REVERSE_SUBTRACT);
            glBlendFunc(GL_ONE, GL_ONE);
            break;
        case POST_MULTIPLY:
            glBlendFunc(GL_DST_COLOR, GL_ZERO);
            break;
        case POST_MULTIPLY_DST_ALPHA:
            // The frame's alpha in a window without alpha: 1, so the layer
            // replaces the frame. Drawn as that, because the picture the show
            // draws into stores an alpha that means nothing (app/display.h).
            glBlendFunc(GL_ONE, GL_ZERO);
            break;
        default:
            break;   // no layer of the table has another kind: the last factors stay
        }
        glBindTexture(GL_TEXTURE_2D, layer.texture);
        glEnable(GL_TEXTURE_2D);
        glLoadIdentity();
        glColor4f(layer.brightness, layer.brightness, layer.brightness, 1.0f);
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 0.0f); glVertex3f(-1.0f, -1.0f, 1.0f);
        glTexCoord2f(1.0f, 0.0f); glVertex3f(1.0f, -1.0f, 1.0f);
        glTexCoord2f(1.0f, 1.0f); glVertex3f(1.0f, 1.0f, 1.0f);
        glTexCoord2f(0.0f, 1.0f); glVertex3f(-1.0f, 1.0f, 1.0f);
        glEnd();
        glBlendEquationEXT(GL_FUNC_ADD);
    }
    glDisable(GL_TEXTURE_2D);
}
