// texture.cpp -- the texture set (placeholder until the images land)
#include "image/texture.h"

void load_texture_set() {}
void upload_texture(unsigned, int, uint8_t, unsigned, const uint8_t *) {}
void strip_alpha(const uint8_t *, uint8_t *, int) {}
void swap_red_blue(const uint8_t *, uint8_t *, int) {}
void rgb_to_grey(const uint8_t *, uint8_t *, int) {}
