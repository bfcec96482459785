// effect_windows.cpp -- the 16 effect windows: camera shakes at fixed times of the music
//
// Read in index order; not sorted, and windows 8 and 11 overlap from 246.42 s
// to 247.25 s. All are shakes; the flash kind is supported but unused.
#include "timeline/timeline.h"

const EffectWindow effect_windows[EFFECT_WINDOW_COUNT] = {
    //   start      end     kind            window
    {  112.08f,  112.47f, WINDOW_SHAKE },  //  0
    {  115.68f,  116.15f, WINDOW_SHAKE },  //  1
    {  119.40f,  119.82f, WINDOW_SHAKE },  //  2
    {  122.68f,  123.53f, WINDOW_SHAKE },  //  3
    {   98.61f,   99.20f, WINDOW_SHAKE },  //  4
    {  100.40f,  101.00f, WINDOW_SHAKE },  //  5
    {  102.30f,  103.00f, WINDOW_SHAKE },  //  6
    {  104.60f,  105.00f, WINDOW_SHAKE },  //  7
    {  246.42f,  247.25f, WINDOW_SHAKE },  //  8
    {  200.42f,  203.61f, WINDOW_SHAKE },  //  9
    {  167.00f,  170.46f, WINDOW_SHAKE },  // 10
    {  243.00f,  247.25f, WINDOW_SHAKE },  // 11
    {  285.00f,  287.85f, WINDOW_SHAKE },  // 12
    {  256.00f,  258.86f, WINDOW_SHAKE },  // 13
    {  262.00f,  265.29f, WINDOW_SHAKE },  // 14
    {  292.00f,  295.26f, WINDOW_SHAKE },  // 15
};
