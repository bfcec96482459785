// credits.h -- the falling credits roll of the last eight entries
//
// scene_credits() draws the 33 lines of credits_lines in white with the rondel
// bitmap set, all falling together at 0.2 units per second as a function of
// frame_times.absolute_time alone, so the motion runs on across the cuts.
#pragma once

enum { CREDITS_LINE_COUNT = 33 };

extern const char *const credits_lines[CREDITS_LINE_COUNT];   // codes 32..127; "" is a spacer

void scene_credits();
