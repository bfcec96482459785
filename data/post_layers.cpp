// post_layers.cpp -- the 32 post-effect layers, one per bit of an entry's effect mask
//
// Layers 0..9 add a grey of 0.2, layer 10 white; 12 and 13 show the render
// targets. The frame driver rewrites the brightness of layers 10..13 every frame.
#include "render/post.h"

#include "core/frame.h"

PostLayer post_layers[POST_LAYER_COUNT] = {
    // texture    brightness  blend       layer
    { 0        , 0.2f , POST_ADD },  //  0
    { 0        , 0.2f , POST_ADD },  //  1
    { 0        , 0.2f , POST_ADD },  //  2
    { 0        , 0.2f , POST_ADD },  //  3
    { 0        , 0.2f , POST_ADD },  //  4
    { 0        , 0.2f , POST_ADD },  //  5
    { 0        , 0.2f , POST_ADD },  //  6
    { 0        , 0.2f , POST_ADD },  //  7
    { 0        , 0.2f , POST_ADD },  //  8
    { 0        , 0.2f , POST_ADD },  //  9
    { 0        , 1.0f , POST_ADD },  // 10
    { 0        , 0.0f , POST_ADD },  // 11
    { RT_VIEW_A, 0.0f , POST_ADD },  // 12
    { RT_VIEW_B, 0.0f , POST_ADD },  // 13
    { 0        , 0.0f , POST_ADD },  // 14
    { 0        , 0.0f , POST_ADD },  // 15
    { 0        , 0.0f , POST_ADD },  // 16
    { 0        , 0.0f , POST_ADD },  // 17
    { 0        , 0.0f , POST_ADD },  // 18
    { 0        , 0.0f , POST_ADD },  // 19
    { 0        , 0.0f , POST_ADD },  // 20
    { 0        , 0.0f , POST_ADD },  // 21
    { 0        , 0.0f , POST_ADD },  // 22
    { 0        , 0.0f , POST_ADD },  // 23
    { 0        , 0.0f , POST_ADD },  // 24
    { 0        , 0.0f , POST_ADD },  // 25
    { 0        , 0.0f , POST_ADD },  // 26
    { 0        , 0.0f , POST_ADD },  // 27
    { 0        , 0.0f , POST_ADD },  // 28
    { 0        , 0.0f , POST_ADD },  // 29
    { 0        , 0.0f , POST_ADD },  // 30
    { 0        , 0.0f , POST_ADD },  // 31
};
