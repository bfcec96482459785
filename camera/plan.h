// plan.h -- path plans: the text files data/paths/path_NN.txt read into camera samples
//
// A plan is a text file, one sample per line; # starts a comment.
//   look EX EY EZ  TX TY TZ  ROLL FOV [TURNS]
//       viewer at eye E looking at target T, rolled by ROLL radians, FOV in
//       degrees. The tilt and heading are taken within half a turn of the
//       previous sample's (of level heading 0 for the first), then TURNS
//       whole turns are added to the heading (a spin the long way round).
//   aim EX EY EZ  AX AY AZ  FOV
//       viewer at eye E with the angles given as they are (tumbling shots,
//       or rows copied from a recording).
//   include FILE
//       the samples of another plan (FILE relative to this plan's folder),
//       for paths that begin with another path's samples; at most 8 deep.
// The sample's position is -eye; everything is stored as floats.
//
// tools/pathtool turns plans into the compiled-in headers at build time, and
// author mode reads them again while the show runs; both call plan_read, so a
// plan means the same samples to both. plan_read reads files and nothing else:
// no allocation, no output. No engine dependencies beyond look.cpp.
#pragma once

#include "camera/look.h"

enum { PLAN_MAX_SAMPLES = 500, PLAN_ERROR_SIZE = 320 };

struct PathPlan {
    int count;                                // samples read
    float campos[PLAN_MAX_SAMPLES][3];        // position x, y, z per sample
    float camang[PLAN_MAX_SAMPLES][3];        // angles x, y, z, radians
    float cam_fov[PLAN_MAX_SAMPLES];          // fov, degrees
    Vec3 reference;                           // angles of the last sample, for the next look line
    char error[PLAN_ERROR_SIZE];              // "file:line: what" after a failure, else empty
};

// Reads the plan in file_name into plan (which it resets first). Returns 1 on
// success, with at least one sample; 0 on any failure, with one line in
// plan->error: "FILE:LINE: what", "cannot open FILE: reason" or
// "FILE holds no samples". After a failure the samples are unspecified.
int plan_read(const char *file_name, PathPlan *plan);
