// render_state.h -- the GL state the show starts from, and material records that set colour, blending and both texture units in one call
//
// init_gl_defaults() sets the state every scene builds on, once at start-up
// with a current context (and again after the warm-up): depth test less or
// equal, clear depth 1, smooth shading, nicest perspective correction,
// clockwise front faces with back faces culled, lighting off, the vertex array
// on.
//
// apply_render_state() issues the whole record every time: glColor4fv, blending
// on with the record's factors, then for unit 0 and unit 1 either texturing off
// (texture 255: generation, environment and wrap of that unit left untouched)
// or generation, environment, bind, enable and wrap. It returns with texture
// unit 1 active, so texture calls made afterwards act on unit 1.
#pragma once

#include <cstdint>

enum { TEXTURE_NONE = 255 };
enum { TEX_GEN_OFF = 2, TEX_GEN_SPHERE = 3, TEX_GEN_EYE_LINEAR = 4 };
enum { RENDER_STATE_COUNT = 10 };

// What each record is for. The intro's overlays are three records in a row:
// flash n uses RS_FLASH_OVERLAY + n % 3. Records 7..9 are not used by a scene.
enum {
    RS_CHROME        = 0,   // lattice and car: tex5 sphere-mapped, opaque
    RS_TITLE         = 1,   // the intro's title words: tex6 sphere-mapped, added
    RS_FLASH_BASE    = 2,   // the intro's flash burst: tex7, opaque
    RS_SILHOUETTE    = 3,   // black silhouettes, untextured
    RS_FLASH_OVERLAY = 4,   // 4..6: cube_512_1..3 multiplied over the burst
};

struct RenderState {
    float colour[4];        // red, green, blue, alpha, 0..1
    uint8_t texture[2];     // texture name per unit; TEXTURE_NONE = untextured
    uint8_t tex_gen[2];     // TEX_GEN_* per unit; other values leave generation alone
    uint32_t tex_env[2];    // GL_REPLACE or GL_MODULATE per unit
    uint32_t blend_src;     // blend factors, as GL enumerants
    uint32_t blend_dst;
    uint16_t wrap[2];       // wrap mode for S and T of the texture bound per unit
};

extern const RenderState render_states[RENDER_STATE_COUNT];

void init_gl_defaults();

void apply_render_state(const RenderState &state);
