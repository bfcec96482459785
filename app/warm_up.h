// warm_up.h -- every scene drawn once at start-up, so that the driver compiles its code before the show
//
// The first use of a drawing state makes the GL driver build code for it (on a
// software renderer 5 to 15 ms), which would show as a hitch in the first
// frame of each scene. warm_up_scenes() draws every scene of the timeline once
// (the intro both with a flash and with a title word, the fire hot) inside a
// 1x1 scissor box, with the default camera, then puts back everything the
// show carries from frame to frame outside GL (CarriedState,
// timeline/carried.h). It ends with scissoring, depth test, blending and
// texturing off, unit 0 active, colour white, point size 1 and the start-up
// GL defaults applied again (init_gl_defaults), so the first frame finds the
// GL as it would without the warm-up. Call it with a current context once the
// textures, the fire and the fonts are loaded, before the clock starts.
#pragma once

void warm_up_scenes();
