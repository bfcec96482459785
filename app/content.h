// content.h -- finding the folder that holds the show's files, and making it the working folder
//
// The show reads its files by paths relative to the working folder
// ("textures/tex6.bmp", "music/tarn_ost.mp3", ...), and the recorder writes
// keyframes.h there when a file can be made in it (else where
// camera/keyframes.h says; tried[0] is the folder the show was started from). enter_content_folder() runs before the display opens:
//
//   1. a folder that holds every file of content_files is a content folder;
//   2. the candidates, in order: the working folder, the executable's own
//      folder, <executable folder>/../share/demo-dove (an installed tree), and
//      the data folder the build installs into;
//   3. the first content folder becomes the working folder (chdir); when that
//      is not the working folder already, one line on standard error names it;
//   4. when none holds all the files but the working folder has a textures/
//      folder, the show stays there, so start-up names the file that is
//      missing or broken;
//   5. otherwise one line on standard error lists the folders tried and the
//      result is false (the show then exits 1).
#pragma once

#include <climits>

enum { CONTENT_FILE_COUNT = 7, CONTENT_CANDIDATE_COUNT = 4 };
extern const char *const content_files[CONTENT_FILE_COUNT];

struct ContentSearch {
    char tried[CONTENT_CANDIDATE_COUNT][PATH_MAX];   // absolute folders, in the order tried
    int tried_count;
    char chosen[PATH_MAX];                           // the working folder afterwards; "" on failure
    bool moved;                                      // the working folder was changed
};
extern ContentSearch content_search;

// True when every file of content_files exists under folder.
bool folder_holds_content(const char *folder);

// The folder of the running executable (from /proc/self/exe); "" when unknown.
const char *executable_folder();

// Steps 1-5 above. exe_folder is executable_folder() in the show; tests pass
// another. data_folder is the build's installed data folder ("" for none).
bool enter_content_folder(const char *exe_folder, const char *data_folder);
