// path.cpp -- camera path playback (placeholder until the camera lands)
#include "camera/path.h"

void camera_path_play(const CameraPath &, float) {}
