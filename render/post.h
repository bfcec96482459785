// post.h -- the post-effect compositor: screen-filling textured layers selected by a mask
//
// draw_post_layers(layers, mask) draws one quad over the whole screen for every
// layer whose bit is set in mask, lowest bit first, each with its own
// brightness and blend kind, on the texture unit that is active. Layers 12 and
// 13 name the render targets, which is how a cross-fade path shows its two
// camera views. The blend equation is set back to addition after each layer.
// It always leaves: viewport 1024x768, the orthographic box (-1..1, -1..1,
// -4..1), blending on, lighting and depth test off, texturing off on the
// active unit.
#pragma once

#include <cstdint>

enum { POST_ADD = 2, POST_SUBTRACT = 3, POST_MULTIPLY = 4, POST_MULTIPLY_DST_ALPHA = 5 };
enum { POST_LAYER_COUNT = 32 };

struct PostLayer {
    uint16_t texture;    // texture name drawn by the layer (0: plain colour)
    float brightness;    // colour (b, b, b, 1)
    uint8_t blend_kind;  // POST_*
};

extern PostLayer post_layers[POST_LAYER_COUNT];   // writable: the frame driver sets 10..13

void draw_post_layers(const PostLayer *layers, uint32_t mask);
