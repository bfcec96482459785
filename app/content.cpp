// content.cpp -- the content folder search
#include "app/content.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

ContentSearch content_search = {};

// The files whose absence ends start-up: the texture set and the fire's palette.
// The music (missing: the show runs silently) and the fonts (missing: another
// face stands in) are looked for beside them but do not decide the folder.
const char *const content_files[CONTENT_FILE_COUNT] = {
    "textures/tex6.bmp",       "textures/tex5.bmp",       "textures/tex7.bmp",        "textures/cube_512_1.bmp",
    "textures/cube_512_2.bmp", "textures/cube_512_3.bmp", "textures/palette_64_4.raw",
};

bool folder_holds_content(const char *folder)
{
    for (const char *file : content_files) {
        char path[PATH_MAX];
        snprintf(path, sizeof path, "%s/%s", folder, file);
        struct stat st;
        if (stat(path, &st) != 0 || !S_ISREG(st.st_mode))
            return false;
    }
    return true;
}

const char *executable_folder()
{
    static char folder[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", folder, sizeof folder - 1);
    if (n <= 0) {
        folder[0] = '\0';
        return folder;
    }
    folder[n] = '\0';
    char *slash = strrchr(folder, '/');
    if (slash != nullptr)
        *slash = '\0';
    return folder;
}

// Adds folder (made absolute and without "..") to the list unless it is empty,
// missing or already there.
static void add_candidate(const char *folder)
{
    if (folder == nullptr || folder[0] == '\0' || content_search.tried_count >= CONTENT_CANDIDATE_COUNT)
        return;
    char real[PATH_MAX];
    if (realpath(folder, real) == nullptr)
        snprintf(real, sizeof real, "%s", folder);   // listed as given, so the failure line names it
    for (int i = 0; i < content_search.tried_count; i++)
        if (strcmp(content_search.tried[i], real) == 0)
            return;
    snprintf(content_search.tried[content_search.tried_count++], PATH_MAX, "%s", real);
}

bool enter_content_folder(const char *exe_folder, const char *data_folder)
{
    content_search = {};
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) == nullptr)
        snprintf(cwd, sizeof cwd, ".");
    add_candidate(cwd);
    add_candidate(exe_folder);
    if (exe_folder != nullptr && exe_folder[0] != '\0') {
        char installed[PATH_MAX];
        snprintf(installed, sizeof installed, "%s/../share/demo-dove", exe_folder);
        add_candidate(installed);
    }
    add_candidate(data_folder);

    for (int i = 0; i < content_search.tried_count; i++) {
        const char *folder = content_search.tried[i];
        if (!folder_holds_content(folder))
            continue;
        if (i > 0) {
            if (chdir(folder) != 0) {
                fprintf(stderr, "Demo DOve: cannot enter the content folder %s: %s\n", folder, strerror(errno));
                return false;
            }
            content_search.moved = true;
            fprintf(stderr, "Demo DOve: the working folder has no content; playing from %s "
                            "(keyframes.h is written there when a file can be made in it)\n", folder);
        }
        snprintf(content_search.chosen, PATH_MAX, "%s", folder);
        return true;
    }

    struct stat st;
    if (stat("textures", &st) == 0 && S_ISDIR(st.st_mode)) {
        snprintf(content_search.chosen, PATH_MAX, "%s", content_search.tried[0]);
        return true;   // start-up names what is missing here
    }

    char list[CONTENT_CANDIDATE_COUNT * (PATH_MAX + 2)] = "";
    for (int i = 0; i < content_search.tried_count; i++) {
        if (i > 0)
            strcat(list, ", ");
        strcat(list, content_search.tried[i]);
    }
    fprintf(stderr, "Demo DOve: no folder holds the show's content (textures/, music/, fonts/); tried %s\n", list);
    return false;
}
