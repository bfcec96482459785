// scene_pass.cpp -- clear, call a scene, copy into a render target when asked
#include "timeline/scene_pass.h"

#include "core/gl.h"

void scene_pass(SceneFn scene, unsigned texture)
{
    int side = render_target_size();
    if (texture != 0)
        glViewport(0, 0, side, side);
    else
        glViewport(0, 0, picture_size.width, picture_size.height);

    glClearColor(scene_clear_colour[0], scene_clear_colour[1], scene_clear_colour[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    gl_texture_units_off();

    scene();
    glFlush();

    if (texture == 0)
        return;

    // The binding and the environment go to whichever unit the scene left active.
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, side, side, 0);
}
