// scene_pass.h -- the one place a scene function is called, into the screen or a render target
//
// scene_pass(scene, texture) sets the viewport (the whole picture for the
// screen, RENDER_TARGET_SIZE square for a render target), clears with
// scene_clear_colour, switches texturing off on both units (unit 0 left
// active), calls the scene (the frame driver passes the current entry's) and,
// for a render target, copies the lower-left RENDER_TARGET_SIZE square of the
// back buffer into that texture name (GL_RGB, linear filters, modulate on the
// unit the scene left active). Call it with the camera's matrices set.
//
// A scene may write scene_clear_colour; the clear of the *next* pass uses it.
#pragma once

#include "core/frame.h"

typedef void (*SceneFn)();   // draws one view with the camera's matrices already set

void scene_pass(SceneFn scene, unsigned texture);    // texture 0 = the screen
