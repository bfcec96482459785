// make_icon.cpp -- the desktop icon: a frame of the show cropped to a centred square and scaled down
//
// make_icon FRAME.png SIZE ICON.png: reads a captured frame, takes the largest
// centred square, averages it down to SIZE x SIZE (box filter over the source
// pixels each icon pixel covers) and writes the icon. Exit 1 with one line on
// failure.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/capture/capture.h"

static Image square_scaled(const Image &frame, int size)
{
    int side = frame.width < frame.height ? frame.width : frame.height;
    int x0 = (frame.width - side) / 2, y0 = (frame.height - side) / 2;
    Image icon;
    icon.width = icon.height = size;
    icon.rgb.resize(static_cast<size_t>(size) * size * 3);
    for (int y = 0; y < size; y++) {
        int sy0 = y0 + y * side / size, sy1 = y0 + (y + 1) * side / size;
        for (int x = 0; x < size; x++) {
            int sx0 = x0 + x * side / size, sx1 = x0 + (x + 1) * side / size;
            unsigned sum[3] = {0, 0, 0}, n = 0;
            for (int sy = sy0; sy < sy1; sy++)
                for (int sx = sx0; sx < sx1; sx++, n++)
                    for (int c = 0; c < 3; c++)
                        sum[c] += frame.rgb[(static_cast<size_t>(sy) * frame.width + sx) * 3 + c];
            for (int c = 0; c < 3; c++)
                icon.rgb[(static_cast<size_t>(y) * size + x) * 3 + c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
        }
    }
    return icon;
}

int main(int argc, char **argv)
{
    int size = argc == 4 ? atoi(argv[2]) : 0;
    if (size < 16 || size > 1024) {
        fprintf(stderr, "make_icon: usage: make_icon FRAME.png SIZE(16..1024) ICON.png\n");
        return 1;
    }
    Image frame;
    std::string error;
    if (!png_read(argv[1], &frame, &error) || frame.width < size || frame.height < size) {
        fprintf(stderr, "make_icon: %s\n", error.empty() ? "the frame is smaller than the icon" : error.c_str());
        return 1;
    }
    if (!png_write(argv[3], square_scaled(frame, size), 9, &error)) {
        fprintf(stderr, "make_icon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
