// camera_paths.cpp -- the 29 recorded camera paths of the show
//
// Each path's data is a header in the recorder's keyframes.h form (an int
// holding n, then the position, angle and fov arrays), written by
// tools/pathtool from the plans in data/paths/path_NN.txt into
// generated/paths/path_NN.h, with the names ending in the path's index. A
// header saved by the recorder can stand in for a plan: copy it to
// data/paths/path_NN.h, rename its "_00" names to "_NN" and include it below
// as "data/paths/path_NN.h" instead.
#include "camera/path.h"

#include "paths/path_00.h"
#include "paths/path_01.h"
#include "paths/path_02.h"
#include "paths/path_03.h"
#include "paths/path_04.h"
#include "paths/path_05.h"
#include "paths/path_06.h"
#include "paths/path_07.h"
#include "paths/path_08.h"
#include "paths/path_09.h"
#include "paths/path_10.h"
#include "paths/path_11.h"
#include "paths/path_12.h"
#include "paths/path_13.h"
#include "paths/path_14.h"
#include "paths/path_15.h"
#include "paths/path_16.h"
#include "paths/path_17.h"
#include "paths/path_18.h"
#include "paths/path_19.h"
#include "paths/path_20.h"
#include "paths/path_21.h"
#include "paths/path_22.h"
#include "paths/path_23.h"
#include "paths/path_24.h"
#include "paths/path_25.h"
#include "paths/path_26.h"
#include "paths/path_27.h"
#include "paths/path_28.h"

// kind         n               positions       angles          fovs
const CameraPath camera_paths[CAMERA_PATH_COUNT] = {
    {PATH_SPLINE, &num_recs_00, rec_campos_00, rec_camang_00, rec_cam_fov_00},   //  0: 15 samples
    {PATH_SPLINE, &num_recs_01, rec_campos_01, rec_camang_01, rec_cam_fov_01},   //  1: 4 samples
    {PATH_SPLINE, &num_recs_02, rec_campos_02, rec_camang_02, rec_cam_fov_02},   //  2: 8 samples
    {PATH_SPLINE, &num_recs_03, rec_campos_03, rec_camang_03, rec_cam_fov_03},   //  3: 10 samples
    {PATH_SPLINE, &num_recs_04, rec_campos_04, rec_camang_04, rec_cam_fov_04},   //  4: 2 samples
    {PATH_SPLINE, &num_recs_05, rec_campos_05, rec_camang_05, rec_cam_fov_05},   //  5: 6 samples
    {PATH_SPLINE, &num_recs_06, rec_campos_06, rec_camang_06, rec_cam_fov_06},   //  6: 9 samples
    {PATH_SPLINE, &num_recs_07, rec_campos_07, rec_camang_07, rec_cam_fov_07},   //  7: 6 samples
    {PATH_SPLINE, &num_recs_08, rec_campos_08, rec_camang_08, rec_cam_fov_08},   //  8: 5 samples
    {PATH_SPLINE, &num_recs_09, rec_campos_09, rec_camang_09, rec_cam_fov_09},   //  9: 3 samples
    {PATH_SPLINE, &num_recs_10, rec_campos_10, rec_camang_10, rec_cam_fov_10},   // 10: 5 samples
    {PATH_SPLINE, &num_recs_11, rec_campos_11, rec_camang_11, rec_cam_fov_11},   // 11: 4 samples
    {PATH_SPLINE, &num_recs_12, rec_campos_12, rec_camang_12, rec_cam_fov_12},   // 12: 7 samples
    {PATH_SPLINE, &num_recs_13, rec_campos_13, rec_camang_13, rec_cam_fov_13},   // 13: 7 samples
    {PATH_SPLINE, &num_recs_14, rec_campos_14, rec_camang_14, rec_cam_fov_14},   // 14: 3 samples
    {PATH_SPLINE, &num_recs_15, rec_campos_15, rec_camang_15, rec_cam_fov_15},   // 15: 5 samples
    {PATH_SPLINE, &num_recs_16, rec_campos_16, rec_camang_16, rec_cam_fov_16},   // 16: 4 samples
    {PATH_SPLINE, &num_recs_17, rec_campos_17, rec_camang_17, rec_cam_fov_17},   // 17: 15 samples
    {PATH_SPLINE, &num_recs_18, rec_campos_18, rec_camang_18, rec_cam_fov_18},   // 18: 8 samples
    {PATH_SPLINE, &num_recs_19, rec_campos_19, rec_camang_19, rec_cam_fov_19},   // 19: 7 samples
    {PATH_SPLINE, &num_recs_20, rec_campos_20, rec_camang_20, rec_cam_fov_20},   // 20: 5 samples
    {PATH_SPLINE, &num_recs_21, rec_campos_21, rec_camang_21, rec_cam_fov_21},   // 21: 5 samples
    {PATH_SPLINE, &num_recs_22, rec_campos_22, rec_camang_22, rec_cam_fov_22},   // 22: 3 samples
    {PATH_SPLINE, &num_recs_23, rec_campos_23, rec_camang_23, rec_cam_fov_23},   // 23: 9 samples
    {PATH_SPLINE, &num_recs_24, rec_campos_24, rec_camang_24, rec_cam_fov_24},   // 24: 5 samples
    {PATH_SPLINE, &num_recs_25, rec_campos_25, rec_camang_25, rec_cam_fov_25},   // 25: 7 samples
    {PATH_SPLINE, &num_recs_26, rec_campos_26, rec_camang_26, rec_cam_fov_26},   // 26: 7 samples
    {PATH_SPLINE, &num_recs_27, rec_campos_27, rec_camang_27, rec_cam_fov_27},   // 27: 5 samples
    {PATH_SPLINE, &num_recs_28, rec_campos_28, rec_camang_28, rec_cam_fov_28},   // 28: 5 samples
};
