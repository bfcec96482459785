// keyframes.h -- the text form of a recorded path, as the recorder writes it into "keyframes.h"
//
// The form is C: one int holding n (the index of the last sample), then the
// position, angle and field-of-view arrays of n + 1 samples, each float in
// six-decimal fixed notation, no comma after the last row:
//
//     int<TAB>num_recs_<suffix> = <n>;
//     <empty line>
//     float rec_campos_<suffix>[]={
//     x, y, z,          (one row per sample)
//     };
//     float rec_camang_<suffix>[] = {
//     ...
//     };
//     float rec_cam_fov_<suffix>[] = {
//     ...
//     };
//
// The recorder always uses the suffix "00"; tools/pathtool writes the show's
// own paths with their index as the suffix. Its only engine dependency is
// core/durable.cpp, so tools compile the two in directly.
#pragma once

// Writes samples 0..n to file_name, replacing it whole and durably
// (core/durable.h): a failed write never leaves a half-written file and never
// touches an existing one. first_line, when not null, is written as a line of
// its own before the declarations. Returns 1 on success; 0 when nothing was
// written (n < 0, or the file could not be written or flushed: errno then says
// why), and 0 as well when the folder could not be flushed after the rename
// (the new file is in place but not known to be on disk). Prints nothing.
int keyframes_write_file(const char *file_name, const char *first_line, const char *suffix, int n,
                         const float (*campos)[3], const float (*camang)[3], const float *cam_fov);
