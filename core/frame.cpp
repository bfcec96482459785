// frame.cpp -- the picture's size, the frame's times, the next clear colour and the walk's unseen-pixels flag
#include "core/frame.h"

FrameTimes frame_times = {};
float scene_clear_colour[3] = {0.0f, 0.0f, 0.0f};
bool scene_pixels_unseen = false;

PictureSize picture_size = {DESIGN_WIDTH, DESIGN_HEIGHT};

float picture_scale() { return static_cast<float>(picture_size.width) / static_cast<float>(DESIGN_WIDTH); }

int render_target_size() { return picture_size.width * RENDER_TARGET_SIZE / DESIGN_WIDTH; }

bool picture_size_allowed(int width, int height)
{
    return width >= PICTURE_MIN_WIDTH && width <= PICTURE_MAX_WIDTH && width * 3 == height * 4;
}
