// credits_text.cpp -- the 33 lines of the credits roll, in the order they enter the screen
//
// Codes 32..127 only (the bitmap sets hold no others); "" is a spacer line.
// The quoted lines stand as written, typos included.
#include "text/credits.h"

const char *const credits_lines[CREDITS_LINE_COUNT] = {
    "dove",                                       //  0
    "mika sandvoll sends greetings",              //  1: from the musician
    "to the following ppl.:",                     //  2
    "kruemel, nachtbus, dr. zwieback",            //  3
    "fjordhopper, sockenpuppe, limo",             //  4
    "brausepulver, kaktus, hummel",               //  5
    "teekessel, klingel, mops",                   //  6
    "pixelwurst, graupel, zinnober",              //  7
    "the kellerklub neun crew, ofenrohr",         //  8: names the club
    "schnorchel, wackelpudding, fusel",           //  9
    "quarkbrot, tintenfass, radieschen",          // 10
    "blaumann, kiesel, fledermaus",               // 11
    "spatz, knopf, murmel",                       // 12
    "last but not leat my parents",               // 13
    "and the whole dirty rest",                   // 14
    "that i forgot...",                           // 15
    "warum auch nicht.",                          // 16
    "hehe.",                                      // 17
    "",                                           // 18
    "Andere schreiben Packer",                    // 19
    "wir schreiben AUFPLUSTERER",                 // 20
    "we r different -",                           // 21
    "    grauflug",                               // 22: the group's signature
    "",                                           // 23
    "greetings: alle",                            // 24
    "",                                           // 25
    "music: mika sandvoll",                       // 26
    "",                                           // 27
    "code/gfx:",                                  // 28
    "ottokar/pfefferminz/spule",                  // 29
    "",                                           // 30
    "see you at the kellerklub neun",             // 31: the club
    "lustiges demo. ja",                          // 32
};
