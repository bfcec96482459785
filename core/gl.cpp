// gl.cpp -- fetching entry points, the two extension entry points and the shared 2D set-ups
#include "core/gl.h"

#include <SDL.h>

PFNGLACTIVETEXTUREARBPROC ext_active_texture = nullptr;
PFNGLBLENDEQUATIONEXTPROC ext_blend_equation = nullptr;

void *gl_entry_point(const char *name) { return SDL_GL_GetProcAddress(name); }

void fetch_gl_extensions()
{
    gl_fetch(&ext_active_texture, "glActiveTextureARB");
    gl_fetch(&ext_blend_equation, "glBlendEquationEXT");
}

void gl_ortho_2d()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -4, 1);
    glMatrixMode(GL_MODELVIEW);
}

void gl_texture_units_off()
{
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glDisable(GL_TEXTURE_2D);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glDisable(GL_TEXTURE_2D);
}
