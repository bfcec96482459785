// startup.h -- init_demo: every subsystem brought to its ready state, once, in a fixed order
//
// Order: scratch buffers; the generator started at 23; the sound output and
// the soundtrack; camera[0]'s defaults; the GL extension entry points; the
// viewport and projection; the GL state defaults; the identity index arrays;
// the intro offsets (the first 22 draws after starting at 23); the texture set; the
// fire; the two private font files and the six font sets; the soundtrack
// start; and last clock_start, so clock time 0 is the first moment of music.
//
// With show_options.no_sound no sound output is opened and no soundtrack is
// loaded or started. A sound output that cannot start says on standard error
// that --no-sound plays without sound, prints its code as "%ld \n" on standard
// output and makes init_demo return false at once; the caller tears the
// display down and the show exits with status 1. A texture or palette file that
// fails posts the quit request with code 1 and start-up carries on; the main loop then
// ends before its first frame. Nothing is read or allocated after this.
#pragma once

#include <cstdint>

// False only when the sound output cannot start (see above); true otherwise,
// also when a file failed (that is the quit request's business). Needs a
// current GL context.
bool init_demo();

// The pieces of init_demo that tests and tools run on their own.
void init_camera_defaults();
void init_gl_defaults();
