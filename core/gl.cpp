// gl.cpp -- the two extension entry points
#include "core/gl.h"

#include <SDL.h>

PFNGLACTIVETEXTUREARBPROC ext_active_texture = nullptr;
PFNGLBLENDEQUATIONEXTPROC ext_blend_equation = nullptr;

void fetch_gl_extensions()
{
    ext_active_texture = reinterpret_cast<PFNGLACTIVETEXTUREARBPROC>(SDL_GL_GetProcAddress("glActiveTextureARB"));
    ext_blend_equation = reinterpret_cast<PFNGLBLENDEQUATIONEXTPROC>(SDL_GL_GetProcAddress("glBlendEquationEXT"));
}
