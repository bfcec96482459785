// scene_pass.h -- the one place a scene function is called, into the screen or a render target
//
// scene_pass(scene, texture) sets the viewport (the whole picture for the
// screen, a render_target_size() square for a render target: half the
// picture's width), clears with scene_clear_colour, switches texturing off on
// both units (unit 0 left active), calls the scene (the frame driver passes
// the current entry's) and, for a render target, copies the lower-left square
// of that side from the back buffer into that texture name (GL_RGB, linear
// filters, modulate on the unit the scene left active; every copy redefines
// the texture at the picture's current size). Call it with the camera's
// matrices set.
//
// A scene may write scene_clear_colour; the clear of the *next* pass uses it.
#pragma once

#include "core/frame.h"

typedef void (*SceneFn)();   // draws one view with the camera's matrices already set

void scene_pass(SceneFn scene, unsigned texture);    // texture 0 = the screen
