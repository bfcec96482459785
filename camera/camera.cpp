// camera.cpp -- the live cameras (placeholder until the camera lands)
#include "camera/camera.h"

CameraState camera[2] = {};

void camera_apply(const CameraState &) {}
void camera_set_projection(float) {}
void camera_shake(CameraState &, float) {}
