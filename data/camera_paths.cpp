// camera_paths.cpp -- the 29 recorded paths (placeholder samples until the camera lands)
#include "camera/path.h"

static const float zeros[64] = {};
static const float fovs[16] = {53.13f, 53.13f, 53.13f, 53.13f, 53.13f, 53.13f, 53.13f, 53.13f,
                               53.13f, 53.13f, 53.13f, 53.13f, 53.13f, 53.13f, 53.13f, 53.13f};
static const int num_recs_00 = 14;
static const int num_recs_01 = 3;
static const int num_recs_02 = 7;
static const int num_recs_03 = 9;
static const int num_recs_04 = 1;
static const int num_recs_05 = 5;
static const int num_recs_06 = 8;
static const int num_recs_07 = 5;
static const int num_recs_08 = 4;
static const int num_recs_09 = 2;
static const int num_recs_10 = 4;
static const int num_recs_11 = 3;
static const int num_recs_12 = 6;
static const int num_recs_13 = 6;
static const int num_recs_14 = 2;
static const int num_recs_15 = 4;
static const int num_recs_16 = 3;
static const int num_recs_17 = 14;
static const int num_recs_18 = 7;
static const int num_recs_19 = 6;
static const int num_recs_20 = 4;
static const int num_recs_21 = 4;
static const int num_recs_22 = 2;
static const int num_recs_23 = 8;
static const int num_recs_24 = 4;
static const int num_recs_25 = 6;
static const int num_recs_26 = 6;
static const int num_recs_27 = 4;
static const int num_recs_28 = 4;

const CameraPath camera_paths[CAMERA_PATH_COUNT] = {
    {PATH_SPLINE, &num_recs_00, zeros, zeros, fovs},
    {PATH_SPLINE, &num_recs_01, zeros, zeros, fovs},
    {PATH_SPLINE, &num_recs_02, zeros, zeros, fovs},
    {PATH_SPLINE, &num_recs_03, zeros, zeros, fovs},
    {PATH_SPLINE, &num_recs_04, zeros, zeros, fovs},
    {PATH_SPLINE, &num_recs_05, zeros, zeros, fovs},
    {PATH_SPLINE, &num_recs_06, zeros, zeros, fovs},
    {PATH_SPLINE, &num_recs_07, zeros, zeros, fovs},
    {PATH_SPLINE, &num_recs_08, zeros, zeros, fovs},
    {PATH_SPLINE, &num_recs_09, zeros, zeros, fovs},
    {PATH_SPLINE, &num_recs_10, zeros, zeros, fovs},
    {PATH_SPLINE, &num_recs_11, zeros, zeros, fovs},
    {PATH_SPLINE, &num_recs_12, zeros, zeros, fovs},
    {PATH_SPLINE, &num_recs_13, zeros, zeros, fovs},
    {PATH_SPLINE, &num_recs_14, zeros, zeros, fovs},
    {PATH_SPLINE, &num_recs_15, zeros, zeros, fovs},
    {PATH_SPLINE, &num_recs_16, zeros, zeros, fovs},
    {PATH_SPLINE, &num_recs_17, zeros, zeros, fovs},
    {PATH_SPLINE, &num_recs_18, zeros, zeros, fovs},
    {PATH_SPLINE, &num_recs_19, zeros, zeros, fovs},
    {PATH_SPLINE, &num_recs_20, zeros, zeros, fovs},
    {PATH_SPLINE, &num_recs_21, zeros, zeros, fovs},
    {PATH_SPLINE, &num_recs_22, zeros, zeros, fovs},
    {PATH_SPLINE, &num_recs_23, zeros, zeros, fovs},
    {PATH_SPLINE, &num_recs_24, zeros, zeros, fovs},
    {PATH_SPLINE, &num_recs_25, zeros, zeros, fovs},
    {PATH_SPLINE, &num_recs_26, zeros, zeros, fovs},
    {PATH_SPLINE, &num_recs_27, zeros, zeros, fovs},
    {PATH_SPLINE, &num_recs_28, zeros, zeros, fovs},
};
