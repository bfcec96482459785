// gl.h -- the OpenGL 1.1 headers and the two extension entry points fetched at start-up
//
// Every engine file that draws includes this instead of <GL/gl.h>. The show
// fetches glActiveTextureARB (ARB_multitexture) and glBlendEquationEXT
// (EXT_blend_minmax / EXT_blend_subtract) by name once, in init_demo; the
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
