// startup.h -- init_demo: every subsystem brought to its ready state, once, before the first frame
//
// Call init_demo() once, with the display's GL context current (create_display
// runs it), before the main loop. It allocates and reads everything the show
// needs -- nothing is read or allocated after it -- and returns with the demo
// clock started at the first moment of the music.
//
// With show_options.no_sound no sound output is opened and no soundtrack is
// loaded or started; the clock stays the wall clock.
//
// Failures. A sound output that cannot start says on standard error that
// --no-sound plays without sound, prints its code as "%ld \n" on standard
// output and makes init_demo return false at once; the caller tears the
// display down and the show exits with status 1. A texture or palette file
// that fails (their loaders say which and why) posts the quit request with
// code 1 and start-up carries on, so init_demo still returns true; the main
// loop then ends before its first frame.
#pragma once

bool init_demo();
