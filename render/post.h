// post.h -- the post-effect compositor: screen-filling textured layers selected by a mask
//
// draw_post_layers(layers, mask) draws one quad over the whole screen for every
// layer whose bit is set in mask, lowest bit first, each with its own
// brightness and blend kind, on the texture unit that is active. The kinds:
// add, subtract (frame minus layer), multiply (by the frame's colour), and
// multiply by the frame's alpha, which for the show's window (no alpha) is 1:
// that kind replaces the frame with the layer, and is drawn as a replace.
// Layers 12 and 13 name the render targets, which is how a cross-fade path shows its two
// camera views. The blend equation is set back to addition after each layer.
// It always leaves: the viewport over the whole picture, the orthographic box (-1..1, -1..1,
// -4..1), blending on, lighting and depth test off, texturing off on the
// active unit.
#pragma once

#include <cstdint>

enum { POST_ADD = 2, POST_SUBTRACT = 3, POST_MULTIPLY = 4, POST_MULTIPLY_DST_ALPHA = 5 };
enum { POST_LAYER_COUNT = 32 };

// The layers the frame driver rewrites each frame. A spline path shows layer
// POST_LAYER_WHITE_A at full brightness; a cross-fade path weighs the two
// white layers and the two views by its cameras' weights and turns the views
// on with POST_MASK_CROSSFADE.
enum {
    POST_LAYER_WHITE_A = 10,   // plain white, brightness = camera 0's share
    POST_LAYER_WHITE_B = 11,   // plain white, brightness = camera 1's share
    POST_LAYER_VIEW_A  = 12,   // render target RT_VIEW_A
    POST_LAYER_VIEW_B  = 13,   // render target RT_VIEW_B
};
static const uint32_t POST_MASK_CROSSFADE = (1u << POST_LAYER_VIEW_A) | (1u << POST_LAYER_VIEW_B);   // 0x3000

struct PostLayer {
    uint16_t texture;    // texture name drawn by the layer (0: plain colour)
    float brightness;    // colour (b, b, b, 1)
    uint8_t blend_kind;  // POST_*
};

extern PostLayer post_layers[POST_LAYER_COUNT];   // writable: the frame driver sets 10..13

void draw_post_layers(const PostLayer *layers, uint32_t mask);
