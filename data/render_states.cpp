// render_states.cpp -- the ten material records; the intro picks 4 + n mod 3, so order matters
//
// Unit 1 is untextured in every record. Texture names: 1 tex6, 2 tex5, 3 tex7,
// 4..6 cube_512_1..3 (see image/texture.h).
#include "render/render_state.h"

#include "core/gl.h"

#define NONE TEXTURE_NONE
#define OFF TEX_GEN_OFF
#define SPHERE TEX_GEN_SPHERE

const RenderState render_states[RENDER_STATE_COUNT] = {
    //  colour                     texture     tex_gen         tex_env                     blend_src, blend_dst      wrap                   index: applied by
    {{1.0f, 1.0f, 1.0f, 1.0f},     {2, NONE}, {SPHERE, SPHERE}, {GL_REPLACE, GL_REPLACE},  GL_ONE,  GL_ZERO,       {GL_REPEAT, GL_REPEAT}},  // 0: lattice, car
    {{1.0f, 1.0f, 1.0f, 1.0f},     {1, NONE}, {SPHERE, SPHERE}, {GL_REPLACE, GL_REPLACE},  GL_ONE,  GL_ONE,        {GL_REPEAT, GL_REPEAT}},  // 1: title words
    {{1.0f, 1.0f, 1.0f, 1.0f},     {3, NONE}, {OFF,    SPHERE}, {GL_REPLACE, GL_REPLACE},  GL_ONE,  GL_ZERO,       {GL_REPEAT, GL_REPEAT}},  // 2: flash base quad
    {{0.0f, 0.0f, 0.0f, 1.0f},     {NONE, NONE}, {OFF,  SPHERE}, {GL_REPLACE, GL_REPLACE},  GL_ONE,  GL_ZERO,       {GL_REPEAT, GL_REPEAT}},  // 3: silhouettes
    {{1.0f, 1.0f, 1.0f, 1.0f},     {4, NONE}, {OFF,    SPHERE}, {GL_MODULATE, GL_REPLACE}, GL_ZERO, GL_SRC_COLOR,  {GL_REPEAT, GL_REPEAT}},  // 4: flash overlay, n mod 3 = 0
    {{1.0f, 1.0f, 1.0f, 1.0f},     {5, NONE}, {OFF,    SPHERE}, {GL_MODULATE, GL_REPLACE}, GL_ZERO, GL_SRC_COLOR,  {GL_REPEAT, GL_REPEAT}},  // 5: flash overlay, n mod 3 = 1
    {{1.0f, 1.0f, 1.0f, 1.0f},     {6, NONE}, {OFF,    SPHERE}, {GL_MODULATE, GL_REPLACE}, GL_ZERO, GL_SRC_COLOR,  {GL_REPEAT, GL_REPEAT}},  // 6: flash overlay, n mod 3 = 2
    {{0.588f, 0.082f, 0.0f, 1.0f}, {NONE, NONE}, {OFF,  SPHERE}, {GL_REPLACE, GL_REPLACE},  GL_ONE,  GL_ZERO,       {GL_REPEAT, GL_REPEAT}},  // 7: no scene
    {{1.0f, 1.0f, 1.0f, 1.0f},     {2, NONE}, {OFF,    SPHERE}, {GL_REPLACE, GL_REPLACE},  GL_ONE,  GL_ZERO,       {GL_REPEAT, GL_REPEAT}},  // 8: no scene
    {{1.0f, 1.0f, 1.0f, 1.0f},     {NONE, NONE}, {OFF,  SPHERE}, {GL_REPLACE, GL_REPLACE},  GL_ONE,  GL_ZERO,       {GL_REPEAT, GL_REPEAT}},  // 9: no scene
};
