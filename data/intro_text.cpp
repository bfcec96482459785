// intro_text.cpp -- the intro's flash times, title trigger times and the eight title words
//
// Times are seconds of entry time (entry 0 starts at 0, so also show time).
// The words are code page 1252 bytes: "\xC4" is the A with diaeresis.
#include "render/intro.h"

const float flash_times_a[11] = {   // each lasts 0.12 s
    5.0f, 9.5f, 13.9f, 15.8f, 20.0f, 22.0f, 24.0f, 28.0f, 30.0f, 32.0f, 36.0f,
};
const float flash_times_b[11] = {   // each lasts 0.05 s; the last lies past the intro's end
    5.5f, 10.0f, 14.4f, 16.3f, 20.5f, 22.5f, 24.5f, 28.5f, 30.5f, 32.0f, 86.0f,
};
const float title_times[8] = {      // each trigger window is 0.05 s long
    39.96f, 42.0f, 44.3f, 46.4f, 48.45f, 50.5f, 52.52f, 54.5f,
};

const char *const title_words[8] = {
    "AN",                  // 0
    "GRAUFLUG",            // 1: the group
    "MUSIC",               // 2
    "MIKA SANDVOLL",       // 3: the musician
    "GUEST STAR",          // 4
    "DR. KLIRR",           // 5: the guest
    "VEDARE VORAZIV",      // 6
    "IST VERST\xC4RKT",    // 7
};
