// frame.cpp -- the frame's times, the next clear colour and the walk's unseen-pixels flag
#include "core/frame.h"

FrameTimes frame_times = {};
float scene_clear_colour[3] = {0.0f, 0.0f, 0.0f};
bool scene_pixels_unseen = false;
