// fuzz_bmp.cpp -- libFuzzer target: any bytes as a BMP file through load_bmp
//
// Each input is written to an in-memory file and loaded through its
// /proc/self/fd path. The output buffer is allocated at exactly the size the
// header's width asks for (16 bytes when the width is not an accepted side),
// so AddressSanitizer sees any write past the picture.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

#include "image/bmp.h"

static int memory_file = -1;
static char memory_path[64];

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (memory_file < 0) {
        memory_file = memfd_create("fuzz_bmp", 0);
        if (memory_file < 0) {
            perror("memfd_create");
            abort();
        }
        snprintf(memory_path, sizeof memory_path, "/proc/self/fd/%d", memory_file);
    }
    if (ftruncate(memory_file, 0) != 0 ||
        (size > 0 && pwrite(memory_file, data, size, 0) != static_cast<ssize_t>(size))) {
        perror("memory file");
        abort();
    }

    int32_t side = 0;
    if (size >= 22)
        memcpy(&side, data + 18, 4);
    size_t bytes = 16;
    if (side >= 16 && side <= 1024 && (side & (side - 1)) == 0)
        bytes = static_cast<size_t>(side) * static_cast<size_t>(side) * 4;

    uint8_t *pixels = static_cast<uint8_t *>(malloc(bytes));
    int32_t width = 0, height = 0;
    int result = load_bmp(memory_path, &width, &height, pixels);
    if (result == 1 && (width != side || height != side))
        abort();   // a picture of a size the buffer was not made for
    free(pixels);
    return 0;
}
