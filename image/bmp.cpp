// bmp.cpp -- the BMP reader (placeholder until the images land)
#include "image/bmp.h"

int load_bmp(const char *, int32_t *, int32_t *, uint8_t *) { return 0; }
uint16_t read_u16(FILE *) { return 0; }
uint32_t read_u32(FILE *) { return 0; }
