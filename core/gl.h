// gl.h -- the OpenGL 1.1 headers and the two extension entry points fetched at start-up
//
// Every engine file that draws includes this instead of <GL/gl.h>. The show
// fetches glActiveTextureARB (ARB_multitexture) and glBlendEquationEXT
// (EXT_blend_minmax / EXT_blend_subtract) by name once, as soon as the
// display's context exists (create_display; tests: gl_env); the
// macros below make every call go through those pointers, so the code reads
// like plain GL while the entry points really are the fetched ones.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glext.h>

extern PFNGLACTIVETEXTUREARBPROC ext_active_texture;    // null until fetched
extern PFNGLBLENDEQUATIONEXTPROC ext_blend_equation;    // null until fetched

#define glActiveTextureARB ext_active_texture
#define glBlendEquationEXT ext_blend_equation

// Fetches both entry points through SDL by their exact names. Needs a current
// context. The results are not examined (a missing one stays null).
void fetch_gl_extensions();

// Any other entry point of the current context, by its exact name, through
// SDL: gl_fetch(&slot, "glUseProgram") stores it and says whether the driver
// has it (null and false when not).
void *gl_entry_point(const char *name);
template <typename Fn> bool gl_fetch(Fn *slot, const char *name)
{
    *slot = reinterpret_cast<Fn>(gl_entry_point(name));
    return *slot != nullptr;
}

// Two set-ups that every screen-space drawing step repeats.
//
// gl_ortho_2d(): the projection matrix becomes the screen box -1..1 in x and
// y, near -4, far 1; the matrix mode is left at GL_MODELVIEW, whose matrix is
// not touched (callers that need it clean load the identity themselves).
//
// gl_texture_units_off(): GL_TEXTURE_2D off on unit 1, then on unit 0, which
// is left active. Texture generation, environments and bindings stay as they
// are. Needs the fetched entry points.
void gl_ortho_2d();
void gl_texture_units_off();
