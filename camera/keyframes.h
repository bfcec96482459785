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

// Where the recorder's keyframes.h goes: the first folder, in this order, in
// which a file can be made (one is made and removed again to find out, since
// permissions alone do not say it for every user and file system):
//   1. the working folder (the show's content folder);
//   2. started_from, the folder the show was started from (skipped when null
//      or "");
//   3. $XDG_DATA_HOME/demo-dove, or $HOME/.local/share/demo-dove when
//      XDG_DATA_HOME is unset, empty or not absolute; made with its parents
//      when missing.
// The folder goes to out ("." for the working folder) and the result says
// which; KEYFRAMES_NO_FOLDER (errno: the last reason) when none can be
// written or a path does not fit in size bytes. Prints nothing.
enum KeyframesFolder {
    KEYFRAMES_WORKING_FOLDER = 0, KEYFRAMES_STARTED_FROM, KEYFRAMES_DATA_HOME, KEYFRAMES_NO_FOLDER
};
KeyframesFolder keyframes_folder(const char *started_from, char *out, int size);
